// Desktop entries for the installed programs.
#include "installer/menuentry.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "installer/procedure.h"
#include "platform/fileops.h"

namespace atacor {

namespace {

// The escapes of a desktop entry's string values.
std::string EscapeString(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') escaped += "\\\\";
    else escaped += c;
  }
  return escaped;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string ValueOf(const std::string& line, const std::string& key) {
  return line.compare(0, key.size(), key) == 0 ? line.substr(key.size()) : std::string();
}

}  // namespace

std::string UserApplicationsDirectory(const std::string& xdgDataHome, const std::string& home) {
  if (!xdgDataHome.empty() && xdgDataHome[0] == '/') return xdgDataHome + "/applications";
  if (home.empty()) return "";
  return home + "/.local/share/applications";
}

std::string DesktopExecArgument(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return EscapeString(quoted + "\"");
}

namespace {
std::string FirstValue(const std::string& templateText, const std::string& key) {
  std::istringstream in(templateText);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  }
  return "";
}
}  // namespace

std::string MenuEntryIcon(const std::string& templateText) { return FirstValue(templateText, "Icon="); }

std::string MenuEntryProgram(const std::string& templateText) {
  std::string exec = FirstValue(templateText, "Exec=");
  return exec.substr(0, exec.find(' '));
}

void Installation::WriteMenuEntry() {
  const std::string& setting = settings_.menuEntry;
  if (setting.empty()) return;
  const std::string what = "la entrada del men\xC3\xBA ";
  if (applicationsDirectory.empty()) return Note("no se agreg\xC3\xB3 " + what + "(no hay directorio personal)");
  auto source = NativePath(setting);
  std::string text;
  {
    std::ifstream in(source ? *source : setting, std::ios::binary);
    if (!source || !IsRegularFile(*source) || !in) return Fail("no se pudo leer " + what + setting);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto nativeProgram = NativePath(Table().programDirectory);
  if (!nativeProgram) return;
  std::error_code ec;
  const std::string programDirectory = std::filesystem::absolute(*nativeProgram, ec).lexically_normal().string();
  const std::string program = MenuEntryProgram(text);
  if (program.empty() || !IsExecutableFile(programDirectory + "/" + program)) {
    return Note("no se agreg\xC3\xB3 " + what + "(" + program + " no est\xC3\xA1 en " + programDirectory + ")");
  }
  std::string icon;
  const std::string iconName = MenuEntryIcon(text);
  for (const char* extension : {".svg", ".png"}) {
    if (icon.empty() && !iconName.empty() && IsRegularFile(programDirectory + "/" + iconName + extension)) {
      icon = programDirectory + "/" + iconName + extension;
    }
  }
  auto entry = MenuEntryFor(text, programDirectory, icon);
  const std::string name = std::filesystem::path(*source).filename().string();
  const std::string destination = applicationsDirectory + "/" + name;
  std::string error;
  std::filesystem::create_directories(applicationsDirectory, ec);
  if (!entry) return Fail("no se pudo escribir " + what + destination + ": un nombre tiene un salto de l\xC3\xADnea");
  RemoveStaleTemporariesOnce(applicationsDirectory);
  if (!WriteFileIntoPlace(destination, *entry, NewFileMode(), error)) {
    return Fail("no se pudo escribir " + what + destination + ": " + error);
  }
  menuEntryPath_ = destination;
}

std::optional<std::string> MenuEntryFor(const std::string& templateText, const std::string& programDirectory,
                                        const std::string& iconFile) {
  if (HasLineBreak(programDirectory) || HasLineBreak(iconFile)) return std::nullopt;
  std::istringstream in(templateText);
  std::string line, entry;
  while (std::getline(in, line)) {
    const bool exec = line.compare(0, 5, "Exec=") == 0;
    const bool tryExec = line.compare(0, 8, "TryExec=") == 0;
    if (exec || tryExec) {
      std::string value = ValueOf(line, exec ? "Exec=" : "TryExec=");
      size_t end = exec ? value.find(' ') : std::string::npos;
      std::string program = value.substr(0, end);
      std::string rest = end == std::string::npos ? std::string() : value.substr(end);
      if (!program.empty() && program.find('/') == std::string::npos) {
        std::string path = programDirectory + "/" + program;
        line = exec ? "Exec=" + DesktopExecArgument(path) + rest : "TryExec=" + EscapeString(path);
      }
    } else if (line.compare(0, 5, "Icon=") == 0 && !iconFile.empty()) {
      line = "Icon=" + EscapeString(iconFile);
    }
    entry += line + "\n";
  }
  return entry;
}

}  // namespace atacor
