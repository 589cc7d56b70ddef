// Locale-free number conversion; see numbers.h.
#include "common/numbers.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <system_error>

namespace atacor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The blanks of each kind as a set of the characters below 64, one bit each.
constexpr std::uint64_t Bits(std::initializer_list<char> characters) {
  std::uint64_t bits = 0;
  for (char c : characters) bits |= std::uint64_t{1} << c;
  return bits;
}
constexpr std::uint64_t kBlankBits[] = {
    0,                                          // kNone
    Bits({' ', '\t'}),                          // kSpaceTab
    Bits({' ', '\t', '\r', '\n'}),              // kLineSpace
    Bits({' ', '\t', '\n', '\v', '\f', '\r'}),  // kC
};

// The first character from p on that is not such a blank.
const char* SkipBlanks(const char* p, const char* last, Blanks blanks) {
  const std::uint64_t bits = kBlankBits[static_cast<int>(blanks)];
  while (p < last) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 64 || ((bits >> c) & 1) == 0) break;
    ++p;
  }
  return p;
}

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

// A number that from_chars found out of range, from first to end, as
// outOfRange says. Returns end, or nullptr (value left as it was). A call of
// its own, so that the rare case keeps out of the inlined scan below.
template <typename Real>
[[gnu::noinline]] const char* OutOfRangeNumber(const char* first, const char* end, Real& value,
                                               OutOfRange outOfRange) {
  if (outOfRange == OutOfRange::kRefused) return nullptr;
  const bool negative = *first == '-';
  const char* digits = negative ? first + 1 : first;
  const bool tooLarge = Magnitude(std::string_view(digits, static_cast<std::size_t>(end - digits))) > 0;
  if (tooLarge && outOfRange == OutOfRange::kOverflowRefused) return nullptr;
  const Real magnitude = tooLarge ? std::numeric_limits<Real>::infinity() : Real(0);
  value = negative ? -magnitude : magnitude;
  return end;
}

// The number from p on, before last: its end, or nullptr (value left as it
// was) when there is none; start receives where it begins after its blanks.
// A plus sign is skipped here, a minus sign left to from_chars, which takes
// one. Inlined into each caller: a batch reads two numbers a line, and as a
// call of its own this made reading a line a sixth slower.
template <typename Real>
[[gnu::always_inline]] inline const char* Scan(const char* p, const char* last, Real& value,
                                               const NumberRules& rules, const char*& start) {
  p = start = SkipBlanks(p, last, rules.before);
  if (p < last && *p == '+') {
    ++p;
    if (rules.signs == Signs::kOne && p < last && *p == '-') return nullptr;
  }
  const char* digits = p < last && *p == '-' ? p + 1 : p;
  if (digits >= last) return nullptr;
  const char c = *digits;
  const bool decimal = IsDigit(c) || (c == '.' && digits + 1 < last && IsDigit(digits[1]));
  // from_chars would take a further sign or, unasked, "inf" and "nan".
  if (!decimal && (rules.specials == Specials::kRejected || c == '+' || c == '-')) return nullptr;
  auto [end, error] = std::from_chars(p, last, value, std::chars_format::general);
  if (error == std::errc()) return end;
  if (error != std::errc::result_out_of_range) return nullptr;
  return OutOfRangeNumber(p, end, value, rules.outOfRange);
}

// The integer from p on, before last: its end, or nullptr (value left as it was).
const char* ScanInteger(const char* p, const char* last, int32_t& value, const NumberRules& rules) {
  p = SkipBlanks(p, last, rules.before);
  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) {
    negative = *p++ == '-';
    if (!negative && rules.signs == Signs::kPlusThenMinus && p < last && *p == '-') {
      negative = true;
      ++p;
    }
  }
  if (p >= last || !IsDigit(*p)) return nullptr;
  constexpr long long kCap = 1LL << 40;  // far beyond int32, saturated below
  long long magnitude = 0;
  for (; p < last && IsDigit(*p); ++p) {
    if (magnitude < kCap) magnitude = magnitude * 10 + (*p - '0');
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  constexpr long long kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  if ((signedValue < kMin || signedValue > kMax) && rules.outOfRange != OutOfRange::kSaturated) return nullptr;
  value = static_cast<int32_t>(std::clamp(signedValue, kMin, kMax));
  return p;
}

