// The grid projection against PROJ point by point: under a quarter of a
// pixel on the picture and as far again around it (where the lines that
// cross the picture have their vertices), and beyond, out to the whole map,
// an error small beside the distance; the ground under pixels likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "viewer/drawing/graphtools.h"
#include "viewer/wms/gridprojection.h"
#include "viewer/wms/projection.h"
#include "viewer/wms/tiles.h"

namespace atacor::wms {
namespace {

// The whole country's map: its origin and extent (map coordinates).
constexpr double kOriginX = -35916.8203125, kOriginY = 3764733;
const WorldRect kMapExtent{0, 0, 771926.625, 4330336.5};

struct Case {
  const char* what;
  MapView view;
};

std::vector<Case> Views() {
  std::vector<Case> cases;
  // Tiles over Santiago from the whole country down to a street.
  for (int z : {4, 7, 10, 13, 16, 18}) {
    const double n = std::pow(2.0, z);
    const int x = static_cast<int>((-70.65 + 180) / 360 * n);
    const double lat = -33.45 * M_PI / 180;
    const int y = static_cast<int>((1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / M_PI) / 2 * n);
    cases.push_back({"a tile", {CrsId::kWebMercator, TileBounds(z, x, y), 256, 256}});
  }
  cases.push_back({"the country in degrees", {CrsId::kCrs84, {-77.6, -56.3, -65.2, -17.2}, 400, 1300}});
  cases.push_back({"a large picture", {CrsId::kWgs84, {-72, -34.5, -69.5, -32.5}, 2000, 1600}});
  cases.push_back({"the south in Mercator", {CrsId::kWebMercator, {-8.2e6, -7.5e6, -7.6e6, -6.9e6}, 900, 900}});
  return cases;
}

// The map-coordinate envelope of what a view shows of the map.
WorldRect Ground(const MapView& view) {
  const std::optional<CrsRect> utm = CrsRectToUtm(view.crs, view.bbox);
  EXPECT_TRUE(utm);
  return {utm->minX - kOriginX, utm->minY - kOriginY, utm->maxX - kOriginX, utm->maxY - kOriginY};
}

TEST(GridProjection, OnAndAroundThePictureTheInterpolationIsWithinAQuarterPixelOfProj) {
  std::mt19937 rng(11);
  for (const Case& c : Views()) {
    SCOPED_TRACE(c.what + std::string(" ") + std::to_string(c.view.width));
    const WorldRect ground = Ground(c.view);
    const GridProjection projection(c.view, kOriginX, kOriginY, ground, kMapExtent);
    // Around the ground, as far as the map's vertices go.
    WorldRect around = ground.Grown(std::max(ground.Width(), ground.Height()));
    around = {std::max(around.xMin, kMapExtent.xMin), std::max(around.yMin, kMapExtent.yMin),
              std::min(around.xMax, kMapExtent.xMax), std::min(around.yMax, kMapExtent.yMax)};
    std::uniform_real_distribution<double> x(around.xMin, around.xMax), y(around.yMin, around.yMax);
    double worst = 0;
    for (int k = 0; k < 2000; ++k) {
      const Vertex v{static_cast<float>(x(rng)), static_cast<float>(y(rng))};
      double uv[2], u = 0, w = 0;
      projection.Project(&v, 1, uv);
      ASSERT_TRUE(projection.Exact(v.x, v.y, u, w));
      worst = std::max({worst, std::fabs(uv[0] - u), std::fabs(uv[1] - w)});
    }
    EXPECT_LT(worst, 0.25);
    EXPECT_LT(projection.NodeCount(), 70000u);
  }
}

TEST(GridProjection, OutToTheWholeMapTheErrorIsSmallBesideTheDistance) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> x(kMapExtent.xMin, kMapExtent.xMax), y(kMapExtent.yMin, kMapExtent.yMax);
  for (const Case& c : Views()) {
    SCOPED_TRACE(c.what);
    const GridProjection projection(c.view, kOriginX, kOriginY, Ground(c.view), kMapExtent);
    const double cu = c.view.width / 2.0, cv = c.view.height / 2.0;
    for (int k = 0; k < 2000; ++k) {
      const Vertex v{static_cast<float>(x(rng)), static_cast<float>(y(rng))};
      double uv[2], u = 0, w = 0;
      projection.Project(&v, 1, uv);
      ASSERT_TRUE(projection.Exact(v.x, v.y, u, w));
      const double distance = std::max(std::hypot(u - cu, w - cv), 1.0);
      EXPECT_LT(std::hypot(uv[0] - u, uv[1] - w), 0.25 + 0.02 * distance) << v.x << " " << v.y;
    }
  }
}

TEST(PixelGround, PixelCentresShowTheGroundProjSays) {
  for (const Case& c : Views()) {
    SCOPED_TRACE(c.what);
    const PixelGround ground(c.view);
    const ViewTransform transform(c.view);
    double worst = 0;
    for (int j = 0; j < c.view.height; j += 37)
      for (int i = 0; i < c.view.width; i += 41) {
        double X = 0, Y = 0;
        ASSERT_TRUE(ground.At(i, j, X, Y));
        double xy[2] = {X, Y};
        ASSERT_TRUE(UtmToCrs(c.view.crs, xy, 1));
        worst = std::max({worst, std::fabs(transform.U(xy[0]) - (i + 0.5)),
                          std::fabs(transform.V(xy[1]) - (c.view.height - j - 0.5))});
      }
    EXPECT_LT(worst, 0.25);
  }
  // In the data's own CRS the ground is the BBOX's, linearly.
  const MapView utm{CrsId::kUtm19South, {1000, 2000, 1100, 2200}, 100, 200};
  double X = 0, Y = 0;
  ASSERT_TRUE(PixelGround(utm).At(0, 0, X, Y));
  EXPECT_DOUBLE_EQ(X, 1000.5);
  EXPECT_DOUBLE_EQ(Y, 2199.5);
}

}  // namespace
}  // namespace atacor::wms
