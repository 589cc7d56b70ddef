// FAO-56 Penman-Monteith evapotranspiration on a schematic climate of Chile.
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
constexpr double kFoot[][2] = {{17, 0.30}, {24, 0.45}, {30, 0.50}, {36, 0.60}, {56, 0.55}};
// Where they reach the crest's height: the Altiplano is a plateau.
constexpr double kTop[][2] = {{17, 0.62}, {21, 0.70}, {24, 0.85}, {28, 0.97}, {56, 0.97}};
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
constexpr double kSeasonCoast[][2] = {{17, 2.8}, {30, 2.8}, {33, 3.2}, {42, 3.5}, {56, 4.0}};
constexpr double kSeasonInland[][2] = {{17, 1.5}, {28, 3.0}, {33, 3.5}, {40, 2.5}, {46, 3.0}, {56, 2.0}};
// Relative sunshine n/N in mid-summer and mid-winter, away from the fog belt.
constexpr double kSunSummer[][2] = {{17, 0.85}, {27, 0.90}, {33, 0.90}, {37, 0.84}, {40, 0.68},
                                    {43, 0.48}, {47, 0.42}, {53, 0.38}, {56, 0.33}};
constexpr double kSunWinter[][2] = {{17, 0.82}, {27, 0.80}, {30, 0.52}, {33, 0.28}, {37, 0.24},
                                    {40, 0.20}, {43, 0.16}, {47, 0.20}, {53, 0.22}, {56, 0.22}};
// Mean relative humidity on the coast and inland, and how much drier the
// summer is than the year's mean. The Huasco valley (Vallenar, 28.6 S) is
// calm and humid, open to the coastal fog.
constexpr double kHumidityCoast[][2] = {{17, 0.70}, {27, 0.75}, {33, 0.76}, {38, 0.76}, {42, 0.84}, {56, 0.82}};
constexpr double kHumidityInland[][2] = {{17, 0.36}, {23, 0.30}, {27, 0.48}, {28.6, 0.64}, {30, 0.58},
                                         {33, 0.66}, {37, 0.70}, {40, 0.80}, {43, 0.86}, {47, 0.80}, {56, 0.76}};
constexpr double kHumiditySeason[][2] = {{17, 0.02}, {27, 0.05}, {30, 0.12}, {33, 0.25}, {37, 0.23},
                                         {41, 0.12}, {46, 0.08}, {56, 0.06}};
// Wind at 2 m on the coast and inland, m/s.
constexpr double kWindCoast[][2] = {{17, 3.4}, {27, 3.4}, {30, 3.0}, {36, 3.0}, {42, 2.8}, {56, 3.5}};
constexpr double kWindInland[][2] = {{17, 2.0}, {21, 3.0}, {24, 3.2}, {27, 2.0}, {28.6, 0.9}, {30, 1.7},
                                     {33, 1.3}, {37, 1.5}, {41, 1.6}, {46, 2.0}, {56, 3.0}};

// Summer weight of a day: 1 in mid-January, 0 in mid-July.
double Summer(int day) { return 0.5 * (1 + std::cos(2 * kPi * (day - 15) / 365.0)); }

// The fog belt of the northern coast: cloudy mornings, a small daily range.
double FogBelt(const Site& site, double u) {
  const double south = std::fabs(site.latitude);
  return (1 - Smoothstep(0.02, 0.16, u)) * (1 - Smoothstep(29, 32, south));
}

// The dry, windy steppe east of the Andes in Aysen and Magallanes: the far
// side of the mountains in Aysen (Balmaceda more than Coyhaique) as far as
// the ice fields, the mainland and Tierra del Fuego east of the channels in
// Magallanes (milder: Punta Arenas and Kampenaike evaporate less than
// Balmaceda), not the forested islands of the Beagle channel.
double Steppe(const Site& site, double u) {
  const double south = std::fabs(site.latitude);
  const double aysen =
      Smoothstep(0.62, 0.95, u) * Smoothstep(44.0, 45.5, south) * (1 - Smoothstep(48.5, 49.5, south));
  const double magallanes =
      Smoothstep(0.30, 0.60, u) * Smoothstep(50.5, 51.5, south) * (1 - Smoothstep(53.6, 54.4, south));
  return std::max(aysen, 0.3 * magallanes);
}

