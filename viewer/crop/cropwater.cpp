// Monthly crop evapotranspiration and gross demand; see cropwater.h.
#include "viewer/crop/cropwater.h"

namespace atacor {

CropWater ComputeCropWater(const Crop& crop, DayMonth start, double efficiency,
                           std::span<const double, kCalendarMonths> etpMm) {
  CropWater water;
  water.kc = MonthlyKc(crop, start);
  for (std::size_t m = 0; m < kCalendarMonths; ++m) {
    water.etcMm[m] = water.kc[m] * etpMm[m];
    water.etcM3ha[m] = water.etcMm[m] * kCubicMetresPerHectarePerMm;
    water.grossM3ha[m] = efficiency > 0 ? water.etcM3ha[m] / efficiency : 0;
    water.etcMmTotal += water.etcMm[m];
    water.etcM3haTotal += water.etcM3ha[m];
    water.grossM3haTotal += water.grossM3ha[m];
  }
  return water;
}

CropWater ComputeCropWater(const CropChoice& choice, std::span<const double, kCalendarMonths> etpMm) {
  if (!choice.crop || !choice.method) return {};
  return ComputeCropWater(*choice.crop, choice.start, choice.method->efficiency, etpMm);
}

}  // namespace atacor
