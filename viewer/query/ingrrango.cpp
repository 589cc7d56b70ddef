// Kilometre texts of the range dialog, read in the classic C way but without
// the C library's locale: the decimal point is a point on every machine.
#include "viewer/query/ingrrango.h"

#include <charconv>
#include <cmath>

namespace atacor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double LeadingKilometre(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Only digits or a point followed by a digit start a number here: no
  // "inf", "nan" or hexadecimal forms.
  const bool starts = at < text.size() &&
                      (IsDigit(text[at]) || (text[at] == '.' && at + 1 < text.size() && IsDigit(text[at + 1])));
  if (!starts) return 0;
  const char* first = text.data() + at;
  const char* last = text.data() + text.size();
  double value = 0;
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Overflow or underflow: by the sign of the exponent, or without one by
    // whether a digit other than 0 stands before the point.
    const char* e = first;
    while (e < end && *e != 'e' && *e != 'E') ++e;
    bool tiny = false;
    if (e < end) {
      tiny = e + 1 < end && e[1] == '-';
    } else {
      tiny = true;
      for (const char* p = first; p < end && *p != '.'; ++p) {
        if (*p != '0') tiny = false;
      }
    }
    value = tiny ? 0.0 : HUGE_VAL;
  } else if (error != std::errc()) {
    return 0;
  }
  return negative ? -value : value;
}

}  // namespace atacor
