// The FAO-56 crop-coefficient curve: Kc at the ends of every stage, stages of
// no days, seasons that run past the end of the year or fill it, and monthly
// means that follow the season start.
#include <gtest/gtest.h>

#include "viewer/crop/kccurve.h"

namespace atacor {
namespace {

Crop TableGrape() {
  Crop crop;
  crop.name = "vid de mesa";
  crop.kcIni = 0.30;
  crop.kcMid = 0.85;
  crop.kcEnd = 0.45;
  crop.stageDays = {20, 50, 75, 60};
  crop.seasonStart = {1, 9};
  crop.kcOutside = 0.15;
  return crop;
}

TEST(KcCurve, KcIsConstantRisesHoldsAndFallsAtTheEndsOfTheStages) {
  const Crop crop = TableGrape();
  struct Case {
    int day;
    double kc;
  };
  const Case cases[] = {
      {0, 0.15},                          // the day before the season
      {1, 0.30},  {20, 0.30},             // initial stage
      {21, 0.30 + 0.55 / 50},             // first day of development
      {45, 0.30 + 0.55 * 25 / 50},        // half way
      {70, 0.85},                         // last day of development reaches Kc mid
      {71, 0.85}, {145, 0.85},            // mid-season
      {146, 0.85 - 0.40 / 60},            // first day of the late season
      {175, 0.85 - 0.40 * 30 / 60},
      {205, 0.45},                        // last day of the season: Kc end
      {206, 0.15}, {365, 0.15}, {-3, 0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_NEAR(KcOnSeasonDay(crop, c.day), c.kc, 1e-12);
  }
}

TEST(KcCurve, StagesOfNoDaysAreLeftOut) {
  Crop crop = TableGrape();
  crop.stageDays = {10, 0, 5, 0};  // a jump to Kc mid, and the season ends at Kc mid
  EXPECT_DOUBLE_EQ(KcOnSeasonDay(crop, 10), 0.30);
  EXPECT_DOUBLE_EQ(KcOnSeasonDay(crop, 11), 0.85);
  EXPECT_DOUBLE_EQ(KcOnSeasonDay(crop, 15), 0.85);
  EXPECT_DOUBLE_EQ(KcOnSeasonDay(crop, 16), 0.15);
  crop.stageDays = {0, 4, 0, 0};  // a season of development only
  EXPECT_DOUBLE_EQ(KcOnSeasonDay(crop, 1), 0.30 + 0.55 / 4);
  EXPECT_DOUBLE_EQ(KcOnSeasonDay(crop, 4), 0.85);
}

TEST(KcCurve, ASeasonRunsOnPastTheEndOfTheYear) {
  const Crop crop = TableGrape();
  const auto daily = DailyKc(crop, {1, 9});
  EXPECT_DOUBLE_EQ(daily[242], 0.15);  // 31 August
  EXPECT_DOUBLE_EQ(daily[243], 0.30);  // 1 September, day 1
  // Season day 123 is 1 January, day 205 is 24 March: the late season goes on across the year's end.
  EXPECT_DOUBLE_EQ(daily[364], KcOnSeasonDay(crop, 122));
  EXPECT_DOUBLE_EQ(daily[0], KcOnSeasonDay(crop, 123));
  EXPECT_DOUBLE_EQ(daily[82], 0.45);   // 24 March
  EXPECT_DOUBLE_EQ(daily[83], 0.15);   // 25 March, dormant
}

TEST(KcCurve, AWholeYearSeasonLeavesNoDayOutside) {
  Crop crop = TableGrape();
  crop.stageDays = {60, 90, 120, 95};
  crop.kcOutside = 1.99;  // would show on any day outside the season
  for (DayMonth start : {DayMonth{1, 1}, DayMonth{1, 7}, DayMonth{31, 12}}) {
    for (double kc : DailyKc(crop, start)) EXPECT_LT(kc, 0.86);
  }
}

TEST(KcCurve, MonthlyMeansFollowTheSeasonStart) {
  Crop crop;
  crop.kcIni = 1.0;
  crop.kcOutside = 0.0;
  crop.stageDays = {184, 0, 0, 0};  // July to December exactly
  const auto fromJuly = MonthlyKc(crop, {1, 7});
  for (int m = 0; m < 6; ++m) EXPECT_DOUBLE_EQ(fromJuly[static_cast<size_t>(m)], 0.0);
  for (int m = 6; m < 12; ++m) EXPECT_DOUBLE_EQ(fromJuly[static_cast<size_t>(m)], 1.0);
  // From 1 January the same 184 days fill January to June (181 days) and 3 days of July.
  const auto fromJanuary = MonthlyKc(crop, {1, 1});
  for (int m = 0; m < 6; ++m) EXPECT_DOUBLE_EQ(fromJanuary[static_cast<size_t>(m)], 1.0);
  EXPECT_DOUBLE_EQ(fromJanuary[6], 3.0 / 31);
  EXPECT_DOUBLE_EQ(fromJanuary[7], 0.0);
  // Half way through a month: 16 of September's 30 days.
  const auto fromMidSeptember = MonthlyKc(crop, {15, 9});
  EXPECT_DOUBLE_EQ(fromMidSeptember[8], 16.0 / 30);
}

TEST(KcCurve, MonthLengthsMakeAYearOf365Days) {
  int days = 0;
  for (int m = 0; m < 12; ++m) days += DaysInMonth(m);
  EXPECT_EQ(days, kDaysInYear);
  EXPECT_EQ(DaysInMonth(1), 28);
  EXPECT_EQ(DaysInMonth(12), 0);
  EXPECT_EQ(DaysInMonth(-1), 0);
}

}  // namespace
}  // namespace atacor
