// The evapotranspiration model of the sample data: a Hargreaves-type
// reference evapotranspiration from FAO-56 extraterrestrial radiation and a
// schematic climate of Chile (temperature falling with latitude, rising
// inland, falling with altitude along a schematic Andes). A model for
// demonstration, not measurements. Standard library only.
#pragma once

#include <array>

namespace atacor::sample {

// Extraterrestrial radiation, MJ m-2 day-1 (FAO-56 equation 21), for a
// latitude in degrees (negative south) and a day of the year (1..365).
double ExtraterrestrialRadiation(double latitudeDegrees, int dayOfYear);

// Where a point lies across the country at its latitude: 0 on the coast,
// 1 on the eastern border (the Andes' crest).
struct Site {
  double latitude = 0;    // degrees, negative south
  double inland = 0;      // 0..1
};

// Schematic ground height in metres: coastal range, central depression and
// the Andes, with the Altiplano in the far north.
double ModelElevation(const Site& site);

struct SiteClimate {
  double elevation = 0;                 // metres
  std::array<double, 12> meanTemperature{};  // degrees C, January first
  std::array<double, 12> dailyRange{};       // Tmax - Tmin, degrees C
};
SiteClimate ModelClimate(const Site& site);

// Monthly reference evapotranspiration in mm, January first:
// ET0 = 0.0023 * 0.408 Ra * (T + 17.8) * sqrt(Tmax - Tmin), daily, times
// the days of the month, with Ra on the month's representative day.
std::array<double, 12> MonthlyEvapotranspiration(const Site& site);

// Zone (1..11) of an annual total in mm: 1 the highest, 11 the lowest.
int ZoneOfAnnual(double annualMm);
// Lower bound, mm, of zone z (1..10); zone 11 has none.
double ZoneLowerBound(int zone);

}  // namespace atacor::sample