template <typename Real>
std::size_t ScanLength(std::string_view text, Real& value, const NumberRules& rules) {
  const char* start = nullptr;
  const char* end = Scan(text.data(), text.data() + text.size(), value, rules, start);
  return end == nullptr ? 0 : static_cast<std::size_t>(end - text.data());
}

std::string_view Between(const char* start, const char* end) {
  return std::string_view(start, static_cast<std::size_t>(end - start));
}

}  // namespace

std::size_t ScanDouble(std::string_view text, double& value, const NumberRules& rules) {
  return ScanLength(text, value, rules);
}

std::size_t ScanFloat(std::string_view text, float& value, const NumberRules& rules) {
  return ScanLength(text, value, rules);
}

bool ParseDouble(std::string_view text, double& value, const NumberRules& rules, std::string_view* number) {
  const char* last = text.data() + text.size();
  const char* start = nullptr;
  double read = 0;
  const char* end = Scan(text.data(), last, read, rules, start);
  if (end == nullptr || SkipBlanks(end, last, rules.after) != last) return false;
  value = read;
  if (number != nullptr) *number = Between(start, end);
  return true;
}

bool ParseDoublePair(std::string_view text, char separator, double& first, double& second, const NumberRules& rules,
                     std::string_view* firstNumber, std::string_view* secondNumber) {
  const char* last = text.data() + text.size();
  const char* start = nullptr;
  const char* end = Scan(text.data(), last, first, rules, start);
  if (end == nullptr) return false;
  if (firstNumber != nullptr) *firstNumber = Between(start, end);
  end = SkipBlanks(end, last, rules.after);
  if (end == last || *end != separator) return false;
  end = Scan(end + 1, last, second, rules, start);
  if (end == nullptr || SkipBlanks(end, last, rules.after) != last) return false;
  if (secondNumber != nullptr) *secondNumber = Between(start, end);
  return true;
}

std::size_t ScanInt(std::string_view text, int32_t& value, const NumberRules& rules) {
  const char* end = ScanInteger(text.data(), text.data() + text.size(), value, rules);
  return end == nullptr ? 0 : static_cast<std::size_t>(end - text.data());
}

bool ParseInt(std::string_view text, int32_t& value, const NumberRules& rules) {
  const char* last = text.data() + text.size();
  int32_t read = 0;
  const char* end = ScanInteger(text.data(), last, read, rules);
  if (end == nullptr || SkipBlanks(end, last, rules.after) != last) return false;
  value = read;
  return true;
}

std::size_t ScanPlainDecimal(std::string_view text, double& value) {
  std::size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end == 0) return 0;
  const std::size_t mark = end;
  if (mark + 1 < text.size() && (text[mark] == '.' || text[mark] == ',') && IsDigit(text[mark + 1])) {
    end = mark + 2;
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
  std::string digits(text.substr(0, end));
  if (end > mark) digits[mark] = '.';  // from_chars reads only a point
  const char* first = digits.data();
  auto [stop, error] = std::from_chars(first, first + digits.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) OutOfRangeNumber(first, stop, value, OutOfRange::kSaturated);
  return end;
}

// A failed scan returns 0, so Advance moves nothing and out keeps its value; the same text can
// then be tried as another type.
bool TextScanner::Int(int32_t& out) {
  std::size_t length = ScanInt(Rest(), out);
  Advance(length);
  return length > 0;
}

bool TextScanner::Float(float& out) {
  std::size_t length = ScanFloat(Rest(), out, {.specials = Specials::kAccepted});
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
