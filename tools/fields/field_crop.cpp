// The crop figures of a field; see field_crop.h.
#include "tools/fields/field_crop.h"

#include "common/encoding.h"
#include "common/printfnumbers.h"
#include "common/texttools.h"

namespace atacor::fields {

const char* const kCropColumns[kCropColumnCount] = {
    "cultivo",   "riego",     "etc_mm",    "bruto_m3",  "bruto_ene", "bruto_feb", "bruto_mar", "bruto_abr",
    "bruto_may", "bruto_jun", "bruto_jul", "bruto_ago", "bruto_sep", "bruto_oct", "bruto_nov", "bruto_dic"};

namespace {

std::string Fixed(double value, int decimals) {
  char buffer[kPrintfFixedRoom];
  return std::string(buffer, WritePrintfFixed(buffer, value, decimals));
}

}  // namespace

std::vector<std::string> CropColumnValues(const CropChoice& choice, double hectares,
                                          std::span<const double, kCalendarMonths> etpMm) {
  std::vector<std::string> values;
  if (!choice.crop || !choice.method) return std::vector<std::string>(kCropColumnCount);
  const CropWater water = ComputeCropWater(FactorsOf(choice), etpMm);
  values.push_back(Latin1ToUtf8(choice.crop->name));
  values.push_back(Latin1ToUtf8(choice.method->name));
  values.push_back(Fixed(water.etcMmTotal, 1));
  values.push_back(Fixed(water.grossM3haTotal * hectares, 0));
  for (double gross : water.grossM3ha) values.push_back(Fixed(gross * hectares, 0));
  return values;
}

CropRequest FieldCropRequest(const CropOptions& options, const std::string& crop, const std::string& method) {
  CropRequest request;
  request.crop = Utf8ToLatin1(crop);
  Trim(request.crop);
  request.start = options.request.start;
  request.method = options.methodColumn.empty() ? options.request.method : Utf8ToLatin1(method);
  Trim(request.method);
  return request;
}

}  // namespace atacor::fields
