// Crop evapotranspiration and gross demand month by month, checked against a
// hand-worked example.
#include <gtest/gtest.h>

#include <array>

#include "viewer/crop/cropwater.h"

namespace atacor {
namespace {

// Table grapes at Vicuña (UTM 335019 6676436, comuna Vicuña, zone VII of the
// sample data), watered by drip. The monthly reference ETp of the point as
// `atacor-cli batch` writes it, mm, January first:
constexpr std::array<double, 12> kVicunaEtp = {192.0, 152.8, 131.9, 87.5, 58.8, 44.4,
                                               44.4,  56.2,  79.7,  118.8, 154.1, 185.5};

// Worked by hand from the FAO-56 rules, not from the code:
//
// Vid de mesa: Kc ini 0.30, Kc mid 0.85, Kc end 0.45; stages 20, 50, 75, 60
// days (205 in all) from 1 September; 0.15 outside the season. Season day i
// (1 September is i = 1) falls in:
//   initial      i 1..20     1-20 Sep        Kc 0.30
//   development  i 21..70    21 Sep-9 Nov    Kc 0.30 + (i-20)/50 x 0.55 = 0.30 + 0.011 k, k = i-20
//   mid-season   i 71..145   10 Nov-23 Jan   Kc 0.85
//   late season  i 146..205  24 Jan-24 Mar   Kc 0.85 - (i-145)/60 x 0.40, j = i-145
//   dormant                  25 Mar-31 Aug   Kc 0.15
// Monthly mean Kc (sum of the daily Kc / days of the month):
//   Sep: 20 x 0.30 + (10 x 0.30 + 0.011 x (1+...+10 = 55)) = 6.0 + 3.605 = 9.605 / 30 = 0.32017
//   Oct: 31 x 0.30 + 0.011 x (11+...+41 = 806) = 9.3 + 8.866 = 18.166 / 31 = 0.58600
//   Nov: 9 x 0.30 + 0.011 x (42+...+50 = 414) + 21 x 0.85 = 2.7 + 4.554 + 17.85 = 25.104 / 30 = 0.83680
//   Dec: 0.85
//   Jan: 23 x 0.85 + (8 x 0.85 - 0.4/60 x (1+...+8 = 36)) = 19.55 + 6.56 = 26.11 / 31 = 0.84226
//   Feb: 28 x 0.85 - 0.4/60 x (9+...+36 = 630) = 23.8 - 4.2 = 19.6 / 28 = 0.70000
//   Mar: 24 x 0.85 - 0.4/60 x (37+...+60 = 1164) + 7 x 0.15 = 20.4 - 7.76 + 1.05 = 13.69 / 31 = 0.44161
//   Apr to Aug: 0.15
// ETc = Kc x ETp, mm:
//   Jan 0.84226 x 192.0 = 161.7   Feb 0.7 x 152.8 = 107.0      Mar 0.44161 x 131.9 = 58.2
//   Apr 0.15 x 87.5 = 13.1        May 0.15 x 58.8 = 8.8        Jun 0.15 x 44.4 = 6.7
//   Jul 6.7                       Aug 0.15 x 56.2 = 8.4        Sep 0.32017 x 79.7 = 25.5
//   Oct 0.586 x 118.8 = 69.6      Nov 0.8368 x 154.1 = 129.0   Dec 0.85 x 185.5 = 157.7
//   year: 752.4 mm = 7523.8 m3/ha (1 mm over a hectare is 10 m3)
// Gross with drip (efficiency 0.90) = ETc x 10 / 0.90, m3/ha:
//   Jan 1617.1 / 0.9 = 1796.8; Dec 1576.8 / 0.9 = 1751.9; Jun 66.6 / 0.9 = 74.0;
//   year 7523.8 / 0.9 = 8359.7
TEST(CropWater, TableGrapesAtVicunaWithDripAsWorkedByHand) {
  Crop grape;
  grape.kcIni = 0.30;
  grape.kcMid = 0.85;
  grape.kcEnd = 0.45;
  grape.stageDays = {20, 50, 75, 60};
  grape.kcOutside = 0.15;
  const CropWater water = ComputeCropWater(FactorsOf(grape, {1, 9}, 0.90), kVicunaEtp);

  const std::array<double, 12> kc = {0.84226, 0.70000, 0.44161, 0.15, 0.15, 0.15,
                                     0.15,    0.15,    0.32017, 0.58600, 0.83680, 0.85};
  const std::array<double, 12> etc = {161.7, 107.0, 58.2, 13.1, 8.8, 6.7, 6.7, 8.4, 25.5, 69.6, 129.0, 157.7};
  for (size_t m = 0; m < 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_NEAR(water.kc[m], kc[m], 0.000005);
    EXPECT_NEAR(water.etcMm[m], etc[m], 0.05);
    EXPECT_NEAR(water.etcM3ha[m], etc[m] * 10, 0.5);
  }
  EXPECT_NEAR(water.grossM3ha[0], 1796.8, 0.05);
  EXPECT_NEAR(water.grossM3ha[11], 1751.9, 0.05);
  EXPECT_NEAR(water.grossM3ha[5], 74.0, 0.05);
  EXPECT_NEAR(water.etcMmTotal, 752.4, 0.05);
  EXPECT_NEAR(water.etcM3haTotal, 7523.8, 0.05);
  EXPECT_NEAR(water.grossM3haTotal, 8359.7, 0.05);
}

TEST(CropWater, TotalsAreTheSumsOfTheMonthsAndGrossFollowsTheEfficiency) {
  Crop maize;
  maize.kcIni = 0.30;
  maize.kcMid = 1.20;
  maize.kcEnd = 0.35;
  maize.stageDays = {30, 40, 50, 30};
  const std::array<double, 12> etp = {200, 160, 130, 80, 50, 35, 35, 50, 80, 120, 160, 190};
  for (double efficiency : {1.0, 0.90, 0.45, 0.30}) {
    SCOPED_TRACE(efficiency);
    const CropWater water = ComputeCropWater(FactorsOf(maize, {15, 10}, efficiency), etp);
    double mm = 0, gross = 0;
    for (size_t m = 0; m < 12; ++m) {
      mm += water.etcMm[m];
      gross += water.grossM3ha[m];
      EXPECT_DOUBLE_EQ(water.grossM3ha[m], water.etcMm[m] * 10 / efficiency);
    }
    EXPECT_DOUBLE_EQ(water.etcMmTotal, mm);
    EXPECT_DOUBLE_EQ(water.grossM3haTotal, gross);
    // An annual sown on 15 October (150 days, to 13 March) needs nothing from April to September.
    for (size_t m = 3; m < 9; ++m) EXPECT_EQ(water.etcMm[m], 0.0);
    EXPECT_GT(water.etcMm[0], 0.0);
  }
}

TEST(CropWater, AChoiceGivesTheFiguresOfItsCropStartAndMethod) {
  Crop crop;
  crop.kcIni = crop.kcMid = crop.kcEnd = 1.0;
  crop.stageDays = {31, 0, 0, 0};
  IrrigationMethod method;
  method.efficiency = 0.5;
  const std::array<double, 12> etp = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
  CropChoice choice;
  choice.crop = &crop;
  choice.start = {1, 3};  // March only
  choice.method = &method;
  const CropWater water = ComputeCropWater(FactorsOf(choice), etp);
  EXPECT_DOUBLE_EQ(water.etcMm[2], 100.0);
  EXPECT_DOUBLE_EQ(water.grossM3ha[2], 2000.0);
  EXPECT_DOUBLE_EQ(water.etcMmTotal, 100.0);
  // An unresolved choice gives no figures.
  EXPECT_EQ(ComputeCropWater(FactorsOf(CropChoice{}), etp).etcMmTotal, 0.0);
}

}  // namespace
}  // namespace atacor
