// The sample data's evapotranspiration model: FAO-56 radiation against the
// published worked example, the country's known gradient, and zone classes.
#include <gtest/gtest.h>

#include <numeric>

#include "data/generator/etp_model.h"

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

TEST(EtpModel, GivesTheKnownGradientAcrossChile) {
  const double atacama = Annual(-22.5, 0.6), altiplano = Annual(-18.3, 0.9);
  const double centralValley = Annual(-33.5, 0.5), aysen = Annual(-45.6, 0.5), magallanes = Annual(-53.1, 0.3);
  EXPECT_GT(atacama, 1500);
  EXPECT_GT(altiplano, centralValley);
  EXPECT_GE(centralValley, 1000);
  EXPECT_LE(centralValley, 1300);
  EXPECT_LT(aysen, 800);
  EXPECT_LT(magallanes, aysen);
  // Inland is more evaporative than the foggy coast at the same latitude.
  EXPECT_GT(Annual(-27.4, 0.4), Annual(-27.4, 0.02));
  // Summer dominates: January well above July in the south.
  const auto south = MonthlyEvapotranspiration({-45, 0.4});
  EXPECT_GT(south[0], 4 * south[6]);
}

TEST(EtpModel, ZonesAreClassesOfTheAnnualValue) {
  const struct {
    double mm;
    int zone;
  } cases[] = {{2500, 1}, {1600, 1}, {1599.9, 2}, {1200, 4}, {1199, 5}, {600, 10}, {599, 11}, {0, 11}};
  for (const auto& c : cases) EXPECT_EQ(ZoneOfAnnual(c.mm), c.zone) << c.mm;
  for (int z = 1; z <= 10; ++z) EXPECT_EQ(ZoneOfAnnual(ZoneLowerBound(z)), z);
}

}  // namespace
}  // namespace atacor::sample
