// Small helpers on 8-bit texts shared by every reader of the system's text
// files: trimming, comment removal, fixed-position fields, name lists.
// They work on std::string (Latin-1 bytes); letter case means a to z only.
#pragma once

#include <string>
#include <vector>

namespace atacor {

std::string& TrimLeft(std::string& text);
std::string& TrimRight(std::string& text);
std::string& Trim(std::string& text);
std::string& StripComment(std::string& line);
bool CopyField(std::string& dest, const std::string& text, int position, int length);
bool IntField(int& value, const std::string& text, int position, int length);
bool IsInList(const std::string& text, const std::vector<std::string>& list, int count);

// Case-insensitive equality and upper-casing over a to z only.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
std::string ToUpperAscii(std::string text);

// Decimal integer at the start of text as C's atoi reads it: leading blanks,
// optional sign, digits up to the first other character; no digits gives 0.
// Saturates instead of overflowing.
int ParseLeadingInt(const std::string& text);

}  // namespace atacor
