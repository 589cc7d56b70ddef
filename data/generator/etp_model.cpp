// Hargreaves-type evapotranspiration on a schematic climate of Chile.
#include "data/generator/etp_model.h"

#include <algorithm>
#include <cmath>

namespace atacor::sample {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Representative day of each month (FAO-56, Annex 2 table 2.5).
constexpr int kMonthDay[12] = {17, 47, 75, 105, 135, 162, 198, 228, 258, 288, 318, 344};
constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

double Smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Piecewise linear in |latitude|, from a table of (degrees south, value).
template <size_t N>
double ByLatitude(const double (&table)[N][2], double latitude) {
  const double south = std::fabs(latitude);
  if (south <= table[0][0]) return table[0][1];
  for (size_t i = 1; i < N; ++i) {
    if (south <= table[i][0]) {
      const double t = (south - table[i - 1][0]) / (table[i][0] - table[i - 1][0]);
      return table[i - 1][1] + t * (table[i][1] - table[i - 1][1]);
    }
  }
  return table[N - 1][1];
}

// Mean height of the Andes' crest, m: the Altiplano in the north, the
// highest range near 28-33 S, low mountains in Patagonia.
constexpr double kCrest[][2] = {{17, 4400}, {23, 4600}, {28, 4800}, {33, 4300}, {36, 3000},
                                {39, 2000}, {42, 1500}, {47, 1600}, {51, 1200}, {56, 600}};
// Where the Andes start rising (fraction of the way inland).
constexpr double kFoot[][2] = {{17, 0.40}, {24, 0.45}, {30, 0.50}, {36, 0.60}, {56, 0.55}};
// Height of the central depression (Pampa del Tamarugal in the north).
constexpr double kDepression[][2] = {{17, 1000}, {26, 900}, {30, 600}, {34, 450}, {38, 150}, {56, 50}};
constexpr double kCoastalRange[][2] = {{17, 900}, {25, 1500}, {30, 700}, {36, 500}, {42, 400}, {56, 200}};
// Annual mean sea-level temperature on the coast, degrees C.
constexpr double kSeaLevelTemperature[][2] = {{17, 20.3}, {24, 18.3}, {30, 16.0}, {34, 14.8},
                                              {38, 12.5}, {42, 10.5}, {46, 8.0}, {53, 5.5}, {56, 4.5}};
// Warming away from the cold coastal current.
constexpr double kInlandWarming[][2] = {{17, 2.0}, {34, 1.5}, {40, 1.0}, {46, 0.5}, {56, 0}};
// Daily range: coastal base and its growth inland.
constexpr double kRangeBase[][2] = {{17, 6}, {34, 5.5}, {42, 4.5}, {56, 4}};
constexpr double kRangeGrowth[][2] = {{17, 13}, {28, 11}, {34, 6}, {40, 4.5}, {46, 2.5}, {56, 2}};
// Half the difference between the warmest and the coldest month.
constexpr double kSeasonCoast[][2] = {{17, 3.0}, {33, 3.0}, {56, 4.0}};
constexpr double kSeasonInland[][2] = {{17, 2.0}, {33, 3.5}, {45, 3.0}, {56, 1.5}};

}  // namespace

double ExtraterrestrialRadiation(double latitudeDegrees, int dayOfYear) {
  const double phi = latitudeDegrees * kPi / 180;
  const double dr = 1 + 0.033 * std::cos(2 * kPi * dayOfYear / 365);
  const double delta = 0.409 * std::sin(2 * kPi * dayOfYear / 365 - 1.39);
  const double omega = std::acos(std::clamp(-std::tan(phi) * std::tan(delta), -1.0, 1.0));
  const double gsc = 0.0820;  // solar constant, MJ m-2 min-1
  return 24 * 60 / kPi * gsc * dr *
         (omega * std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::sin(omega));
}

double ModelElevation(const Site& site) {
  const double u = std::clamp(site.inland, 0.0, 1.0);
  const double coastal = ByLatitude(kCoastalRange, site.latitude) * std::exp(-std::pow((u - 0.12) / 0.08, 2));
  const double depression = ByLatitude(kDepression, site.latitude) * Smoothstep(0.05, 0.3, u);
  const double andes = ByLatitude(kCrest, site.latitude) * Smoothstep(ByLatitude(kFoot, site.latitude), 0.97, u);
  return std::max(coastal, depression + andes * (1 - depression / 5000));
}

SiteClimate ModelClimate(const Site& site) {
  SiteClimate climate;
  const double u = std::clamp(site.inland, 0.0, 1.0);
  climate.elevation = ModelElevation(site);
  const double inland = Smoothstep(0.05, 0.45, u);
  const double mean = ByLatitude(kSeaLevelTemperature, site.latitude) +
                      ByLatitude(kInlandWarming, site.latitude) * inland - 0.004 * climate.elevation;
  const double range = ByLatitude(kRangeBase, site.latitude) + ByLatitude(kRangeGrowth, site.latitude) * inland + 0.0015 * climate.elevation;
  const double season = ByLatitude(kSeasonCoast, site.latitude) + ByLatitude(kSeasonInland, site.latitude) * inland;
  for (int m = 0; m < 12; ++m) {
    // Warmest in mid-January in the southern hemisphere.
    const double phase = std::cos(2 * kPi * (kMonthDay[m] - 20) / 365.0);
    climate.meanTemperature[m] = mean + season * phase;
    climate.dailyRange[m] = range * (1 + 0.15 * phase);
  }
  return climate;
}

std::array<double, 12> MonthlyEvapotranspiration(const Site& site) {
  const SiteClimate climate = ModelClimate(site);
  std::array<double, 12> mm{};
  for (int m = 0; m < 12; ++m) {
    const double ra = ExtraterrestrialRadiation(site.latitude, kMonthDay[m]);
    const double t = climate.meanTemperature[m];
    const double daily = 0.0023 * 0.408 * ra * std::max(0.0, t + 17.8) * std::sqrt(std::max(0.0, climate.dailyRange[m]));
    mm[m] = daily * kMonthLength[m];
  }
  return mm;
}

namespace {
// Lower bounds of zones 1..10, mm a year.
constexpr double kZoneBounds[10] = {1600, 1450, 1300, 1200, 1100, 1000, 900, 800, 700, 600};
}  // namespace

int ZoneOfAnnual(double annualMm) {
  for (int z = 0; z < 10; ++z) {
    if (annualMm >= kZoneBounds[z]) return z + 1;
  }
  return 11;
}

double ZoneLowerBound(int zone) { return zone >= 1 && zone <= 10 ? kZoneBounds[zone - 1] : 0; }

}  // namespace atacor::sample
