// Configuration files written whole or not at all.
#include "installer/configfiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/fileops.h"

namespace atacor {

namespace {

constexpr std::uintmax_t kLargestConfiguration = std::uintmax_t{16} << 20;

// A link is written through, to the file it names.
std::string Target(const std::string& native) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(native, ec)) return native;
  std::filesystem::path target = std::filesystem::weakly_canonical(native, ec);
  return ec ? native : target.string();
}

}  // namespace

ConfigurationFiles::File& ConfigurationFiles::Named(const std::string& shown, const std::string& native) {
  for (File& file : files_) {
    if (file.native == native) return file;
  }
  File& file = files_.emplace_back();
  file.shown = shown;
  file.native = native;
  return file;
}

void ConfigurationFiles::Delete(const std::string& shown, const std::string& native) {
  File& file = Named(shown, native);
  file.replaced = true;
  file.written = false;
  file.lines.clear();
}

void ConfigurationFiles::Append(const std::string& shown, const std::string& native, const std::string& line) {
  File& file = Named(shown, native);
  file.written = true;
  file.lines += line + "\n";
}

std::vector<std::string> ConfigurationFiles::Apply() const {
  std::vector<std::string> failures;
  const std::string what = "el archivo de configuraci\xC3\xB3n ";
  for (const File& file : files_) {
    const std::string native = Target(file.native);
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(native, ec));
    std::string error;
    if (!file.written) {
      if (exists && !DeleteFile(native, error)) failures.push_back("no se pudo borrar " + what + file.shown + ": " + error);
      continue;
    }
    std::string contents;
    unsigned mode = NewFileMode();
    if (exists && !file.replaced) {
      struct stat st;
      std::ifstream in(native, std::ios::binary);
      if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
          static_cast<std::uintmax_t>(st.st_size) > kLargestConfiguration || !in) {
        failures.push_back("no se pudo leer " + what + file.shown + " para agregarle l\xC3\xAD" "neas");
        continue;
      }
      contents.assign(std::istreambuf_iterator<char>(in), {});
      mode = st.st_mode & 0777;
    } else if (exists) {
      struct stat st;
      if (::stat(native.c_str(), &st) == 0) mode = st.st_mode & 0777;
    }
    contents += file.lines;
    if (!WriteFileIntoPlace(native, contents, mode, error)) {
      failures.push_back("no se pudo escribir " + what + file.shown + ": " + error);
    }
  }
  return failures;
}

}  // namespace atacor
