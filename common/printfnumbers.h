// Numbers written exactly as printf writes them in the C locale, at a
// fraction of its cost (a batch writes fifteen numbers a row, atacor-fields
// sixteen). The readers of number texts are in common/numbers.h.
#pragma once

#include <cstddef>
#include <string_view>

namespace atacor {

// Room the writers below may fill.
inline constexpr std::size_t kPrintfGeneralRoom = 32;
// The widest double in fixed notation with nine decimals: a sign, 309 digits,
// the point and the decimals.
inline constexpr std::size_t kPrintfFixedRoom = 320;

// printf("%.*g", precision, value); precision 1 to 17. Writes at out (which
// has kPrintfGeneralRoom bytes) and returns the end of what it wrote.
char* WritePrintfGeneral(char* out, double value, int precision);
// printf("%.1f", value), at out with kPrintfFixedRoom bytes.
char* WritePrintfTenths(char* out, double value);
// printf("%.*f", decimals, value); decimals 0 to 9, at out with kPrintfFixedRoom bytes.
char* WritePrintfFixed(char* out, double value, int decimals);

// True when text is already what printf("%.15g") writes for the number it
// reads as: a plain decimal ("-12.5", "0.0001", "346816.3") of at most 15
// significant digits, without a plus sign, exponent, leading zeros or
// trailing zeros after a point, and no smaller than 0.0001 unless zero. Such
// a text reads as the double nearest to it, whose 15 significant digits are
// the text's own (15 decimal digits survive the trip through a double), so a
// batch writes the coordinates as typed without formatting them again.
bool IsPrintfGeneral15(std::string_view text);

}  // namespace atacor
