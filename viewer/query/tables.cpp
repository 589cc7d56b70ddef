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

// The characters of a file with one character of look-ahead; -1 at the end.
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
bool ScanNumber(FileSource& in, float& value) {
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

int FillZoneTable(FileSource& in, ZoneTable& table) {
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

}  // namespace

const ComunaEntry* ComunaTable::FindByCode(std::int32_t code) const {
  for (const ComunaEntry& entry : entries) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

int ReadZoneTable(ZoneTable& table, std::FILE* file) {
  FileSource in(file);
  return FillZoneTable(in, table);
}

bool ReadZoneTable(ZoneTable& table, const std::string& path) {
  for (auto& row : table) row.fill(0.0f);
  FilePtr file(OpenFile(path, "r"));
  if (!file) {
    CurrentUi().ShowMessage("", "Error al Leer tabla de zonas");
    return false;
  }
  ReadZoneTable(table, file.get());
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

void ReadComunaTable(ComunaTable& table, std::FILE* file) {
  table.entries.clear();
  char buffer[kComunaLinePiece + 1];
  // Pieces are counted by where they start, so that lines of NUL bytes (which
  // add no entry) still bring the limit nearer.
  while (table.Count() < kMaxComunas && std::ftell(file) < kMaxTableBytes &&
         std::fgets(buffer, sizeof buffer, file)) {
    AddComunaLine(table, std::string(buffer, std::strlen(buffer)));
  }
}

bool ReadComunaTable(ComunaTable& table, const std::string& path) {
  table.entries.clear();
  FilePtr file(OpenFile(path, "r"));
  if (!file) {
    CurrentUi().ShowMessage("", "Error al Leer tabla de comunas");
    return false;
  }
  ReadComunaTable(table, file.get());
  return true;
}

}  // namespace atacor
