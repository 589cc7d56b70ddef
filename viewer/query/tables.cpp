// Readers of the zone table and the comuna table; see tables.h.
#include "viewer/query/tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "common/numbers.h"
#include "common/texttools.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace atacor {
namespace {

// A number longer than this is not read (a real table holds short numbers;
// the cap keeps a damaged file from growing one token without end).
constexpr std::size_t kMaxNumberLength = 4096;

// Character sources with one character of look-ahead; -1 at the end.
class TextSource {
 public:
  explicit TextSource(std::string_view text) : text_(text.substr(0, std::min<std::size_t>(text.size(), kMaxTableBytes))) {}
  int Peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1; }
  void Next() { ++at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

class FileSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file), current_(std::fgetc(file)) {}
  int Peek() const { return current_ == EOF ? -1 : current_; }
  void Next() { current_ = ++read_ < kMaxTableBytes ? std::fgetc(file_) : EOF; }

 private:
  std::FILE* file_;
  int current_;
  long read_ = 0;
};

bool IsSpace(int c) { return c >= 0 && IsCSpace(static_cast<char>(c)); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// One number as "%f" reads it: leading white space, optional sign, digits
// with an optional decimal point and fraction, optional exponent (e or E,
// optional sign, digits). An exponent marker without digits makes the text
// no number, as a matching failure does in C. The characters are taken from
// the stream here; their value comes from ScanFloat, so that a decimal comma
// of the user's locale never changes what the file means.
template <typename Source>
bool ScanNumber(Source& in, float& value) {
  while (IsSpace(in.Peek())) in.Next();
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Next();
  }
  std::string digits;
  auto take = [&] {
    if (digits.size() >= kMaxNumberLength) return false;
    digits += static_cast<char>(in.Peek());
    in.Next();
    return true;
  };
  int mantissaDigits = 0;
  while (IsDigit(in.Peek())) {
    if (!take()) return false;
    ++mantissaDigits;
  }
  if (in.Peek() == '.') {
    if (!take()) return false;
    while (IsDigit(in.Peek())) {
      if (!take()) return false;
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  if (in.Peek() == 'e' || in.Peek() == 'E') {
    if (!take()) return false;
    if (in.Peek() == '+' || in.Peek() == '-') {
      if (!take()) return false;
    }
    if (!IsDigit(in.Peek())) return false;
    while (IsDigit(in.Peek())) {
      if (!take()) return false;
    }
  }
  float magnitude = 0.0f;
  if (ScanFloat(digits, magnitude) != digits.size()) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

template <typename Source>
int FillZoneTable(Source& in, ZoneTable& table) {
  for (auto& row : table) row.fill(0.0f);
  int read = 0;
  for (auto& row : table) {
    for (float& cell : row) {
      float value = 0.0f;
      if (!ScanNumber(in, value)) return read;
      cell = value;
      ++read;
    }
  }
  return read;
}

// A piece of a line as a C string holds it: up to the first NUL byte.
std::string AsCString(std::string_view piece) {
  return std::string(piece.substr(0, std::min(piece.find('\0'), piece.size())));
}

}  // namespace

const ComunaEntry* ComunaTable::FindByCode(std::int32_t code) const {
  for (const ComunaEntry& entry : entries) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

int ParseZoneTable(std::string_view text, ZoneTable& table) {
  TextSource in(text);
  return FillZoneTable(in, table);
}

bool ReadZoneTable(ZoneTable& table, const std::string& path) {
  for (auto& row : table) row.fill(0.0f);
  FilePtr file(OpenFile(path, "r"));
  if (!file) {
    CurrentUi().ShowMessage("", "Error al Leer tabla de zonas");
    return false;
  }
  FileSource in(file.get());
  FillZoneTable(in, table);
  return true;
}

bool AddComunaLine(ComunaTable& table, std::string line) {
  if (table.Count() >= kMaxComunas) return false;
  Trim(line);
  if (line.size() <= 5) return false;
  std::size_t codeEnd = std::min(line.find_first_of(" \t\r\n"), line.size());
  ComunaEntry entry;
  entry.code = ParseLeadingInt(line.substr(0, std::min<std::size_t>(codeEnd, kMaxComunaCodeLength)));
  entry.name = line.substr(codeEnd);
  Trim(entry.name);
  if (entry.name.size() > static_cast<std::size_t>(kMaxComunaNameLength)) entry.name.resize(kMaxComunaNameLength);
  table.entries.push_back(std::move(entry));
  return true;
}

void ParseComunaTable(std::string_view text, ComunaTable& table) {
  table.entries.clear();
  std::size_t at = 0;
  // Pieces as a 200-byte line buffer takes them: up to 199 characters, or
  // through the line feed when it comes first.
  std::size_t end = std::min<std::size_t>(text.size(), kMaxTableBytes);
  while (at < end && table.Count() < kMaxComunas) {
    std::size_t length = std::min<std::size_t>(kComunaLinePiece, text.size() - at);
    std::size_t feed = text.substr(at, length).find('\n');
    if (feed != std::string_view::npos) length = feed + 1;
    AddComunaLine(table, AsCString(text.substr(at, length)));
    at += length;
  }
}

bool ReadComunaTable(ComunaTable& table, const std::string& path) {
  table.entries.clear();
  FilePtr file(OpenFile(path, "r"));
  if (!file) {
    CurrentUi().ShowMessage("", "Error al Leer tabla de comunas");
    return false;
  }
  char buffer[kComunaLinePiece + 1];
  // Pieces are counted by where they start, so that lines of NUL bytes (which
  // add no entry) still bring the limit nearer.
  while (table.Count() < kMaxComunas && std::ftell(file.get()) < kMaxTableBytes &&
         std::fgets(buffer, sizeof buffer, file.get())) {
    AddComunaLine(table, std::string(buffer, std::strlen(buffer)));
  }
  return true;
}

}  // namespace atacor
