// The offered CRSs: their codes, the axis order of EPSG:4326, and where each
// is defined.
#include <gtest/gtest.h>

#include "viewer/wms/crs.h"

namespace atacor::wms {
namespace {

TEST(Crs, CodesAreFoundWhateverTheAuthoritysCaseAndAreWrittenAsTheStandardDoes) {
  const struct {
    const char* code;
    std::optional<CrsId> crs;
  } cases[] = {
      {"EPSG:32719", CrsId::kUtm19South}, {"epsg:4326", CrsId::kWgs84}, {"CRS:84", CrsId::kCrs84},
      {"crs:84", CrsId::kCrs84},          {"EPSG:3857", CrsId::kWebMercator}, {"EPSG:900913", std::nullopt},
      {"EPSG:32719 ", std::nullopt},      {"", std::nullopt},                 {"EPSG:4326x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindCrs(c.code), c.crs) << c.code;
  for (const CrsId crs : kOfferedCrs) EXPECT_EQ(FindCrs(CrsCode(crs)), crs);
}

TEST(Crs, OnlyEpsgFourThreeTwoSixPutsTheLatitudeFirst) {
  const std::array<double, 4> values = {1, 2, 3, 4};
  for (const CrsId crs : kOfferedCrs) {
    const CrsRect rect = FromAxisOrder(crs, values);
    if (crs == CrsId::kWgs84)
      EXPECT_EQ(rect, (CrsRect{2, 1, 4, 3}));
    else
      EXPECT_EQ(rect, (CrsRect{1, 2, 3, 4}));
    EXPECT_EQ(ToAxisOrder(crs, rect), values);
  }
}

TEST(Crs, IntersectionsAndValidAreas) {
  EXPECT_EQ(Intersection({0, 0, 10, 10}, {5, -5, 15, 5}), (CrsRect{5, 0, 10, 5}));
  EXPECT_TRUE(Intersection({0, 0, 1, 1}, {2, 2, 3, 3}).Empty());
  EXPECT_EQ(ValidArea(CrsId::kWgs84), (CrsRect{-180, -90, 180, 90}));
  EXPECT_NEAR(ValidArea(CrsId::kWebMercator).maxX, 20037508.34, 0.01);
}

}  // namespace
}  // namespace atacor::wms
