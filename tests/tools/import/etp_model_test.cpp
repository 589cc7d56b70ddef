// The sample data's evapotranspiration model: FAO-56 radiation and
// Penman-Monteith against the published worked examples, the country's known
// gradient and seasons, and the zone classes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>

#include "data/generator/etp_model.h"
#include "data/generator/etp_stations.h"
#include "tests/fixtures/temp_directory.h"

namespace atacor::sample {
namespace {

double Annual(double latitude, double inland) {
  const auto months = MonthlyEvapotranspiration({latitude, inland});
  return std::accumulate(months.begin(), months.end(), 0.0);
}

TEST(EtpModel, RadiationMatchesTheFao56Example) {
  // FAO-56 example 8: 20 S on 3 September (day 246) gives 32.2 MJ m-2 d-1.
  EXPECT_NEAR(ExtraterrestrialRadiation(-20, 246), 32.2, 0.05);
  // Southern summer brings more radiation than winter, the more so far south.
  EXPECT_GT(ExtraterrestrialRadiation(-53, 355), 3 * ExtraterrestrialRadiation(-53, 172));
}

TEST(EtpModel, PenmanMonteithMatchesTheFao56MonthlyExample) {
  // FAO-56 example 17: Bangkok (13 44' N, 2 m), April: Tmax 34.8, Tmin 25.6,
  // ea 2.85 kPa, u2 2 m/s, n 8.5 h of N 12.31 h, G 0.14: ET0 5.72 mm/day.
  MonthWeather april;
  april.tmax = 34.8, april.tmin = 25.6, april.vapourPressure = 2.85, april.wind = 2;
  april.sunshine = 8.5 / 12.31, april.elevation = 2, april.groundHeat = 0.14;
  EXPECT_NEAR(PenmanMonteith(april, 13.73, 105), 5.72, 0.06);
  // Wind over dry air adds; cloud and humid air take away.
  MonthWeather windy = april, cloudy = april, humid = april;
  windy.wind = 5, cloudy.sunshine = 0.2, humid.vapourPressure = 4.0;
  EXPECT_GT(PenmanMonteith(windy, 13.73, 105), PenmanMonteith(april, 13.73, 105) + 0.5);
  EXPECT_LT(PenmanMonteith(cloudy, 13.73, 105), PenmanMonteith(april, 13.73, 105) - 1);
  EXPECT_LT(PenmanMonteith(humid, 13.73, 105), PenmanMonteith(april, 13.73, 105) - 0.5);
}

TEST(EtpModel, GivesTheKnownGradientAcrossChile) {
  const double atacama = Annual(-22.5, 0.45), altiplano = Annual(-18.3, 0.9);
  const double centralValley = Annual(-33.5, 0.5), magallanes = Annual(-53.1, 0.3);
  // The desert's interior is the most evaporative; the cold, cloudier
  // Altiplano is moderate.
  EXPECT_GT(atacama, 1500);
  EXPECT_GT(atacama, altiplano + 300);
  EXPECT_GT(altiplano, 800);
  EXPECT_LT(altiplano, 1500);
  EXPECT_GE(centralValley, 1000);
  EXPECT_LE(centralValley, 1300);
  EXPECT_LT(magallanes, 800);
  // Inland is more evaporative than the foggy coast at the same latitude.
  EXPECT_GT(Annual(-27.4, 0.4), Annual(-27.4, 0.02));
  // The dry, windy steppe east of the Andes in Aysen beats the wet west.
  EXPECT_GT(Annual(-45.8, 0.9), Annual(-45.6, 0.2) + 200);
  // Summer dominates: January well above July in the south, and the
  // central valley's June is a small part of its year.
  const auto south = MonthlyEvapotranspiration({-45, 0.4});
  EXPECT_GT(south[0], 4 * south[6]);
  const auto central = MonthlyEvapotranspiration({-33.5, 0.5});
  EXPECT_LT(central[5] / centralValley, 0.025);
}

TEST(EtpModel, ZonesAreTheSummerRainsAndClassesOfTheSeasonalContrast) {
  // A flat year has no contrast; a year of summer only has all of it.
  std::array<double, 12> flat, summer{}, negative{};
  flat.fill(10);
  summer[0] = summer[1] = summer[11] = 30;
  negative.fill(-1);
  EXPECT_DOUBLE_EQ(SeasonalContrast(flat), 0);
  EXPECT_DOUBLE_EQ(SeasonalContrast(summer), 1);
  EXPECT_DOUBLE_EQ(SeasonalContrast(negative), 0);
  const double width = (kSteepestContrast - kFlattestContrast) / 10;
  const struct {
    double contrast;
    int zone;
  } cases[] = {{-1, 2},
               {0, 2},
               {kFlattestContrast + 0.5 * width, 2},
               {kFlattestContrast + 1.5 * width, 3},
               {kFlattestContrast + 9.5 * width, 11},
               {kSteepestContrast + 0.2, 11},
               {std::nan(""), 2}};
  for (const auto& c : cases) EXPECT_EQ(ZoneOfContrast(c.contrast), c.zone) << c.contrast;
  // January and February clouded below November and December: the summer
  // rains, whatever the contrast; about equal: the contrast decides.
  std::array<double, 12> rains = flat, even = flat;
  rains[0] = rains[1] = 9, rains[10] = rains[11] = 11;
  even[0] = even[1] = 10.5, even[10] = even[11] = 11;
  EXPECT_TRUE(HasSummerRains(rains));
  EXPECT_EQ(ZoneOfMonths(rains), 1);
  EXPECT_FALSE(HasSummerRains(even));
  EXPECT_EQ(ZoneOfMonths(even), ZoneOfContrast(SeasonalContrast(even)));
  EXPECT_FALSE(HasSummerRains(negative));
  // The Altiplano has them; the coast below it and the desert do not, and
  // the north's flat year and the south's steep one lie far apart.
  EXPECT_EQ(ZoneOfMonths(MonthlyEvapotranspiration({-18.3, 0.9})), 1);
  EXPECT_EQ(ZoneOfMonths(MonthlyEvapotranspiration({-18.5, 0.03})), 2);
  EXPECT_GT(ZoneOfMonths(MonthlyEvapotranspiration({-22.5, 0.56})), 1);
  EXPECT_LT(ZoneOfMonths(MonthlyEvapotranspiration({-20, 0.05})),
            ZoneOfMonths(MonthlyEvapotranspiration({-41, 0.3})) - 4);
}

TEST(EtpStations, ReadsTheStationTableAndNamesALineThatIsNoStation) {
  fixtures::TempDirectory dir;
  const std::string path = dir.File("stations.csv");
  const auto write = [&](const char* text) { std::ofstream(path, std::ios::binary) << text; };
  write("# place;station;code;latitude;longitude;height_m;annual_mm;peak;method\n"
        "Calama;Aeródromo El Loa Calama;22;-22.500;-68.917;2270;1701.1;12;I\n\n"
        "Arica;Aeropuerto Chacalluta Arica;3;-18.350;-70.333;56;1330.7;1;I\n");
  std::string error;
  const auto stations = ReadPublishedStations(path, error);
  ASSERT_TRUE(stations) << error;
  ASSERT_EQ(stations->size(), 2u);
  EXPECT_EQ((*stations)[0].place, "Calama");
  EXPECT_DOUBLE_EQ((*stations)[0].longitude, -68.917);
  EXPECT_DOUBLE_EQ((*stations)[0].annual, 1701.1);
  EXPECT_EQ((*stations)[0].peakMonth, 11);
  EXPECT_EQ((*stations)[1].peakMonth, 0);
  for (const char* bad : {"Arica;x;3;-18.35;-70.33;56;1330.7;1\n",          // a field short
                          "Arica;x;3;-18.35;-70.33;56;1330.7 mm;1;I\n",     // not a number
                          "Arica;x;3;-18.35;-70.33;56;1330.7;13;I\n",       // no such month
                          "Arica;x;3;-18.35;-70.33;56;-5;1;I\n"}) {         // no evaporation
    write(bad);
    error.clear();
    EXPECT_FALSE(ReadPublishedStations(path, error)) << bad;
    EXPECT_NE(error.find("Arica;x"), std::string::npos) << error;
  }
  error.clear();
  EXPECT_FALSE(ReadPublishedStations(dir.File("missing.csv"), error));
  EXPECT_NE(error.find("missing.csv"), std::string::npos) << error;
}

}  // namespace
}  // namespace atacor::sample
