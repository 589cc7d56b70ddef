// The evapotranspiration model of the sample data: FAO-56 Penman-Monteith
// reference evapotranspiration, month by month, on a schematic climate of
// Chile (temperature, daily range, humidity, wind and sunshine by latitude,
// distance inland and a schematic ground height: the coastal fog belt, the
// Norte Chico valleys, the Altiplano with its summer clouds, the wet west
// and the dry, windy steppe east of the Andes in the far south), its terms
// set against the station values of data/sources/etp_stations.csv. A model
// for demonstration, not measurements. Standard library only.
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
  double elevation = 0;                      // metres
  std::array<double, 12> meanTemperature{};  // degrees C, January first
  std::array<double, 12> dailyRange{};       // Tmax - Tmin, degrees C
  std::array<double, 12> relativeHumidity{}; // mean, 0..1
  std::array<double, 12> wind{};             // at 2 m, m/s
  std::array<double, 12> sunshine{};         // n/N, 0..1
};
SiteClimate ModelClimate(const Site& site);

// The weather of one month at one place, as FAO-56 Penman-Monteith needs it.
struct MonthWeather {
  double tmax = 0, tmin = 0;      // mean daily extremes, degrees C
  double vapourPressure = 0;      // actual, kPa
  double wind = 0;                // at 2 m, m/s
  double sunshine = 0;            // relative sunshine duration n/N
  double elevation = 0;           // metres
  double groundHeat = 0;          // soil heat flux G, MJ m-2 day-1
};
// Reference evapotranspiration, mm/day (FAO-56 equation 6 with the
// radiation of equations 21, 35, 37, 38 and 39), for a latitude in degrees
// (negative south) and a day of the year.
double PenmanMonteith(const MonthWeather& weather, double latitudeDegrees, int dayOfYear);

// Monthly reference evapotranspiration in mm, January first: Penman-Monteith
// on the month's representative day times the days of the month.
std::array<double, 12> MonthlyEvapotranspiration(const Site& site);

// Seasonal contrast of a year of monthly values: the share of December to
// February in the year minus the share of June to August (0 for a flat
// year; negative totals give 0).
double SeasonalContrast(const std::array<double, 12>& monthly);
// Zone (2..11) of a seasonal contrast: ten equal classes between
// kFlattestContrast and kSteepestContrast, 2 the flattest year (the coastal
// desert), 11 the most seasonal (the south); contrasts beyond the ends fall
// in zones 2 and 11.
constexpr double kFlattestContrast = 0.11, kSteepestContrast = 0.43;
int ZoneOfContrast(double contrast);
// Whether a year has the Altiplano's summer rains: January and February,
// clouded, evaporate less than November and December (by more than
// kSummerRainDip; the desert below has them about equal).
constexpr double kSummerRainDip = 0.07;
bool HasSummerRains(const std::array<double, 12>& monthly);
// Zone (1..11) of a year of monthly values: 1 the summer rains of the
// Altiplano, else the zone of its seasonal contrast.
int ZoneOfMonths(const std::array<double, 12>& monthly);

}  // namespace atacor::sample
