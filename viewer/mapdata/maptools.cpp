// Layer-file header, version test and the shared loading steps. Every size
// read from a file is checked before it is used: the header count only
// decides the capacity message, never how much is read.
#include "viewer/mapdata/maptools.h"

#include <climits>
#include <vector>

#include "common/encoding.h"
#include "common/numbers.h"
#include "common/syserror.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "viewer/mapdata/errors.h"

namespace atacor {

// Checks and opens a layer file, then feeds its fixed-size records to a function of the caller. A
// loader runs CheckLayerVersion first, gives the version it receives to OpenLayerFile, and hands
// the returned file, which stands just behind the header, to ReadLayerRecords. A failed check or
// opening returns false or null, and the loader has to stop there.
int32_t LayerHeader::Kind() const { return GetInt32(bytes + layout::LayerHeader::kKind); }
int32_t LayerHeader::Count() const { return GetInt32(bytes + layout::LayerHeader::kCount); }

int FileVersion(std::FILE* file) {
  if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
  char bytes[kLayerHeaderSize + 1] = {};
  size_t n = std::fread(bytes, 1, kLayerHeaderSize, file);
  if (n < 10) return 0;
  if (bytes[0] != '@') return 90;
  // The text ends at its terminator or at the end of what was read.
  const char* begin = bytes + layout::LayerHeader::kVersionText;
  const char* end = begin;
  while (end < bytes + n && *end != '\0') ++end;
  double number = 0;  // stays 0 when the text holds no number
  ScanDouble(std::string_view(begin, static_cast<size_t>(end - begin)), number, {.specials = Specials::kAccepted});
  double v = (number + 0.001) * 100.0;
  if (v != v) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

int FileVersion(const std::string& path) { return FileVersion(OpenFile(path, "rb").get()); }

int ReadLayerHeader(std::FILE* file, LayerHeader& header, int version) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  if (version >= kNewerVersion) ShowError("ERROR", "PELIGRO!!! el archivo es de versi\xF3n posterior ...");
  if (std::fread(header.bytes, 1, kLayerHeaderSize, file) != static_cast<size_t>(kLayerHeaderSize)) return -1;
  return kLayerHeaderSize;
}

bool CheckLayerVersion(const std::string& coverName, std::FILE* main, int& version) {
  version = FileVersion(main);
  if (version == 0) {
    ShowError(coverName, "ERROR EN VERSION");
    return false;
  }
  if (version < kOldestVersion) {
    ShowError(coverName, "VERSION ANTIGUA, exporte y reimporte\n");
    return false;
  }
  return true;
}

FilePtr OpenLayerFileForLoading(const std::string& coverName, const std::string& path) {
  if (!PathExists(path)) return nullptr;
  int error = 0;
  FilePtr file = OpenFile(path, "rb", error);
  if (file) return file;
  // Not "ERROR EN VERSION": the file may be fine, what stands in the way is
  // the system's.
  const std::string why = error == kNotRegularFile
                              ? "no es un archivo com\xFAn: una tuber\xED" "a, un dispositivo o un socket"
                              : SystemErrorText(error);
  CurrentUi().ShowUtf8Message(Latin1ToUtf8(coverName), "NO SE PUEDE LEER " + path + "\n(" + Latin1ToUtf8(why) + ")\n");
  return nullptr;
}

bool StartLayerRecords(const std::string& coverName, std::FILE* main, int version, int32_t kind, int capacity) {
  LayerHeader header;
  if (ReadLayerHeader(main, header, version) < 0) return false;
  if (header.Kind() != kind) return false;
  if (header.Count() > capacity) {
    ShowError(coverName,
              "SU CONFIGURACION NO PERMITE LA CANTIDAD DE ELEMENTOS DE LA COBERTURA\n     %s\n",
              coverName.c_str());
    return false;
  }
  return true;
}

int ReadLayerRecords(std::FILE* file, int recordSize, int capacity,
                     const std::function<bool(const uint8_t*, int)>& keep) {
  std::vector<uint8_t> record(static_cast<size_t>(recordSize));
  int slot = 0;
  while (slot < capacity) {
    if (std::fread(record.data(), 1, record.size(), file) != record.size()) break;
    // The slot advances only for a kept record, so five records with the second refused fill slots
    // 0 to 3. The buffer is reused for the next read, so keep must copy what it needs. Refused
    // records do not count towards capacity.
    if (keep(record.data(), slot)) ++slot;
  }
  return slot;
}

}  // namespace atacor