// The Salar de Atacama: a closed basin at about 2,400 m between the
// Cordillera de Domeyko and the Andes (San Pedro de Atacama, Toconao, Peine),
// as dry and sunny as the desert around Calama rather than a high plateau.
double AtacamaBasin(const Site& site, double u) {
  const double south = std::fabs(site.latitude);
  return Smoothstep(22.4, 22.8, south) * (1 - Smoothstep(23.8, 24.2, south)) * Smoothstep(0.58, 0.64, u) *
         (1 - Smoothstep(0.80, 0.86, u));
}

// Saturation vapour pressure, kPa (FAO-56 equation 11).
double Saturation(double t) { return 0.6108 * std::exp(17.27 * t / (t + 237.3)); }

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
  const double andes = ByLatitude(kCrest, site.latitude) * Smoothstep(ByLatitude(kFoot, site.latitude), ByLatitude(kTop, site.latitude), u);
  return std::max(coastal, depression + andes * (1 - depression / 5000));
}

SiteClimate ModelClimate(const Site& site) {
  SiteClimate climate;
  const double u = std::clamp(site.inland, 0.0, 1.0);
  const double south = std::fabs(site.latitude);
  const double fog = FogBelt(site, u);
  const double steppe = Steppe(site, u);
  // The steppe lies in the lee of the Andes, not on them.
  const double basin = AtacamaBasin(site, u);
  climate.elevation = ModelElevation(site) * (1 - 0.6 * steppe) * (1 - basin) + 2400 * basin;
  const double z = climate.elevation;
  const double inland = Smoothstep(0.05, 0.45, u);
  // The high plateau of the north, with its summer rains; the sunlit
  // plateau is warmer than the free air at its height (Parinacota, 4,392 m,
  // averages about 4 C).
  const double altiplano = Smoothstep(3000, 4000, z) * (1 - Smoothstep(24, 27, south));
  const double mean = ByLatitude(kSeaLevelTemperature, site.latitude) +
                      ByLatitude(kInlandWarming, site.latitude) * inland - 0.0055 * z + 4.5 * altiplano;
  const double range = std::min(17.0, (ByLatitude(kRangeBase, site.latitude) +
                                       ByLatitude(kRangeGrowth, site.latitude) * inland + 0.0012 * z) *
                                          (1 - 0.3 * fog) + 3.0 * steppe);
  const double season = ByLatitude(kSeasonCoast, site.latitude) + ByLatitude(kSeasonInland, site.latitude) * inland +
                        1.0 * steppe;
  const double humid = ByLatitude(kHumidityCoast, site.latitude) * (1 - inland) +
                       ByLatitude(kHumidityInland, site.latitude) * inland - 0.20 * steppe;
  const double windy = ByLatitude(kWindCoast, site.latitude) * (1 - inland) +
                       ByLatitude(kWindInland, site.latitude) * inland + 0.8 * altiplano + 2.8 * steppe;
  // Calm winters in the central valley and the south.
  const double calmWinter = 0.25 * Smoothstep(29, 33, south);
  for (int m = 0; m < 12; ++m) {
    const double summer = Summer(kMonthDay[m]);
    // Warmest in mid-January in the southern hemisphere.
    const double phase = std::cos(2 * kPi * (kMonthDay[m] - 20) / 365.0);
    climate.meanTemperature[m] = mean + season * phase;
    climate.dailyRange[m] = range * (1 + 0.12 * phase);
    double sun = ByLatitude(kSunWinter, site.latitude) +
                 (ByLatitude(kSunSummer, site.latitude) - ByLatitude(kSunWinter, site.latitude)) * summer;
    sun *= 1 - 0.12 * fog;
    // January and February bring the Altiplano's clouds and rain.
    const double wet = std::exp(-std::pow((kMonthDay[m] - 30) / 45.0, 2)) +
                       std::exp(-std::pow((kMonthDay[m] - 30 - 365) / 45.0, 2));
    sun -= 0.25 * altiplano * wet;
    sun += 0.20 * steppe;
    climate.sunshine[m] = std::clamp(sun, 0.1, 0.95);
    double rh = humid - ByLatitude(kHumiditySeason, site.latitude) * (2 * summer - 1) * inland;
    rh += altiplano * (0.04 + 0.26 * wet);
    climate.relativeHumidity[m] = std::clamp(rh, 0.15, 0.95);
    climate.wind[m] = windy * (1 + (0.25 * steppe + calmWinter) * (2 * summer - 1));
  }
  return climate;
}

