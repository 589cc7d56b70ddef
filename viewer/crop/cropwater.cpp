// Monthly crop evapotranspiration and gross demand; see cropwater.h.
#include "viewer/crop/cropwater.h"

namespace atacor {

CropFactors FactorsOf(const Crop& crop, DayMonth start, double efficiency) {
  CropFactors factors;
  factors.kc = MonthlyKc(crop, start);
  factors.efficiency = efficiency;
  return factors;
}

CropFactors FactorsOf(const CropChoice& choice) {
  if (!choice.crop || !choice.method) return {};
  return FactorsOf(*choice.crop, choice.start, choice.method->efficiency);
}

CropWater ComputeCropWater(const CropFactors& factors, std::span<const double, kCalendarMonths> etpMm) {
  CropWater water;
  water.kc = factors.kc;
  for (std::size_t m = 0; m < kCalendarMonths; ++m) {
    water.etcMm[m] = water.kc[m] * etpMm[m];
    water.etcM3ha[m] = water.etcMm[m] * kCubicMetresPerHectarePerMm;
    water.grossM3ha[m] = factors.efficiency > 0 ? water.etcM3ha[m] / factors.efficiency : 0;
    water.etcMmTotal += water.etcMm[m];
    water.etcM3haTotal += water.etcM3ha[m];
    water.grossM3haTotal += water.grossM3ha[m];
  }
  return water;
}

}  // namespace atacor
