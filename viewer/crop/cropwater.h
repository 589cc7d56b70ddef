// The water a crop needs month by month where the reference
// evapotranspiration is known: ETc = Kc x ETp (FAO-56 equation 58) with the
// monthly Kc of the crop's curve, in mm and in m3/ha (1 mm over a hectare is
// 10 m3), and the gross demand the irrigation method must apply, ETc divided
// by the method's application efficiency.
//
// This is the crop's evapotranspiration, not its net irrigation requirement:
// rain that the soil stores for the crop is not taken away (the data hold no
// rainfall), so where it rains in the season the water to apply is less.
#pragma once

#include <array>
#include <span>

#include "viewer/crop/cropchoice.h"
#include "viewer/crop/kccurve.h"

namespace atacor {

inline constexpr double kCubicMetresPerHectarePerMm = 10.0;

struct CropWater {
  std::array<double, kCalendarMonths> kc{};         // mean Kc of the month
  std::array<double, kCalendarMonths> etcMm{};      // crop evapotranspiration, mm
  std::array<double, kCalendarMonths> etcM3ha{};    // the same in m3/ha
  std::array<double, kCalendarMonths> grossM3ha{};  // to apply with the method, m3/ha
  double etcMmTotal = 0, etcM3haTotal = 0, grossM3haTotal = 0;  // sums of the twelve months
};

// What a crop, its season start and its method make of any month's ETp:
// the monthly Kc and the application efficiency. Worked out once for a
// choice, then applied to as many places as there are (a batch, fields).
struct CropFactors {
  std::array<double, kCalendarMonths> kc{};
  double efficiency = 1;
};
CropFactors FactorsOf(const Crop& crop, DayMonth start, double efficiency);
// Those of a resolved choice; Kc 0 for a choice without crop or method.
CropFactors FactorsOf(const CropChoice& choice);

// etpMm: the reference evapotranspiration of each month, January first.
CropWater ComputeCropWater(const CropFactors& factors, std::span<const double, kCalendarMonths> etpMm);

}  // namespace atacor
