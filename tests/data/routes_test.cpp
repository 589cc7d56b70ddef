// The route list the sample data generator reads, and the check that keeps
// its roads off the water, on a small fixture: an island of one degree with
// a lake and a narrow inlet.
#include <gtest/gtest.h>

#include <ogr_geometry.h>

#include <memory>
#include <string>
#include <vector>

#include "data/generator/routes.h"

namespace atacor::sample {
namespace {

std::unique_ptr<OGRGeometry> Wkt(const char* wkt) {
  OGRGeometry* g = nullptr;
  EXPECT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &g), OGRERR_NONE) << wkt;
  return std::unique_ptr<OGRGeometry>(g);
}

TEST(Routes, ParsesNamedPointsWaypointsAndFerryLegs) {
  std::vector<Route> routes;
  std::string error;
  ASSERT_TRUE(ParseRoutes("# comment\n\nRUTA 7|Puerto Montt -72.94 -41.47; -72.8 -41.5 ;~Caleta Puelche -72.65 -41.74\r\n"
                          "RUTA 9|A -70 -53;B -71 -52\n",
                          routes, error))
      << error;
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0].name, "RUTA 7");
  ASSERT_EQ(routes[0].points.size(), 3u);
  EXPECT_EQ(routes[0].points[0].name, "Puerto Montt");
  EXPECT_DOUBLE_EQ(routes[0].points[0].lon, -72.94);
  EXPECT_DOUBLE_EQ(routes[0].points[0].lat, -41.47);
  EXPECT_FALSE(routes[0].points[0].ferry);
  EXPECT_EQ(routes[0].points[1].name, "");
  EXPECT_EQ(routes[0].points[2].name, "Caleta Puelche");
  EXPECT_TRUE(routes[0].points[2].ferry);
}

TEST(Routes, RejectsMalformedLinesWithTheirNumber) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"RUTA 1 -70 -20;-70 -21", "line 1: expected NAME|points"},
      {"# c\nRUTA 1|Iquique;-70 -21", "line 2: a point needs its longitude and latitude: 'Iquique'"},
      {"RUTA 1|-70 -20x;-70 -21", "line 1: a point needs its longitude and latitude: '-70 -20x'"},
      {"RUTA 1|-70 -95;-70 -21", "line 1: coordinates out of range: '-70 -95'"},
      {"RUTA 1|-70 nan;-70 -21", "line 1: a point needs its longitude and latitude: '-70 nan'"},
      {"RUTA 1|~-70 -20;-70 -21", "line 1: a route cannot start with a ferry leg"},
      {"RUTA 1|-70 -20", "line 1: a route needs two points at least"},
      {"|-70 -20;-70 -21", "line 1: a route needs a name"},
      {"RUTA 1|-70 -20;-70 -21|x", "line 1: expected NAME|points"},
  };
  for (const auto& c : cases) {
    std::vector<Route> routes;
    std::string error;
    EXPECT_FALSE(ParseRoutes(c.text, routes, error)) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
  }
}

TEST(Routes, MeasuresTheLongestPieceOverTheSeaOrALake) {
  // Land from 0 to 1 degree (at the equator, 1 degree = 111.32 km east-west)
  // with an inlet 0.01 degree wide cut in from the east at y 0.5, and a lake
  // from 0.2 to 0.4 with an island in it.
  const auto land = Wkt("POLYGON ((0 0, 1 0, 1 0.495, 0.6 0.495, 0.6 0.505, 1 0.505, 1 1, 0 1, 0 0))");
  const auto lake = Wkt("POLYGON ((0.2 0.2, 0.4 0.2, 0.4 0.4, 0.2 0.4, 0.2 0.2),"
                        " (0.29 0.29, 0.32 0.29, 0.32 0.31, 0.29 0.31, 0.29 0.29))");
  const WaterCheck water({land.get()}, {lake.get()});
  const struct {
    const char* leg;
    double lonA, latA, lonB, latB;
    double km;  // longest piece over water
    double startLon;
  } cases[] = {
      {"on land", 0.1, 0.1, 0.9, 0.1, 0, 0},
      {"across the lake, split by its island", 0.1, 0.3, 0.5, 0.3, 0.09 * 111.32, 0.2},
      {"across the inlet", 0.8, 0.4, 0.8, 0.6, 0.01 * 110.57, 0.8},
      {"out to sea", 0.9, 0.9, 1.2, 0.9, 0.2 * 111.32, 1.0},
      {"from the sea over land and lake", 1.3, 0.3, 0.3, 0.3, 0.3 * 111.32, 1.3},
      {"a point", 0.5, 0.5, 0.5, 0.5, 0, 0},
  };
  for (const auto& c : cases) {
    const WetRun run = water.LongestWetRun(c.lonA, c.latA, c.lonB, c.latB);
    EXPECT_NEAR(run.km, c.km, 0.05) << c.leg;
    if (c.km > 0) {
      EXPECT_NEAR(run.lon, c.startLon, 1e-6) << c.leg;
    }
  }
}

}  // namespace
}  // namespace atacor::sample
