// Small helpers on 8-bit texts shared by every reader of the system's text
// files: trimming, comment removal, fixed-position fields, name lists.
// They work on std::string (Latin-1 bytes); letter case means a to z only.
#pragma once

#include <span>
#include <string>

namespace atacor {

std::string& TrimLeft(std::string& text);
std::string& TrimRight(std::string& text);
std::string& Trim(std::string& text);
std::string& StripComment(std::string& line);
bool CopyField(std::string& dest, const std::string& text, int position, int length);
bool IntField(int& value, const std::string& text, int position, int length);
// True when text equals one of the first count texts of list, ignoring letter case.
bool IsInList(const std::string& text, std::span<const std::string> list, int count);

// Case-insensitive equality and upper-casing over a to z only. A text shorter
// than the head or tail it is asked about does not start or end with it.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
bool StartsWithIgnoringCase(const std::string& text, const std::string& head);
bool EndsWithIgnoringCase(const std::string& text, const std::string& tail);
char ToUpperAscii(char c);
std::string ToUpperAscii(std::string text);

// Latin-1 letters: upper case of a to z and of the accented small letters
// (0xE0 to 0xFE but the division sign 0xF7; the German sharp s and y with
// diaeresis have no upper case in Latin-1 and stay). Texts are Latin-1 bytes.
char ToUpperLatin1(char c);
std::string ToUpperLatin1(std::string text);
// The letter without case and accent: upper case, then the base letter of an
// accented one (\xC1 and \xE1 give A, \xD1 and \xF1 give N, \xC7 gives C).
// Other bytes stay as they are. What place search compares and sorts by, so
// that "Concepcion", "CONCEPCI\xD3N" and "concepci\xF3n" are one name.
char FoldLatin1(char c);
std::string FoldLatin1(std::string text);
// Comparison of the folded texts, byte by byte: <0, 0, >0.
int CompareFolded(const std::string& a, const std::string& b);
// Equality of texts without regard to Latin-1 letter case (accents count).
bool EqualsIgnoringLatin1Case(const std::string& a, const std::string& b);

// A text as one CSV field: as it is, or in double quotes (quotes doubled)
// when it holds a comma, a quote or a line end.
std::string CsvQuoted(const std::string& text);

// Decimal integer at the start of text as C's atoi reads it: leading blanks,
// optional sign, digits up to the first other character; no digits gives 0.
// Saturates instead of overflowing.
int ParseLeadingInt(const std::string& text);

}  // namespace atacor
