// Locale-free number conversion; see numbers.h.
#include "common/numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace atacor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal order of magnitude of a number text "[digits][.digits][e[sign]digits]":
// positive when the value is at least 1. Only tells an overflow from an
// underflow, so the exponent saturates.
long Magnitude(std::string_view number) {
  std::size_t i = 0;
  while (i < number.size() && number[i] == '0') ++i;
  long integerDigits = 0;
  while (i < number.size() && IsDigit(number[i])) ++integerDigits, ++i;
  long magnitude = integerDigits;
  if (integerDigits == 0 && i < number.size() && number[i] == '.') {
    ++i;
    long zeros = 0;
    while (i < number.size() && number[i] == '0') ++zeros, ++i;
    // 0.001e5 has two zeros after the point, so -2 here and 3 with the exponent, matching the
    // three digits of 100.
    magnitude = -zeros;
  }
  std::size_t e = number.find_first_of("eE");
  if (e != std::string_view::npos) {
    long exponent = 0;
    bool negative = false;
    std::size_t j = e + 1;
    if (j < number.size() && (number[j] == '+' || number[j] == '-')) negative = number[j++] == '-';
    for (; j < number.size() && IsDigit(number[j]); ++j) exponent = std::min(exponent * 10 + (number[j] - '0'), 100000L);
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

// Takes white space and sign itself, then leaves the digits to from_chars, which accepts no plus
// sign. value is written only on success.
template <typename Real>
std::size_t Scan(std::string_view text, Real& value, Specials specials) {
  std::size_t at = 0;
  while (at < text.size() && IsCSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size()) return 0;
  const char c = text[at];
  // A lone point is not a number: .5 passes, .e5 does not.
  const bool decimal = IsDigit(c) || (c == '.' && at + 1 < text.size() && IsDigit(text[at + 1]));
  // from_chars would take a second sign or, unasked, "inf" and "nan".
  if (!decimal && (specials == Specials::kRejected || c == '+' || c == '-')) return 0;
  const char* first = text.data() + at;
  Real magnitude = 0;
  auto [end, error] = std::from_chars(first, text.data() + text.size(), magnitude, std::chars_format::general);
  // from_chars leaves magnitude untouched when out of range but still reports where the number
  // ends, so its text decides: 1e999 has order 1000 and becomes infinity, 1e-999 has -998 and
  // becomes zero.
  if (error == std::errc::result_out_of_range) {
    magnitude = Magnitude(std::string_view(first, static_cast<std::size_t>(end - first))) > 0
                    ? std::numeric_limits<Real>::infinity()
                    : Real(0);
  } else if (error != std::errc()) {
    return 0;
  }
  // Negating last gives zero and infinity their sign too.
  value = negative ? -magnitude : magnitude;
  return static_cast<std::size_t>(end - text.data());
}

}  // namespace

std::size_t ScanDouble(std::string_view text, double& value, Specials specials) {
  return Scan(text, value, specials);
}

std::size_t ScanFloat(std::string_view text, float& value, Specials specials) {
  return Scan(text, value, specials);
}

std::size_t ScanInt(std::string_view text, int32_t& value) {
  std::size_t at = 0;
  while (at < text.size() && IsCSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || !IsDigit(text[at])) return 0;
  constexpr long long kCap = 1LL << 40;  // far beyond int32, saturated below
  long long magnitude = 0;
  // Growth stops once the cap is reached, below 1.1e13, so long long cannot overflow. The loop
  // still consumes the remaining digits, so the returned length covers the whole number.
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    if (magnitude < kCap) magnitude = magnitude * 10 + (text[at] - '0');
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  // Clamped while still 64 bits wide: 3000000000 becomes 2147483647 instead of wrapping in the
  // cast.
  value = static_cast<int32_t>(std::clamp<long long>(signedValue, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
  return at;
}

// A failed scan returns 0, so Advance moves nothing and out keeps its value; the same text can
// then be tried as another type.
bool TextScanner::Int(int32_t& out) {
  std::size_t length = ScanInt(Rest(), out);
  Advance(length);
  return length > 0;
}

bool TextScanner::Float(float& out) {
  std::size_t length = ScanFloat(Rest(), out, Specials::kAccepted);
  Advance(length);
  return length > 0;
}

bool TextScanner::Token(std::string& out, std::size_t limit) {
  std::string_view rest = Rest();
  std::size_t start = 0;
  while (start < rest.size() && IsCSpace(rest[start])) ++start;
  if (start >= rest.size()) {
    // Only white space was left: it is consumed, and out keeps its old value.
    Advance(start);
    return false;
  }
  std::size_t end = start;
  while (end < rest.size() && !IsCSpace(rest[end])) ++end;
  out = std::string(rest.substr(start, std::min(end - start, limit)));
  // Skips the whole word, even what limit cut off: ABCDE with limit 3 gives ABC, and the next read
  // starts after E.
  Advance(end);
  return true;
}

}  // namespace atacor
