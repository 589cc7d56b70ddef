// Kilometre texts of the range dialog, read in the classic C way but without
// the C library's locale: the decimal point is a point on every machine.
#include "viewer/query/ingrrango.h"

#include "common/numbers.h"

namespace atacor {

double LeadingKilometre(const std::string& text) {
  double value = 0;
  return ScanDouble(text, value) > 0 ? value : 0;
}

}  // namespace atacor
