// The crop figures of atacor-fields: a crop for every field (--cultivo, with
// --inicio and --riego) or each field's own, read from a column of the input
// layer (--campo-cultivo, and --campo-riego for its method), and the columns
// they add to a field's row: cultivo, riego, etc_mm (the crop's
// evapotranspiration over the year, mm), bruto_m3 (the gross volume the
// method must apply on the field's area in the year, m3) and
// bruto_ene..bruto_dic (each month's gross volume, m3). The demand is the
// crop's evapotranspiration, not its net irrigation requirement: rain is not
// taken away.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "viewer/crop/cropwater.h"

namespace atacor::fields {

inline constexpr int kCropColumnCount = 16;
extern const char* const kCropColumns[kCropColumnCount];

struct CropOptions {
  CropRequest request;      // --cultivo, --inicio and --riego, Latin-1
  std::string cropColumn;   // --campo-cultivo
  std::string methodColumn;  // --campo-riego

  bool Given() const { return !request.crop.empty() || !cropColumn.empty(); }
};

// The crop columns of a field of that many hectares whose months hold etpMm
// (mm, January first): names in UTF-8, mm with one decimal, m3 whole.
std::vector<std::string> CropColumnValues(const CropChoice& choice, double hectares,
                                          std::span<const double, kCalendarMonths> etpMm);

// The request for a field whose crop column holds crop and whose method
// column (when there is one) holds method, both UTF-8 as the layer gives
// them; the season start and, without a method column, the method are those
// of the options.
CropRequest FieldCropRequest(const CropOptions& options, const std::string& crop, const std::string& method);

}  // namespace atacor::fields
