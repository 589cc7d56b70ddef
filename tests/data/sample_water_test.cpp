// The water of the generated sample data set where a Chilean looks for it:
// the Mapocho through the centre of Santiago, and the reservoirs and lakes
// of the central valley and coast as lakes of their own size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/fixtures/map_arcs.h"
#include "tests/fixtures/sample_directory.h"
#include "tests/fixtures/utm_transform.h"
#include "viewer/query/querydata.h"

namespace atacor {
namespace {

class SampleWater : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sampleDirectory_.Enter(ATACOR_SAMPLE_DIR, "Comunas.txt"))
      GTEST_SKIP() << "sample data not built (build the sample_data target)";
    ASSERT_TRUE(toUtm_.Ready());
  }
  atacor::fixtures::SampleDirectory sampleDirectory_;
  atacor::fixtures::UtmTransform toUtm_;
};

TEST_F(SampleWater, TheMapochoRunsThroughSantiago) {
  QueryData data;
  ASSERT_TRUE(data.LoadRegion("REGIONES/5_METRO"));
  const PvArcLayer& arcs = data.map.Cover(data.map.FindCover("Hidro"))->Arcs();
  // The Plaza de Armas (33.4378 S, 70.6506 W; the place list puts the city's
  // point 2.1 km south of it); the river runs some 600 m north of it.
  double px = 0, py = 0;
  ASSERT_TRUE(toUtm_.Transform(-70.6506, -33.4378, px, py));
  double nearest = INFINITY;
  for (int i = 0; i < arcs.Count(); ++i) {
    if (arcs.Item(i).Value != 1) continue;  // rivers
    nearest = std::min(nearest, fixtures::DistanceToPolyline(fixtures::ArcPolyline(data.map, arcs, i), px, py));
  }
  EXPECT_LE(nearest, 1000) << "nearest river to the Plaza de Armas";
}

TEST_F(SampleWater, ReservoirsAndLakesAreLakesOfTheirSize) {
  // A point in each lake, its menu region and its published area.
  const struct {
    const char* name;
    double lon, lat;
    const char* directory;
    double km2;
  } lakes[] = {
      {"Lago Rapel", -71.50, -34.10, "REGIONES/6TA", 80},
      {"Embalse Colbún", -71.28, -35.69, "REGIONES/7MA", 57},
      {"Lago Vichuquén", -72.050, -34.815, "REGIONES/7MA", 4.2},
      {"Lago Lanalhue", -73.30, -37.92, "REGIONES/8VA", 32},
      {"Lago Llanquihue", -72.80, -41.15, "REGIONES/10MA", 860},
  };
  for (const auto& lake : lakes) {
    QueryData data;
    ASSERT_TRUE(data.LoadRegion(lake.directory)) << lake.directory;
    double x = 0, y = 0;
    ASSERT_TRUE(toUtm_.Transform(lake.lon, lake.lat, x, y));
    EXPECT_EQ(PolygonValueAt(data.map, "Hidro", x, y).value_or(0), 7) << lake.name << " is no lake";
    // The area of the ring that holds the point (shoelace formula).
    const PvArcLayer& arcs = data.map.Cover(data.map.FindCover("Hidro"))->Arcs();
    const int index = arcs.PolygonAt(x - double(data.map.OriginX), y - double(data.map.OriginY));
    ASSERT_GE(index, 0) << lake.name;
    const auto ring = fixtures::ArcPolyline(data.map, arcs, index);
    double twice = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
      const auto& a = ring[k];
      const auto& b = ring[(k + 1) % ring.size()];
      twice += a[0] * b[1] - b[0] * a[1];
    }
    const double km2 = std::fabs(twice) / 2 / 1e6;
    EXPECT_GT(km2, 0.7 * lake.km2) << lake.name;
    EXPECT_LT(km2, 1.3 * lake.km2) << lake.name;
  }
}

}  // namespace
}  // namespace atacor
