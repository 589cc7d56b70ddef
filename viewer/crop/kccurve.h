// The crop-coefficient curve of a crop's season, as FAO Irrigation and
// Drainage Paper 56 builds it from four growth stages: Kc ini through the
// initial stage, a straight rise to Kc mid over the development stage, Kc mid
// through the mid-season stage and a straight fall to Kc end over the late
// season. Outside the season (a perennial's dormancy, the months without an
// annual crop) the crop's Kc outside the season holds.
#pragma once

#include <array>

#include "viewer/crop/croptable.h"

namespace atacor {

inline constexpr int kCalendarMonths = 12;

// Kc on day i of the season, i from 1 to the season's length (FAO-56
// equation 66: on the last day of the development stage Kc is Kc mid, on the
// last day of the season Kc end); the Kc outside the season for any other i.
double KcOnSeasonDay(const Crop& crop, int day);

// Kc of each day of a year of 365 days, 1 January first, for a season that
// begins on start (a season that runs past 31 December goes on in January).
// start must be a day of such a year.
std::array<double, kDaysInYear> DailyKc(const Crop& crop, DayMonth start);

// The mean of the daily Kc over each calendar month, January first.
std::array<double, kCalendarMonths> MonthlyKc(const Crop& crop, DayMonth start);

// The number of days of each calendar month in a year of 365 days.
int DaysInMonth(int month);  // month 0 (January) to 11

}  // namespace atacor
