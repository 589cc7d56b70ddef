// ZIP unpacking through libzip; every file is saved as FileSave saves: a
// temporary in its directory, renamed into place.
#include "platform/zip/zipunpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/savefile.h"

namespace atacor {

namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

bool IsSymbolicLinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

unsigned EntryMode(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0) {
    return ((attributes >> 16) & 0777) | 0600;
  }
  return 0644;
}

// Makes the directories of relative (all but its last component when
// withLast is false) below root; refuses to pass through anything that is
// not a real directory, such as a symbolic link.
bool MakeDirectories(const std::string& root, const std::vector<std::string>& parts, bool withLast,
                     std::string& error) {
  std::string path = root;
  size_t count = withLast ? parts.size() : parts.size() - 1;
  for (size_t i = 0; i < count; ++i) {
    path += "/" + parts[i];
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        error = path + " no es un directorio";
        return false;
      }
      continue;
    }
    if (::mkdir(path.c_str(), 0777) != 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool WriteEntry(zip_file_t* entry, zip_uint64_t expected, const std::string& destination,
                unsigned mode, std::string& error) {
  // A link in the entry's place is replaced, never written through.
  FileSave out;
  if (!out.Begin(destination, {.mode = static_cast<int>(mode), .throughLinks = false})) {
    error = out.Error();
    return false;
  }
  std::vector<char> buffer(1 << 16);
  zip_uint64_t total = 0;
  for (;;) {
    zip_int64_t got = zip_fread(entry, buffer.data(), buffer.size());
    if (got < 0) {
      out.Fail(zip_error_strerror(zip_file_get_error(entry)));
      break;
    }
    if (got == 0) break;
    total += static_cast<zip_uint64_t>(got);
    if (!out.Write(std::string_view(buffer.data(), static_cast<size_t>(got)))) break;
  }
  if (!out.Failed() && total != expected) out.Fail("el tama\xC3\xB1o no coincide con el del directorio del archivo");
  if (out.Commit() == SaveOutcome::kSaved) return true;
  error = out.Error();
  return false;
}

}  // namespace

std::string SafeEntryPath(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return {};
  if (name.size() >= 2 && name[1] == ':') return {};
  std::string result;
  for (const std::string& part : SplitComponents(name)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return {};
    if (!result.empty()) result += '/';
    result += part;
  }
  return result;
}

UnpackResult UnpackZip(const std::string& archivePath, const std::string& directory) {
  UnpackResult result;
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    result.problems.push_back(zip_error_strerror(&error));
    zip_error_fini(&error);
    return result;
  }
  result.opened = true;
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_uint64_t index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      result.problems.push_back(archivePath + ": la entrada " + std::to_string(i) + " no se puede leer");
      continue;
    }
    std::string name = st.name;
    std::string relative = SafeEntryPath(name);
    if (relative.empty()) {
      result.problems.push_back(archivePath + ": entrada \"" + name + "\" rechazada (fuera del destino)");
      continue;
    }
    if (IsSymbolicLinkEntry(archive.get(), index)) {
      result.problems.push_back(archivePath + ": entrada \"" + name + "\" rechazada (enlace simb\xC3\xB3lico)");
      continue;
    }
    std::vector<std::string> parts = SplitComponents(relative);
    bool isDirectory = name.back() == '/' || name.back() == '\\';
    std::string error;
    if (!MakeDirectories(directory, parts, isDirectory, error)) {
      result.problems.push_back(archivePath + ": entrada \"" + name + "\": " + error);
      continue;
    }
    if (isDirectory) continue;
    std::string destination = directory + "/" + relative;
    struct stat existing;
    if (::lstat(destination.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
      result.problems.push_back(archivePath + ": entrada \"" + name + "\": existe un directorio con ese nombre");
      continue;
    }
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), index, 0));
    if (!entry) {
      result.problems.push_back(archivePath + ": entrada \"" + name + "\": " +
                                zip_error_strerror(zip_get_error(archive.get())));
      continue;
    }
    zip_uint64_t expected = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (!WriteEntry(entry.get(), expected, destination, EntryMode(archive.get(), index), error)) {
      result.problems.push_back(archivePath + ": entrada \"" + name + "\": " + error);
      continue;
    }
    ++result.filesWritten;
  }
  return result;
}

}  // namespace atacor
