// Small helpers on 8-bit texts shared by every reader of the system's text
// files. The texts are std::string holding Latin-1 bytes; where a helper is
// defined on NUL-terminated texts, a NUL byte inside the string ends the text
// just as it would in a C buffer.
#include "common/texttools.h"

#include <algorithm>
#include <cstddef>

#include "common/numbers.h"

namespace atacor {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The first length characters of a and b are the same, letter case aside.
bool SameIgnoringCase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
  }
  return true;
}

// Length of the text as a C string: up to the first NUL byte.
size_t TextLength(const std::string& text) {
  size_t nul = text.find('\0');
  return nul == std::string::npos ? text.size() : nul;
}

}  // namespace

std::string& TrimLeft(std::string& text) {
  size_t first = 0;
  while (first < text.size() && IsBlankOrTab(text[first])) ++first;
  text.erase(0, first);
  return text;
}

std::string& TrimRight(std::string& text) {
  size_t end = text.size();
  while (end > 0 && IsTrailingSpace(text[end - 1])) --end;
  text.erase(end);
  return text;
}

std::string& Trim(std::string& text) { return TrimLeft(TrimRight(text)); }

std::string& StripComment(std::string& line) {
  size_t at = line.find("//");
  if (at != std::string::npos) line.erase(at);
  return line;
}

bool CopyField(std::string& dest, const std::string& text, int position, int length) {
  size_t textLength = TextLength(text);
  if (position < 0 || static_cast<size_t>(position) >= textLength) return false;
  dest.clear();
  size_t at = static_cast<size_t>(position);
  int copied = 0;
  while (copied < length && at < textLength && text[at] != '\n' && text[at] != '\r') {
    dest += text[at++];
    ++copied;
  }
  return copied == length;
}

bool IntField(int& value, const std::string& text, int position, int length) {
  std::string scratch;
  bool copied = CopyField(scratch, text, position, length);
  value = ParseLeadingInt(scratch);
  return copied;
}

bool IsInList(const std::string& text, std::span<const std::string> list, int count) {
  if (count <= 0) return false;
  size_t limit = std::min(static_cast<size_t>(count), list.size());
  for (size_t i = 0; i < limit; ++i) {
    if (EqualsIgnoringCase(text, list[i])) return true;
  }
  return false;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameIgnoringCase(a.data(), b.data(), a.size());
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& head) {
  return text.size() >= head.size() && SameIgnoringCase(text.data(), head.data(), head.size());
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         SameIgnoringCase(text.data() + (text.size() - tail.size()), tail.data(), tail.size());
}

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ToUpperAscii(std::string text) {
  for (char& c : text) c = ToUpperAscii(c);
  return text;
}

char ToUpperLatin1(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  return c;
}

std::string ToUpperLatin1(std::string text) {
  for (char& c : text) c = ToUpperLatin1(c);
  return text;
}

char FoldLatin1(char c) {
  // Base letters of the upper-case Latin-1 letters 0xC0 to 0xDE; 0 keeps the letter.
  static const char kBase[31] = {
      'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C0-CF
      0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,         // D0-DE
  };
  const char upper = ToUpperLatin1(c);
  const unsigned char u = static_cast<unsigned char>(upper);
  if (u == 0xFF) return 'Y';
  if (u >= 0xC0 && u <= 0xDE && kBase[u - 0xC0] != 0) return kBase[u - 0xC0];
  return upper;
}

std::string FoldLatin1(std::string text) {
  for (char& c : text) c = FoldLatin1(c);
  return text;
}

int CompareFolded(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(FoldLatin1(a[i]));
    const unsigned char cb = static_cast<unsigned char>(FoldLatin1(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsIgnoringLatin1Case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToUpperLatin1(a[i]) != ToUpperLatin1(b[i])) return false;
  return true;
}

int ParseLeadingInt(const std::string& text) {
  int32_t value = 0;  // stays 0 when the text holds no digits
  ScanInt(std::string_view(text.data(), TextLength(text)), value);
  return value;
}

std::string CsvQuoted(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace atacor
