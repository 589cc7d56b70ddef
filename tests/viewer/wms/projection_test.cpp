// The written-out PROJ pipelines against PROJ's own EPSG definitions, both
// ways, and points the CRSs cannot hold.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <vector>

#include "viewer/wms/projection.h"

namespace atacor::wms {
namespace {

// Points across the data: Arica, Santiago, Puerto Montt, Punta Arenas and the map's corners.
const std::vector<std::pair<double, double>> kUtmPoints = {
    {361000, 7957000}, {346816, 6296840}, {671000, 5410000}, {370000, 4109000}, {-35916, 3764733}, {736009, 8095069}};

TEST(Projection, PipelinesAgreeWithTheEpsgDefinitions) {
  PJ_CONTEXT* context = proj_context_create();
  proj_log_level(context, PJ_LOG_NONE);
  const struct {
    CrsId crs;
    const char* code;
    double tolerance;  // in the CRS's units
  } cases[] = {{CrsId::kWgs84, "EPSG:4326", 1e-9}, {CrsId::kCrs84, "EPSG:4326", 1e-9}, {CrsId::kWebMercator, "EPSG:3857", 1e-3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CrsCode(c.crs));
    PJ* raw = proj_create_crs_to_crs(context, "EPSG:32719", c.code, nullptr);
    if (!raw) GTEST_SKIP() << "PROJ's database is not installed";
    // Longitude first, as the pipelines give x east.
    PJ* reference = proj_normalize_for_visualization(context, raw);
    proj_destroy(raw);
    ASSERT_NE(reference, nullptr);
    for (const auto& [X, Y] : kUtmPoints) {
      double xy[2] = {X, Y};
      ASSERT_TRUE(UtmToCrs(c.crs, xy, 1));
      const PJ_COORD expected = proj_trans(reference, PJ_FWD, proj_coord(X, Y, 0, 0));
      EXPECT_NEAR(xy[0], expected.xy.x, c.tolerance) << X << " " << Y;
      EXPECT_NEAR(xy[1], expected.xy.y, c.tolerance) << X << " " << Y;
      ASSERT_TRUE(CrsToUtm(c.crs, xy, 1));
      EXPECT_NEAR(xy[0], X, 1e-6);
      EXPECT_NEAR(xy[1], Y, 1e-6);
    }
    proj_destroy(reference);
  }
  proj_context_destroy(context);
}

TEST(Projection, PointsOutsideACrsBecomeNotANumber) {
  double xy[6] = {346816, 6296840, 5e7, 6296840, 346816, NAN};
  EXPECT_FALSE(UtmToCrs(CrsId::kWebMercator, xy, 3));
  EXPECT_TRUE(std::isfinite(xy[0]) && std::isfinite(xy[1]));
  EXPECT_TRUE(std::isnan(xy[2]) && std::isnan(xy[3]));
  EXPECT_TRUE(std::isnan(xy[4]) && std::isnan(xy[5]));
  double degrees[2] = {-70.6, 95};  // beyond the pole
  EXPECT_FALSE(CrsToUtm(CrsId::kCrs84, degrees, 1));
  EXPECT_FALSE(CrsRectToUtm(CrsId::kCrs84, {100, 80, 200, 95}));
}

TEST(Projection, RectangleEnvelopesHoldTheirWholeOutline) {
  // Santiago's surroundings: the envelope in degrees holds every corner and
  // the bulge of the edges, and comes back around the rectangle.
  const CrsRect utm{300000, 6250000, 400000, 6350000};
  const std::optional<CrsRect> degrees = UtmRectToCrs(CrsId::kCrs84, utm);
  ASSERT_TRUE(degrees);
  for (const auto& [X, Y] : std::vector<std::pair<double, double>>{{300000, 6250000}, {400000, 6350000}, {350000, 6250000}}) {
    double xy[2] = {X, Y};
    ASSERT_TRUE(UtmToCrs(CrsId::kCrs84, xy, 1));
    EXPECT_GE(xy[0], degrees->minX);
    EXPECT_LE(xy[0], degrees->maxX);
    EXPECT_GE(xy[1], degrees->minY);
    EXPECT_LE(xy[1], degrees->maxY);
  }
  const std::optional<CrsRect> back = CrsRectToUtm(CrsId::kCrs84, *degrees);
  ASSERT_TRUE(back);
  EXPECT_LE(back->minX, utm.minX);
  EXPECT_GE(back->maxX, utm.maxX);
  EXPECT_LE(back->minY, utm.minY);
  EXPECT_GE(back->maxY, utm.maxY);
}

}  // namespace
}  // namespace atacor::wms
