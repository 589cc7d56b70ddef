// Data lookup of the viewer and atacor-cli; see datadirectory.h.
#include "viewer/location/datadirectory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/encoding.h"
#include "common/syserror.h"
#include "common/texttools.h"
#include "platform/files.h"

namespace atacor {
namespace fs = std::filesystem;

namespace {

// A setting line longer than this is no path this system would write; it is
// skipped.
constexpr size_t kMaxSettingLine = 8192;
// The installer appends a line or two; a larger file is not a setting file
// and is not read through.
constexpr std::uintmax_t kMaxSettingFile = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimBlanks(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The value of one line when it sets the data directory.
bool ParseSettingLine(const std::string& raw, std::string& value) {
  std::string line = TrimBlanks(raw);
  const std::string key = kDataDirectoryKey;
  if (!StartsWithIgnoringCase(line, key)) return false;
  std::string rest = TrimBlanks(line.substr(key.size()));
  if (rest.empty() || rest[0] != '=') return false;
  value = TrimBlanks(rest.substr(1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return true;
}

std::string Normal(const std::string& directory) {
  std::string text = fs::path(directory).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string UserDataDirectory(const DataSearch& search) {
  // A relative $XDG_DATA_HOME is invalid and ignored, as for every desktop program.
  if (!search.xdgDataHome.empty() && search.xdgDataHome[0] == '/') return Normal(search.xdgDataHome + "/atacor/data");
  if (!search.home.empty()) return Normal(search.home + "/.local/share/atacor/data");
  return "";
}

std::string SettingFile(const DataSearch& search) {
  if (search.programDirectory.empty()) return "";
  return (fs::path(search.programDirectory) / kSettingFileName).string();
}

}  // namespace

bool HoldsData(const std::string& directory) {
  if (directory.empty()) return false;
  for (const char* file : {"evapo.txt", "Comunas.txt", "MODETP.tif"})
    if (PathExists(JoinPath(directory, file)) && !IsDirectory(JoinPath(directory, file))) return true;
  return IsDirectory(JoinPath(directory, "REGIONES"));
}

std::string LastDataDirectoryValue(std::string_view text) {
  std::string value;
  bool found = false;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string v;
    if (end - begin <= kMaxSettingLine && ParseSettingLine(std::string(text.substr(begin, end - begin)), v)) {
      value = v;
      found = true;
    }
    begin = end + 1;
  }
  return found ? value : "";
}

std::string ReadDataDirectorySetting(const std::string& settingFile) {
  std::error_code ec;
  // A FIFO or device under that name would block or never end; only a regular file is read.
  if (settingFile.empty() || !fs::is_regular_file(settingFile, ec)) return "";
  std::uintmax_t size = fs::file_size(settingFile, ec);
  if (ec || size > kMaxSettingFile) return "";
  std::FILE* file = std::fopen(settingFile.c_str(), "rb");
  if (!file) return "";
  std::string text(static_cast<size_t>(size), '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  std::string value = LastDataDirectoryValue(text);
  if (value.empty()) return "";
  for (char& c : value)
    if (c == '\\') c = '/';
  fs::path path(value);
  if (path.is_relative()) path = fs::path(settingFile).parent_path() / path;
  return Normal(ResolvePath(path.string()));
}

DataSearch SearchOfThisProcess() {
  DataSearch search;
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec) search.workingDirectory = cwd.string();
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) search.programDirectory = exe.parent_path().string();
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) search.xdgDataHome = xdg;
  if (const char* home = std::getenv("HOME")) search.home = home;
  // An installation under any prefix keeps its data beside its programs.
  if (!search.programDirectory.empty()) search.systemDirectories.push_back(search.programDirectory + "/../share/atacor/data");
  search.systemDirectories.push_back("/usr/share/atacor/data");
  return search;
}

DataLookup FindDataDirectory(const DataSearch& search) {
  DataLookup lookup;
  auto tryDirectory = [&](DataPlace place, const std::string& directory) {
    if (directory.empty()) return false;
    std::string normal = Normal(directory);
    for (const LookedAt& seen : lookup.looked)
      if (Normal(seen.directory) == normal) return false;
    lookup.looked.push_back({place, place == DataPlace::WorkingDirectory ? directory : normal});
    if (!HoldsData(directory)) return false;
    lookup.directory = lookup.looked.back().directory;
    return true;
  };
  if (tryDirectory(DataPlace::WorkingDirectory, search.workingDirectory.empty() ? "." : search.workingDirectory))
    return lookup;
  if (tryDirectory(DataPlace::Setting, ReadDataDirectorySetting(SettingFile(search)))) return lookup;
  if (tryDirectory(DataPlace::UserData, UserDataDirectory(search))) return lookup;
  for (const std::string& directory : search.systemDirectories)
    if (tryDirectory(DataPlace::System, directory)) return lookup;
  return lookup;
}

namespace {

bool SettingFileExists(const std::string& setting) {
  std::error_code ec;
  return fs::exists(setting, ec);
}

}  // namespace

std::string NoDataMessage(const DataLookup& lookup, const DataSearch& search) {
  const std::string setting = SettingFile(search);
  bool settingLooked = false;
  for (const LookedAt& seen : lookup.looked) settingLooked |= seen.place == DataPlace::Setting;
  std::string text =
      "No se encontraron los datos del mapa (evapo.txt, Comunas.txt, MODETP.tif o la carpeta REGIONES).\n"
      "Se buscaron en:\n";
  for (const LookedAt& seen : lookup.looked) {
    text += "  " + seen.directory;
    switch (seen.place) {
      case DataPlace::WorkingDirectory:
        text += "  (directorio de trabajo)";
        // The setting comes next; without one, the file it would be in is
        // named, with what is missing: the file or its line.
        if (!setting.empty() && !settingLooked)
          text += "\n  " + setting +
                  (SettingFileExists(setting) ? std::string(": sin l\xC3\xAD" "nea ") + kDataDirectoryKey + "="
                                              : std::string(": no existe"));
        break;
      case DataPlace::Setting:
        text += "  (" + std::string(kDataDirectoryKey) + " de " + setting + ")";
        break;
      case DataPlace::UserData:
        text += "  (datos del usuario)";
        break;
      case DataPlace::System:
        text += "  (datos del sistema)";
        break;
    }
    text += "\n";
  }
  text += "\nPara indicar el directorio de datos: inicie el programa en ese directorio";
  if (!setting.empty()) text += ", escriba la l\xC3\xAD" "nea " + std::string(kDataDirectoryKey) + "=<directorio> en " + setting;
  const std::string user = UserDataDirectory(search);
  if (!user.empty()) text += ", o copie los datos en " + user;
  text += ". En atacor-cli sirve tambi\xC3\xA9n --data <directorio>.";
  return text;
}

bool EnterDataDirectory(const DataSearch& search, Ui& ui) {
  DataLookup lookup = FindDataDirectory(search);
  if (lookup.directory.empty()) {
    ui.ShowUtf8Message(kNoDataCaption, NoDataMessage(lookup, search));
    return false;
  }
  if (!lookup.looked.empty() && lookup.looked.back().place == DataPlace::WorkingDirectory) return true;
  std::error_code ec;
  fs::current_path(ResolvePath(lookup.directory), ec);
  if (ec) {
    ui.ShowUtf8Message(kNoDataCaption, "No se pudo entrar en el directorio de datos " + lookup.directory + ": " +
                                       Latin1ToUtf8(SystemErrorText(ec.value())));
    return false;
  }
  return true;
}

}  // namespace atacor
