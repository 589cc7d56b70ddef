// The geometry steps that skip OGR's conversions must agree with GEOS as OGR
// calls it: a ring the simple-ring test passes is one GEOS finds valid (on
// rings made to fool it: bow ties, touching vertices, spikes, edges running
// back over each other, repeated points, slivers at the limit of double
// precision, and many random ones), plain fields do pass it, and the point on
// the surface is OGR's point, to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <ogr_api.h>
#include <ogr_geometry.h>

#include "tools/fields/field_geometry.h"

namespace atacor::fields {
namespace {

std::unique_ptr<OGRGeometry> ToOgr(const Shape& shape, bool multi) {
  auto polygonOf = [](const Polygon& p) {
    auto polygon = std::make_unique<OGRPolygon>();
    for (const Ring& r : p.rings) {
      OGRLinearRing ring;
      for (const XY& v : r) ring.addPoint(v.x, v.y);
      polygon->addRing(&ring);
    }
    return polygon;
  };
  if (!multi) return polygonOf(shape.at(0));
  auto collection = std::make_unique<OGRMultiPolygon>();
  for (const Polygon& p : shape) collection->addGeometryDirectly(polygonOf(p).release());
  return collection;
}

bool GeosValid(const Shape& shape) { return ToOgr(shape, false)->IsValid(); }

Shape One(Ring ring) { return {{{std::move(ring)}}}; }

Ring Closed(std::vector<XY> points) {
  points.push_back(points.front());
  return points;
}

TEST(FieldGeometry, ARingTheSimpleTestPassesIsValidForGeos) {
  const double e = 1e-12;
  const struct {
    const char* what;
    Ring ring;
    bool simple;  // the test must pass it (true) or leave it to GEOS (false)
  } cases[] = {
      {"a square", Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
      {"a square clockwise", Closed({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), true},
      {"points along the sides", Closed({{0, 0}, {2, 0}, {5, 0}, {10, 0}, {10, 4}, {10, 10}, {0, 10}, {0, 3}}), true},
      {"a repeated point", Closed({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
      {"a concave L", Closed({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}), true},
      {"a bow tie", Closed({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), false},
      {"a vertex on an edge", Closed({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}), false},
      {"two vertices that meet", Closed({{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}), false},
      {"an edge back over another", Closed({{0, 0}, {10, 0}, {10, 2}, {7, 2}, {7, 0}, {3, 0}, {3, 5}, {0, 5}}), false},
      {"a spike back along an edge", Closed({{0, 0}, {10, 0}, {10, 10}, {10, 5}, {10, 20}, {0, 10}}), false},
      {"a spike out and back", Closed({{0, 0}, {10, 0}, {15, 0}, {10, 0}, {10, 10}, {0, 10}}), false},
      {"all in a line", Closed({{0, 0}, {5, 0}, {10, 0}}), false},
      {"two points", Closed({{0, 0}, {5, 5}}), false},
      {"a sliver, certain in doubles", Closed({{0, 0}, {1e6, 1e6}, {0, e}}), true},
      {"a vertex a hair from an edge", Closed({{0, 0}, {10, 0}, {10, 10}, {5, e}, {0, 10}}), true},
      {"a vertex that rounds onto the line", Closed({{1e6, 1e6}, {3e6, 3e6}, {2e6, 2e6 + 1e-10}}), false},
      {"a square whose products underflow", Closed({{0, 0}, {1e-160, 0}, {1e-160, 1e-160}, {0, 1e-160}}), false},
      {"not closed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
      {"not finite", Closed({{0, 0}, {10, 0}, {NAN, 10}, {0, 10}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool simple = CertainlySimpleRing(One(c.ring));
    EXPECT_EQ(simple, c.simple);
    if (simple) {
      EXPECT_TRUE(GeosValid(One(c.ring)));
    }
  }
  // Holes and several parts are GEOS's to decide.
  const Ring square = Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_FALSE(CertainlySimpleRing({{{square, Closed({{2, 2}, {4, 2}, {4, 4}}) }}}));
  EXPECT_FALSE(CertainlySimpleRing({{{square}}, {{square}}}));

  // Random rings in UTM-sized coordinates: star-shaped ones (simple) and
  // rings of random vertices, many crossing themselves, some with vertices
  // snapped onto each other.
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> unit(0, 1);
  int passed = 0, starPassed = 0, crossing = 0;
  for (int t = 0; t < 4000; ++t) {
    const int n = 3 + static_cast<int>(rng() % 40);
    const bool starShaped = t % 2 == 0;
    std::vector<XY> points;
    for (int k = 0; k < n; ++k) {
      const double angle = starShaped ? 6.283185307179586 * (k + 0.5 * unit(rng)) / n : 6.283185307179586 * unit(rng);
      const double radius = 100 + 900 * unit(rng);
      XY p{350000 + radius * std::cos(angle), 6300000 + radius * std::sin(angle)};
      if (!starShaped && k > 1 && rng() % 10 == 0) p = points[rng() % points.size()];  // onto an earlier vertex
      points.push_back(p);
    }
    const Shape shape = One(Closed(points));
    const bool valid = GeosValid(shape);
    crossing += !valid;
    if (!CertainlySimpleRing(shape)) continue;
    ++passed;
    starPassed += starShaped;
    ASSERT_TRUE(valid) << "ring " << t;
  }
  // The test is of use: the star-shaped rings pass it, and the set held
  // invalid ones.
  EXPECT_GT(starPassed, 1900);
  EXPECT_GT(crossing, 1000);
  EXPECT_GE(passed, starPassed);
}

TEST(FieldGeometry, ThePointOnTheSurfaceIsOgrs) {
  GEOSContextHandle_t context = GEOS_init_r();
  std::mt19937 rng(43);
  std::uniform_real_distribution<double> unit(0, 1);
  auto ring = [&](double cx, double cy, double r, int n) {
    std::vector<XY> points;
    for (int k = 0; k < n; ++k) {
      const double angle = 6.283185307179586 * k / n, radius = r * (0.5 + 0.5 * unit(rng));
      points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return Closed(points);
  };
  int compared = 0;
  for (int t = 0; t < 300; ++t) {
    const double cx = 300000 + 1e5 * unit(rng), cy = 6200000 + 1e5 * unit(rng);
    Shape shape;
    const bool multi = t % 3 == 0;
    shape.push_back({{ring(cx, cy, 400, 5 + t % 30)}});
    if (t % 4 == 1) shape[0].rings.push_back(ring(cx, cy, 60, 6));  // a hole inside it
    if (multi) shape.push_back({{ring(cx + 2000, cy, 300, 8)}});
    const std::optional<XY> ours = PointOnSurface(context, shape, multi);
    ASSERT_TRUE(ours.has_value()) << t;
    std::unique_ptr<OGRGeometry> geometry = ToOgr(shape, multi);
    OGRGeometryH point = OGR_G_PointOnSurface(OGRGeometry::ToHandle(geometry.get()));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(ours->x, OGR_G_GetX(point, 0)) << t;
    EXPECT_EQ(ours->y, OGR_G_GetY(point, 0)) << t;
    OGR_G_DestroyGeometry(point);
    ++compared;
  }
  EXPECT_EQ(compared, 300);
  // Rings GEOS cannot take: none.
  EXPECT_FALSE(PointOnSurface(context, One({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), false));
  EXPECT_FALSE(PointOnSurface(context, One(Closed({{0, 0}, {10, 0}})), false));
  EXPECT_FALSE(PointOnSurface(context, {}, true));
  GEOS_finish_r(context);
}

}  // namespace
}  // namespace atacor::fields
