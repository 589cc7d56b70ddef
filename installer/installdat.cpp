// Reading INSTALL.DAT: settings by key, bracketed record fields, copy
// specifications and the substitution of the chosen directories.
#include "installer/installdat.h"

#include <filesystem>
#include <system_error>

#include "common/encoding.h"
#include "common/texttools.h"
#include "platform/files.h"

namespace atacor {

namespace {

constexpr const char* kProgramPlaceholder = "@PROGRAMM_DIRECTORY";
constexpr const char* kDataPlaceholder = "@DATA_DIRECTORY";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

constexpr size_t kMaxSettingBytes = size_t{16} << 20;

std::string ExpandHomeIn(std::string directory, const std::string& home) {
  if (home.empty() || directory.empty() || directory[0] != '~') return directory;
  if (directory.size() > 1 && !IsSeparator(directory[1])) return directory;
  return home + directory.substr(1);
}

// Replaces the first occurrence of name when accept says its place is right.
template <typename Accept>
void SubstituteFirst(std::string& text, const std::string& name, const std::string& value,
                     Accept accept) {
  size_t at = text.find(name);
  if (at == std::string::npos) return;
  if (accept(text, at, at + name.size())) text.replace(at, name.size(), value);
}

template <typename Accept>
std::optional<std::string> Substitute(const std::string& text, const PlaceholderTable& table,
                                      Accept accept) {
  std::string result = text;
  Trim(result);
  if (Utf8Length(result) > kSubstitutionInputLength) return std::nullopt;
  SubstituteFirst(result, kProgramPlaceholder, table.programDirectory, accept);
  SubstituteFirst(result, kDataPlaceholder, table.dataDirectory, accept);
  if (Utf8Length(result) > kSubstitutionResultLength) return std::nullopt;
  return result;
}

}  // namespace

bool ReadLinePiece(std::FILE* file, size_t atMost, std::string& piece) {
  piece.clear();
  if (!file || atMost == 0) return false;
  // fgets with room for atMost characters: the piece ends at its line break,
  // and a NUL byte read into it ends its text as it would in a C buffer.
  char small[512];
  std::vector<char> large;
  char* buffer = small;
  if (atMost + 1 > sizeof small) {
    large.resize(atMost + 1);
    buffer = large.data();
  }
  if (!std::fgets(buffer, static_cast<int>(atMost + 1), file)) return false;
  piece.assign(buffer);
  return true;
}

namespace {

// The setting lines of a file, read once: pieces of at most 398 characters,
// each cut at its comment.
std::vector<std::string> SettingLines(std::FILE* file) {
  std::vector<std::string> lines;
  std::rewind(file);
  std::string line;
  size_t kept = 0;
  while (ReadLinePiece(file, kSettingLineLength, line)) {
    StripComment(line);
    // A description file is a few kilobytes; settings are looked for in its
    // first 16 MiB only, so a huge file cannot exhaust the memory.
    kept += line.size() + 1;
    if (kept > kMaxSettingBytes) break;
    lines.push_back(line);
  }
  return lines;
}

bool FindSetting(const std::vector<std::string>& lines, const std::string& key,
                 const std::string& separator, std::string& destination, size_t atMost) {
  if (key.empty()) return false;
  for (const std::string& line : lines) {
    size_t at = line.find(key);
    if (at == std::string::npos) continue;
    size_t valueStart = at + key.size();
    if (!separator.empty()) {
      size_t sep = line.find(separator, valueStart);
      if (sep != std::string::npos) valueStart = sep + separator.size();
    }
    destination = line.substr(valueStart, atMost);
    Trim(destination);
    return true;
  }
  return false;
}

}  // namespace

bool ReadSetting(std::FILE* file, const std::string& key, const std::string& separator,
                 std::string& destination, size_t atMost) {
  if (!file) return false;
  return FindSetting(SettingLines(file), key, separator, destination, atMost);
}

InstallSettings ReadInstallSettings(std::FILE* file, const std::string& home) {
  InstallSettings s;
  if (!file) return s;
  const std::vector<std::string> lines = SettingLines(file);
  FindSetting(lines, "BACKIMAGE", "=", s.backImage, 260);
  FindSetting(lines, "BACKTITLE", "=", s.backTitle, 100);
  FindSetting(lines, "BACK_SUBTITLE", "=", s.backSubtitle, 100);
  FindSetting(lines, "MAIN_FORM_CAPTION", "=", s.mainFormCaption, 100);
  FindSetting(lines, "SYSTEM_DEF_DIRECTORY", "=", s.systemDefDirectory, 260);
  FindSetting(lines, "DATA_DEF_DIRECTORY", "=", s.dataDefDirectory, 260);
  FindSetting(lines, "THIS_MEDIA", "=", s.thisMedia, 8);
  FindSetting(lines, "MENU_ENTRY", "=", s.menuEntry, 260);
  s.menuEntry = Latin1ToUtf8(s.menuEntry);
  s.backImage = Latin1ToUtf8(s.backImage);
  s.systemDefDirectory = ExpandHomeIn(Latin1ToUtf8(s.systemDefDirectory), home);
  s.dataDefDirectory = ExpandHomeIn(Latin1ToUtf8(s.dataDefDirectory), home);
  // DRIVE_A ... DRIVE_Z in one pass: for each letter the first line, and in it
  // the first place, that holds its key, as FindSetting would find it.
  std::array<bool, 26> found{};
  for (const std::string& line : lines) {
    for (size_t at = line.find("DRIVE_"); at != std::string::npos; at = line.find("DRIVE_", at + 1)) {
      size_t letterAt = at + 6;
      if (letterAt >= line.size() || line[letterAt] < 'A' || line[letterAt] > 'Z') continue;
      size_t i = static_cast<size_t>(line[letterAt] - 'A');
      if (found[i]) continue;
      found[i] = true;
      size_t valueStart = letterAt + 1;
      size_t sep = line.find('=', valueStart);
      if (sep != std::string::npos) valueStart = sep + 1;
      s.drives[i] = line.substr(valueStart, 260);
      Trim(s.drives[i]);
      s.drives[i] = ExpandHomeIn(Latin1ToUtf8(s.drives[i]), home);
    }
  }
  return s;
}

InstallSettings ReadInstallSettings(const std::string& path, const std::string& home) {
  FilePtr file = OpenFile(path, "rb");
  if (!file) return InstallSettings{};
  return ReadInstallSettings(file.get(), home);
}

int SplitBracketFields(const std::string& line, std::vector<std::string>& fields, int count) {
  fields.clear();
  size_t open = line.substr(0, kFieldTextLength).find('[');
  if (open == std::string::npos || count <= 0) return 0;
  std::string rest = line.substr(open + 1, kFieldTextLength);
  Trim(rest);
  if (rest.empty()) return 0;
  size_t start = 0;
  for (int k = 0; k < count; ++k) {
    size_t close = rest.find(']', start);
    if (close == std::string::npos) break;
    std::string field = rest.substr(start, close - start);
    fields.push_back(Trim(field));
    if (k + 1 == count) break;
    size_t next = rest.find('[', close + 1);
    if (next == std::string::npos) break;
    start = next + 1;
  }
  return static_cast<int>(fields.size());
}

int SplitCopySpec(const std::string& text, std::vector<std::string>& parts, int count) {
  parts.clear();
  std::string spec = text.substr(0, kFieldTextLength);
  Trim(spec);
  if (spec.empty() || count <= 0) return 0;
  size_t start = 0;
  for (int k = 0; k < count; ++k) {
    size_t semicolon = spec.find(';', start);
    if (semicolon == std::string::npos) {
      parts.push_back(spec.substr(start));
      break;
    }
    parts.push_back(spec.substr(start, semicolon - start));
    start = semicolon + 1;
  }
  return static_cast<int>(parts.size());
}

std::optional<std::string> SubstitutePathPlaceholders(const std::string& text,
                                                      const PlaceholderTable& table) {
  return Substitute(text, table, [](const std::string& t, size_t at, size_t end) {
    if (end == t.size()) return true;
    if (!IsSeparator(t[end])) return false;
    return at == 0 || IsSeparator(t[at - 1]);
  });
}

std::optional<std::string> SubstituteLinePlaceholders(const std::string& text,
                                                      const PlaceholderTable& table) {
  return Substitute(text, table, [](const std::string&, size_t, size_t) { return true; });
}

std::string RoleCode(bool server, bool privileged) {
  return std::string(server ? "SE" : "CL") + (privileged ? "-WP" : "-NP");
}

RecordKind KindOfRecord(const std::string& line) {
  std::string head = ToUpperAscii(line.substr(0, 3));
  if (head == "PFC") return RecordKind::ProgramFiles;
  if (head == "DFC") return RecordKind::DataFiles;
  if (head == "CFG") return RecordKind::Config;
  return RecordKind::Other;
}

int FieldsOfRecord(RecordKind kind) {
  switch (kind) {
    case RecordKind::ProgramFiles:
    case RecordKind::DataFiles:
      return 5;
    case RecordKind::Config:
      return 4;
    case RecordKind::Other:
      break;
  }
  return 0;
}

bool IsCopiedRecord(RecordKind kind, bool installData) {
  return kind == RecordKind::ProgramFiles || (installData && kind == RecordKind::DataFiles);
}

std::vector<InstallRecord> ReadRecords(const std::string& path, const std::string& role) {
  std::vector<InstallRecord> records;
  FilePtr file = OpenFile(path, "rb");
  if (!file) return records;
  std::string line;
  std::vector<std::string> fields;
  while (ReadLinePiece(file.get(), kRecordLineLength, line)) {
    Trim(line);
    RecordKind kind = KindOfRecord(line);
    int needed = FieldsOfRecord(kind);
    if (needed == 0 || SplitBracketFields(line, fields, needed) != needed) continue;
    if (!EqualsIgnoringCase(fields[0], role)) continue;
    records.push_back({kind, fields});
  }
  return records;
}

std::string ExpandHome(const std::string& directory, const std::string& home) {
  return ExpandHomeIn(directory, home);
}

std::string AbsoluteDirectory(const std::string& directory, const std::string& home,
                              const std::string& base) {
  std::string expanded = ExpandHomeIn(directory, home);
  bool drive = expanded.size() >= 2 && expanded[1] == ':' &&
               ((expanded[0] >= 'A' && expanded[0] <= 'Z') || (expanded[0] >= 'a' && expanded[0] <= 'z'));
  if (expanded.empty() || IsSeparator(expanded[0]) || drive || base.empty()) {
    return expanded;
  }
  for (char& c : expanded) {
    if (c == '\\') c = '/';
  }
  std::string joined = std::filesystem::path(base + "/" + expanded).lexically_normal().string();
  while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
  return joined;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(ResolvePath(path), ec);
}

bool IsDisketteMedium(const std::string& medium) {
  return !medium.empty() && (medium[0] == 'A' || medium[0] == 'a');
}

}  // namespace atacor
