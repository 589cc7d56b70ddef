// The roads of the generated sample data set stay on land: every leg of
// every route, as the generator wrote it before the regions cut it to their
// outline, runs over the sea (outside every comuna of the country and off the
// shoreline extract the comunas are cut to) or over a lake of the water
// coverage for no more than a bridge's length; and the routes a Chilean
// expects are there, where they run.
#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/map_arcs.h"
#include "tests/fixtures/sample_directory.h"
#include "tests/fixtures/utm_transform.h"
#include "viewer/query/querydata.h"
#include "viewer/search/placesearch.h"

namespace atacor {
namespace {

struct Point {
  double x, y;  // UTM 19 S metres
};
using fixtures::Polyline;

class SampleRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sampleDirectory_.Enter(ATACOR_SAMPLE_DIR, "Comunas.txt"))
      GTEST_SKIP() << "sample data not built (build the sample_data target)";
    ASSERT_TRUE(toUtm_.Ready());
    GDALAllRegister();
  }
  Point Utm(double lon, double lat) const {
    Point p{0, 0};
    EXPECT_TRUE(toUtm_.Transform(lon, lat, p.x, p.y)) << lon << " " << lat;
    return p;
  }
  // The imported roads of a region directory by name, as polylines.
  std::map<std::string, std::vector<Polyline>> ImportedRoads(QueryData& data, const std::string& directory) {
    std::map<std::string, std::vector<Polyline>> roads;
    if (!data.LoadRegion(directory)) return roads;
    std::map<int32_t, std::string> names;
    ForEachArcName(directory + "/Caminos.TAA", [&](int32_t id, const std::string& name) { names[id] = name; });
    PvArcLayer& arcs = data.map.Cover(data.map.FindCover("Caminos"))->Arcs();
    for (int i = 0; i < arcs.Count(); ++i) roads[names[arcs.Item(i).Id]].push_back(fixtures::ArcPolyline(data.map, arcs, i));
    return roads;
  }
  atacor::fixtures::SampleDirectory sampleDirectory_;
  atacor::fixtures::UtmTransform toUtm_;
};

double DistanceToRoad(const std::vector<Polyline>& lines, Point p) {
  double best = INFINITY;
  for (const auto& line : lines) best = std::min(best, fixtures::DistanceToPolyline(line, p.x, p.y));
  return best;
}

