// Numbers for CSV rows written exactly as printf writes them in the C locale,
// at a fraction of its cost (a batch writes fifteen numbers a row).
#pragma once

#include <string>

namespace atacor {

// printf("%.*g", precision, value); precision 1 to 17.
void AppendPrintfGeneral(std::string& out, double value, int precision);
// printf("%.1f", value).
void AppendPrintfTenths(std::string& out, double value);

}  // namespace atacor
