// Number texts as printf writes them, but several times faster.
#include "common/printfnumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace atacor {

namespace {

// Values with at most three decimals and no more digits than the precision
// (coordinates as people type them, whole millimetres, whole annual totals)
// without the general search for digits. m / 10^k is the double nearest to
// the decimal m 10^-k (both operands exact, the division correctly rounded),
// so when it equals the value, that decimal reads back as the value, and by
// the reasoning of AppendPrintfGeneral it is what "%.*g" prints. The first k
// that fits leaves no trailing zero after the point.
// Writes at out and returns the end, or nullptr when the value is not such.
char* WriteFewDecimals(char* out, double value, int precision) {
  static constexpr double kPowers[] = {1, 10, 100, 1000};
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15) || precision > 15) return nullptr;
  for (int k = 0; k < 4; ++k) {
    const double scaled = std::nearbyint(magnitude * kPowers[k]);
    if (scaled >= 1e15) return nullptr;
    if (scaled / kPowers[k] != magnitude) continue;
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(scaled));
    const int count = static_cast<int>(written.ptr - digits);
    if (count > precision) return nullptr;
    if (value < 0) *out++ = '-';
    if (count > k) {
      out = std::copy(digits, digits + (count - k), out);
    } else {
      *out++ = '0';
    }
    if (k > 0) {
      *out++ = '.';
      for (int i = count; i < k; ++i) *out++ = '0';
      out = std::copy(written.ptr - std::min(count, k), written.ptr, out);
    }
    return out;
  }
  return nullptr;
}

}  // namespace

// printf's "%.*g" in the C locale. The shortest digits that read back as the
// same double are exactly what "%.*g" prints whenever there are no more of
// them than the precision and the precision is at most 15: the double lies
// within half an ulp (1.1e-16 of it) of them, inside half a unit of the 15th
// digit (at least 5e-16 of it), so they are laid out by "%g"'s rule. Other
// cases go through the standard's precise (slower) path.
char* WritePrintfGeneral(char* out, double value, int precision) {
  if (char* end = WriteFewDecimals(out, value, precision)) return end;
  char buffer[64];
  auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const char* p = buffer;
  const char* end = shortest.ptr;
  bool negative = *p == '-';
  if (negative) ++p;
  char digits[32];
  int count = 0;
  while (p < end && *p != 'e' && count < 32) {
    if (*p != '.') digits[count++] = *p;
    ++p;
  }
  int kind = std::fpclassify(value);  // a subnormal's ulp is no small part of it
  if (shortest.ec != std::errc() || (kind != FP_NORMAL && kind != FP_ZERO) || p == end || count > precision ||
      precision > 15) {
    // At most 17 digits, a sign, a point and "e-308": within the room.
    return std::to_chars(out, out + kPrintfGeneralRoom, value, std::chars_format::general, precision).ptr;
  }
  int exponent = 0;
  std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);
  if (negative) *out++ = '-';
  if (exponent >= -4 && exponent < precision) {
    if (exponent >= 0) {
      for (int i = 0; i <= exponent; ++i) *out++ = i < count ? digits[i] : '0';
      if (count > exponent + 1) {
        *out++ = '.';
        out = std::copy(digits + exponent + 1, digits + count, out);
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -exponent - 1; ++i) *out++ = '0';
      out = std::copy(digits, digits + count, out);
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *out++ = '0';
    out = std::to_chars(out, out + 4, magnitude).ptr;
  }
  return out;
}

// printf's "%.1f". Tenths are counted in a double: its rounding error is far
// below a millionth of a tenth for values under a billion, so away from a
// half the rounding goes the same way as printf's on the exact value; values
// near a half, and large ones, take the standard's precise path.
char* WritePrintfTenths(char* out, double value) {
  double magnitude = std::fabs(value);
  double tenths = magnitude * 10;
  double whole = std::floor(tenths);
  double fraction = tenths - whole;
  if (!(magnitude < 1e9) || std::fabs(fraction - 0.5) < 1e-6)
    return std::to_chars(out, out + kPrintfFixedRoom, value, std::chars_format::fixed, 1).ptr;
  auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  if (std::signbit(value)) *out++ = '-';
  out = std::to_chars(out, out + 16, rounded / 10).ptr;
  *out++ = '.';
  *out++ = static_cast<char>('0' + rounded % 10);
  return out;
}

// The standard's fixed notation with a precision is printf's "%.*f".
char* WritePrintfFixed(char* out, double value, int decimals) {
  if (decimals == 1) return WritePrintfTenths(out, value);
  return std::to_chars(out, out + kPrintfFixedRoom, value, std::chars_format::fixed, decimals).ptr;
}

bool IsPrintfGeneral15(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t whole = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t wholeDigits = i - whole;
  // "0" or digits that do not start with a zero.
  if (wholeDigits == 0 || (wholeDigits > 1 && text[whole] == '0')) return false;
  int significant = text[whole] == '0' ? 0 : static_cast<int>(wholeDigits);
  int leadingZeros = 0;  // zeros after the point before the first significant digit
  if (i < text.size()) {
    if (text[i] != '.') return false;
    ++i;
    const std::size_t fraction = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (significant == 0 && text[i] == '0') {
        ++leadingZeros;
      } else {
        ++significant;
      }
      ++i;
    }
    if (i != text.size() || i == fraction || text[i - 1] == '0') return false;
    // Below 0.0001 "%g" turns to an exponent.
    if (significant > 0 && text[whole] == '0' && leadingZeros > 3) return false;
    if (significant == 0) return false;  // "0.0" and the like end in a zero anyway
  }
  return significant <= 15;
}

}  // namespace atacor