// The land polygons of the shoreline extract, for the points that lie in no
// comuna (the comunas leave a few holes on land).
class LandExtract {
 public:
  explicit LandExtract(const std::string& path) {
    auto* ds = static_cast<GDALDataset*>(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
    if (!ds) return;
    for (auto& feature : *ds->GetLayer(0)) {
      if (!feature->GetGeometryRef()) continue;
      pieces_.emplace_back(feature->StealGeometry(), OGREnvelope{});
      pieces_.back().first->getEnvelope(&pieces_.back().second);
    }
    GDALClose(ds);
  }
  bool Empty() const { return pieces_.empty(); }
  bool Holds(double lon, double lat) const {
    OGRPoint point(lon, lat);
    for (const auto& [g, e] : pieces_) {
      if (lon >= e.MinX && lon <= e.MaxX && lat >= e.MinY && lat <= e.MaxY && g->Contains(&point)) return true;
    }
    return false;
  }

 private:
  struct Deleter {
    void operator()(OGRGeometry* g) const { OGRGeometryFactory::destroyGeometry(g); }
  };
  std::vector<std::pair<std::unique_ptr<OGRGeometry, Deleter>, OGREnvelope>> pieces_;
};

TEST_F(SampleRoads, NoLegRunsOverTheSeaOrALake) {
  QueryData data;
  ASSERT_TRUE(data.LoadRegion("Chile"));
  const LandExtract land((std::filesystem::path(ATACOR_SOURCE_DIR) / "land.geojson").string());
  ASSERT_FALSE(land.Empty());
  const std::string path = (std::filesystem::path(ATACOR_SAMPLE_WORK) / "roads.geojson").string();
  auto* ds = static_cast<GDALDataset*>(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
  ASSERT_NE(ds, nullptr) << path;
  double roadKm = 0, longestWet = 0;
  long wetSamples = 0;
  for (auto& feature : *ds->GetLayer(0)) {
    const OGRGeometry* g = feature->GetGeometryRef();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(wkbFlatten(g->getGeometryType()), wkbLineString);
    const OGRLineString* line = g->toLineString();
    // Samples every 50 m; a run of wet samples is a piece over water.
    double wet = 0;
    for (int i = 0; i + 1 < line->getNumPoints(); ++i) {
      const Point a = Utm(line->getX(i), line->getY(i)), b = Utm(line->getX(i + 1), line->getY(i + 1));
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      roadKm += length / 1000;
      const int steps = std::max(1, int(length / 50));
      for (int s = 0; s < steps; ++s) {
        const double x = a.x + (b.x - a.x) * s / steps, y = a.y + (b.y - a.y) * s / steps;
        const double f = double(s) / steps;
        const bool sea = !PolygonValueAt(data.map, "Comunas", x, y).has_value() &&
                         !land.Holds(line->getX(i) + (line->getX(i + 1) - line->getX(i)) * f,
                                     line->getY(i) + (line->getY(i + 1) - line->getY(i)) * f);
        const bool lake = PolygonValueAt(data.map, "Hidro", x, y).value_or(0) == 7;
        if (sea || lake) {
          ++wetSamples;
          wet += length / steps;
          if (wet > 300) {
            ADD_FAILURE() << feature->GetFieldAsString("name") << " runs over " << (sea ? "the sea" : "a lake") << " at "
                          << std::lround(x) << " " << std::lround(y);
            wet = -1e12;  // once a piece
          }
        } else {
          longestWet = std::max(longestWet, wet);
          wet = 0;
        }
      }
    }
  }
  GDALClose(ds);
  EXPECT_GT(roadKm, 6000);  // the national routes from Arica to Tierra del Fuego
  std::printf("%.0f km of road, %ld samples of 50 m over water, longest piece %.0f m\n", roadKm, wetSamples, longestWet);
}

TEST_F(SampleRoads, RoutesRunWhereTheRealOnesDo) {
  QueryData data;
  const auto roads = ImportedRoads(data, "Chile");
  ASSERT_FALSE(roads.empty());
  // Route, place, and how near (or how far at least) the route passes.
  const struct {
    const char* route;
    const char* place;
    double lon, lat;
    double nearKm, farKm;
  } cases[] = {
      {"RUTA 1", "Iquique", -70.15027, -20.21326, 2, 0},
      {"RUTA 1", "Tocopilla", -70.19792, -22.09198, 2, 0},
      {"RUTA 1", "Mejillones", -70.45, -23.10, 2, 0},
      // Ruta 5 keeps inland from the Pampa to Chañaral: it passes Antofagasta
      // by La Negra and Taltal far up in the desert.
      {"RUTA 5", "Antofagasta", -70.3954, -23.65236, 0, 8},
      {"RUTA 5", "Taltal", -70.48554, -25.40713, 0, 20},
      {"RUTA 5", "Llanquihue", -73.01, -41.26, 3, 0},
      {"RUTA 199", "Pucón", -71.97, -39.28, 2, 0},
      {"RUTA 7", "Puerto Río Tranquilo", -72.67, -46.62, 3, 0},
      {"RUTA 9", "Puerto Natales", -72.50603, -51.72987, 2, 0},
  };
  for (const auto& c : cases) {
    const auto found = roads.find(c.route);
    ASSERT_NE(found, roads.end()) << c.route;
    const double km = DistanceToRoad(found->second, Utm(c.lon, c.lat)) / 1000;
    if (c.nearKm > 0) {
      EXPECT_LE(km, c.nearKm) << c.route << " at " << c.place;
    }
    if (c.farKm > 0) {
      EXPECT_GE(km, c.farKm) << c.route << " at " << c.place;
    }
  }
  // Tierra del Fuego has its roads: some road runs in each of its comunas
  // Porvenir, Primavera and Timaukel.
  std::map<int, int> vertices;
  for (const auto& [name, lines] : roads) {
    for (const auto& line : lines) {
      for (const auto& p : line) {
        const int code = PolygonValueAt(data.map, "Comunas", p[0], p[1]).value_or(0);
        if (code == 12301 || code == 12302 || code == 12303) ++vertices[code];
      }
    }
  }
  EXPECT_GT(vertices[12301], 0) << "Porvenir";
  EXPECT_GT(vertices[12302], 0) << "Primavera";
  EXPECT_GT(vertices[12303], 0) << "Timaukel";
}

}  // namespace
}  // namespace atacor
