// Numbers for CSV rows written exactly as printf writes them in the C locale,
// at a fraction of its cost (a batch writes fifteen numbers a row).
#pragma once

#include <cstddef>
#include <string>

namespace atacor {

// Room the writers below may fill.
inline constexpr std::size_t kPrintfGeneralRoom = 32;
inline constexpr std::size_t kPrintfTenthsRoom = 320;  // the widest double in fixed notation

// printf("%.*g", precision, value); precision 1 to 17. Writes at out (which
// has kPrintfGeneralRoom bytes) and returns the end of what it wrote.
char* WritePrintfGeneral(char* out, double value, int precision);
// printf("%.1f", value), at out with kPrintfTenthsRoom bytes.
char* WritePrintfTenths(char* out, double value);

// The same appended to a string.
void AppendPrintfGeneral(std::string& out, double value, int precision);
void AppendPrintfTenths(std::string& out, double value);

}  // namespace atacor