double PenmanMonteith(const MonthWeather& w, double latitudeDegrees, int dayOfYear) {
  const double t = (w.tmax + w.tmin) / 2;
  const double ra = ExtraterrestrialRadiation(latitudeDegrees, dayOfYear);
  const double rs = (0.25 + 0.5 * w.sunshine) * ra;
  const double rso = (0.75 + 2e-5 * w.elevation) * ra;
  const double sigma = 4.903e-9;
  const double tk4 = (std::pow(w.tmax + 273.16, 4) + std::pow(w.tmin + 273.16, 4)) / 2;
  const double cloud = rso > 0 ? 1.35 * std::min(1.0, rs / rso) - 0.35 : 0;
  const double rnl = sigma * tk4 * (0.34 - 0.14 * std::sqrt(std::max(0.0, w.vapourPressure))) * cloud;
  const double rn = 0.77 * rs - rnl;
  const double pressure = 101.3 * std::pow((293 - 0.0065 * w.elevation) / 293, 5.26);
  const double gamma = 0.665e-3 * pressure;
  const double delta = 4098 * Saturation(t) / std::pow(t + 237.3, 2);
  const double es = (Saturation(w.tmax) + Saturation(w.tmin)) / 2;
  const double deficit = std::max(0.0, es - w.vapourPressure);
  const double et0 = (0.408 * delta * (rn - w.groundHeat) + gamma * 900 / (t + 273) * w.wind * deficit) /
                     (delta + gamma * (1 + 0.34 * w.wind));
  return std::max(0.0, et0);
}

std::array<double, 12> MonthlyEvapotranspiration(const Site& site) {
  const SiteClimate climate = ModelClimate(site);
  std::array<double, 12> mm{};
  for (int m = 0; m < 12; ++m) {
    const double t = climate.meanTemperature[m];
    MonthWeather w;
    w.tmax = t + climate.dailyRange[m] / 2;
    w.tmin = t - climate.dailyRange[m] / 2;
    w.vapourPressure = climate.relativeHumidity[m] * (Saturation(w.tmax) + Saturation(w.tmin)) / 2;
    w.wind = climate.wind[m];
    w.sunshine = climate.sunshine[m];
    w.elevation = climate.elevation;
    // FAO-56 equation 44: from the months before and after.
    w.groundHeat = 0.07 * (climate.meanTemperature[(m + 1) % 12] - climate.meanTemperature[(m + 11) % 12]);
    mm[m] = PenmanMonteith(w, site.latitude, kMonthDay[m]) * kMonthLength[m];
  }
  return mm;
}

double SeasonalContrast(const std::array<double, 12>& monthly) {
  double total = 0;
  for (double v : monthly) total += v;
  if (!(total > 0)) return 0;
  return (monthly[11] + monthly[0] + monthly[1] - monthly[5] - monthly[6] - monthly[7]) / total;
}

int ZoneOfContrast(double contrast) {
  const double width = (kSteepestContrast - kFlattestContrast) / 10;
  const double k = std::floor((contrast - kFlattestContrast) / width);
  if (!(k >= 0)) return 2;  // also NaN
  return k >= 9 ? 11 : int(k) + 2;
}

bool HasSummerRains(const std::array<double, 12>& monthly) {
  const double spring = monthly[10] + monthly[11], summer = monthly[0] + monthly[1];
  return spring > 0 && summer < (1 - kSummerRainDip) * spring;
}

int ZoneOfMonths(const std::array<double, 12>& monthly) {
  return HasSummerRains(monthly) ? 1 : ZoneOfContrast(SeasonalContrast(monthly));
}

}  // namespace atacor::sample
