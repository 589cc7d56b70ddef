// The FAO-56 crop-coefficient curve; see kccurve.h.
#include "viewer/crop/kccurve.h"

namespace atacor {

namespace {
constexpr int kMonthDays[kCalendarMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

int DaysInMonth(int month) { return month >= 0 && month < kCalendarMonths ? kMonthDays[month] : 0; }

double KcOnSeasonDay(const Crop& crop, int day) {
  const int initial = crop.stageDays[0], development = crop.stageDays[1];
  const int mid = crop.stageDays[2], late = crop.stageDays[3];
  if (day < 1 || day > crop.SeasonDays()) return crop.kcOutside;
  if (day <= initial) return crop.kcIni;
  if (day <= initial + development)
    return crop.kcIni + static_cast<double>(day - initial) / development * (crop.kcMid - crop.kcIni);
  if (day <= initial + development + mid) return crop.kcMid;
  return crop.kcMid + static_cast<double>(day - initial - development - mid) / late * (crop.kcEnd - crop.kcMid);
}

std::array<double, kDaysInYear> DailyKc(const Crop& crop, DayMonth start) {
  std::array<double, kDaysInYear> kc{};
  const int first = DayOfYear(start) < 0 ? 0 : DayOfYear(start);
  for (int d = 0; d < kDaysInYear; ++d) {
    // Day of the season: the start is day 1, the day before it day 365.
    const int seasonDay = (d - first + kDaysInYear) % kDaysInYear + 1;
    kc[static_cast<std::size_t>(d)] = KcOnSeasonDay(crop, seasonDay);
  }
  return kc;
}

std::array<double, kCalendarMonths> MonthlyKc(const Crop& crop, DayMonth start) {
  const std::array<double, kDaysInYear> daily = DailyKc(crop, start);
  std::array<double, kCalendarMonths> monthly{};
  std::size_t d = 0;
  for (int m = 0; m < kCalendarMonths; ++m) {
    double sum = 0;
    for (int i = 0; i < kMonthDays[m]; ++i) sum += daily[d++];
    monthly[static_cast<std::size_t>(m)] = sum / kMonthDays[m];
  }
  return monthly;
}

}  // namespace atacor
