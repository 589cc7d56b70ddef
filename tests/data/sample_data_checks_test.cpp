// The generated sample data set tells the truth where it matters for a
// query: towns from Arica to Puerto Williams lie in the comuna of their
// official code and in a zone of their own menu region; the comuna coverage
// and table agree; regions do not overlap; the sea has no raster value and
// the land has one, holes of the division maps and islets included; every
// comuna's seat is a place named as it, no name twice in a region; each
// zone's monthly shares describe the model's own months at its cells; and a
// report at the weather stations of data/sources/etp_stations.csv gives
// their published annual values and peak months.
#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/encoding.h"
#include "data/generator/etp_stations.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/cover.h"
#include "viewer/query/querydata.h"
#include "tests/fixtures/sample_directory.h"
#include "tests/fixtures/utm_transform.h"

namespace atacor {
namespace {

const char* const kDirectories[] = {"REGIONES/1ERA", "REGIONES/2DA", "REGIONES/3RA",  "REGIONES/4TA",  "REGIONES/5_METRO",
                                    "REGIONES/6TA",  "REGIONES/7MA", "REGIONES/8VA",  "REGIONES/9NA",  "REGIONES/10MA",
                                    "REGIONES/11VA", "REGIONES/12VA", "Chile"};

class SampleDataChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sampleDirectory_.Enter(ATACOR_SAMPLE_DIR, "Comunas.txt"))
      GTEST_SKIP() << "sample data not built (build the sample_data target)";
    ASSERT_TRUE(toUtm_.Ready());
  }
  std::array<double, 2> Utm(double lon, double lat) const {
    double x = lon, y = lat;
    EXPECT_TRUE(toUtm_.Transform(lon, lat, x, y));
    return {x, y};
  }
  atacor::fixtures::SampleDirectory sampleDirectory_;
  atacor::fixtures::UtmTransform toUtm_;
};

TEST_F(SampleDataChecks, TownsLieInTheComunaOfTheirCodeAndInAZone) {
  // Town centres as the place list gives them (GeoNames), the menu region
  // and today's official comuna code.
  const struct Town {
    const char* name;
    double lon, lat;
    const char* directory;
    int code;
  } towns[] = {
      {"Arica", -70.29792, -18.4746, "REGIONES/1ERA", 15101},
      {"Putre", -69.56071, -18.19821, "REGIONES/1ERA", 15201},
      {"Colchane", -68.63763, -19.27588, "REGIONES/1ERA", 1403},
      {"Iquique", -70.15027, -20.21326, "REGIONES/1ERA", 1101},
      {"Alto Hospicio", -70.1049, -20.26871, "REGIONES/1ERA", 1107},
      {"Calama", -68.92371, -22.45667, "REGIONES/2DA", 2201},
      {"Tocopilla", -70.19792, -22.09198, "REGIONES/2DA", 2301},
      {"Antofagasta", -70.3954, -23.65236, "REGIONES/2DA", 2101},
      {"Taltal", -70.48554, -25.40713, "REGIONES/2DA", 2104},
      {"Chañaral", -70.61648, -26.34298, "REGIONES/3RA", 3201},
      {"Caldera", -70.81921, -27.06812, "REGIONES/3RA", 3102},
      {"Copiapó", -70.3314, -27.36679, "REGIONES/3RA", 3101},
      {"Vallenar", -70.75938, -28.57617, "REGIONES/3RA", 3301},
      {"La Serena", -71.24894, -29.90453, "REGIONES/4TA", 4101},
      {"Coquimbo", -71.33947, -29.95332, "REGIONES/4TA", 4102},
      {"Ovalle", -71.19901, -30.60106, "REGIONES/4TA", 4301},
      {"Los Vilos", -71.50045, -31.91292, "REGIONES/4TA", 4203},
      {"Valparaíso", -71.62963, -33.036, "REGIONES/5_METRO", 5101},
      {"Santiago", -70.64827, -33.45694, "REGIONES/5_METRO", 13101},
      {"San Antonio", -71.60746, -33.59473, "REGIONES/5_METRO", 5601},
      {"Rancagua", -70.74444, -34.17083, "REGIONES/6TA", 6101},
      {"Pichilemu", -72.0, -34.38333, "REGIONES/6TA", 6201},
      {"Talca", -71.65542, -35.4264, "REGIONES/7MA", 7101},
      {"Constitución", -72.41156, -35.33321, "REGIONES/7MA", 7102},
      {"Chillán", -72.10344, -36.60664, "REGIONES/8VA", 16101},
      {"Concepción", -73.04977, -36.82699, "REGIONES/8VA", 8101},
      {"Lebu", -73.65356, -37.60825, "REGIONES/8VA", 8201},
      {"Temuco", -72.59842, -38.73965, "REGIONES/9NA", 9101},
      {"Valdivia", -73.24589, -39.81422, "REGIONES/10MA", 14101},
      {"Osorno", -73.13348, -40.57395, "REGIONES/10MA", 10301},
      {"Puerto Montt", -72.94237, -41.4693, "REGIONES/10MA", 10101},
      {"Calbuco", -73.13049, -41.77338, "REGIONES/10MA", 10102},
      {"Ancud", -73.81622, -41.8707, "REGIONES/10MA", 10202},
      {"Dalcahue", -73.65011, -42.37845, "REGIONES/10MA", 10205},
      {"Castro", -73.77319, -42.4721, "REGIONES/10MA", 10201},
      // GeoNames puts Chonchi 84 m out in its bay, and so does the shoreline;
      // the data set moves the place onto the land, here.
      {"Chonchi", -73.77223, -42.62610, "REGIONES/10MA", 10203},
      {"Quellón", -73.61661, -43.11819, "REGIONES/10MA", 10208},
      {"Chaitén", -72.70632, -42.91596, "REGIONES/10MA", 10401},
      {"Coyhaique", -72.06619, -45.57524, "REGIONES/11VA", 11101},
      {"Puerto Aysén", -72.69184, -45.40303, "REGIONES/11VA", 11201},
      {"Chile Chico", -71.72375, -46.541, "REGIONES/11VA", 11401},
      {"Puerto Natales", -72.50603, -51.72987, "REGIONES/12VA", 12401},
      {"Punta Arenas", -70.91129, -53.15483, "REGIONES/12VA", 12101},
      {"Porvenir", -70.36629, -53.296, "REGIONES/12VA", 12301},
      {"Puerto Williams", -67.60963, -54.93355, "REGIONES/12VA", 12201},
  };
  QueryData data;
  std::string loaded;
  for (const Town& town : towns) {
    if (loaded != town.directory) {
      ASSERT_TRUE(data.LoadRegion(town.directory)) << town.directory;
      loaded = town.directory;
    }
    const auto [x, y] = Utm(town.lon, town.lat);
    const std::optional<int> code = PolygonValueAt(data.map, "Comunas", x, y);
    const std::optional<int> zone = PolygonValueAt(data.map, "Isoevapo", x, y);
    EXPECT_EQ(code.value_or(-1), town.code) << town.name << " in " << town.directory;
    EXPECT_GE(zone.value_or(-1), 1) << town.name << " lies in no zone";
    EXPECT_LE(zone.value_or(99), 11) << town.name;
    EXPECT_GT(data.raster.ValueAt(x, y).value_or(0), 0) << town.name;
  }
}

TEST_F(SampleDataChecks, EveryComunaOfTheCoverageIsInTheTable) {
  QueryData data;
  ASSERT_GE(data.comunas.Count(), 340);
  ASSERT_LE(data.comunas.Count(), kMaxComunas);
  // Accents are kept in Latin-1: the comuna of Ñuñoa is written with the
  // bytes 0xD1 and 0xF1.
  const ComunaEntry* nunoa = data.comunas.FindByCode(13120);
  ASSERT_NE(nunoa, nullptr);
  EXPECT_EQ(nunoa->name, "\xD1u\xF1oa");
  for (const char* directory : kDirectories) {
    ASSERT_TRUE(data.LoadRegion(directory)) << directory;
    PvCover* comunas = data.map.Cover(data.map.FindCover("Comunas"));
    ASSERT_NE(comunas, nullptr) << directory;
    std::set<int> codes;
    for (int i = 0; i < comunas->Arcs().Count(); ++i) codes.insert(int(comunas->Arcs().ValueAt(i)));
    EXPECT_GT(codes.size(), 3u) << directory;
    for (int code : codes) EXPECT_NE(data.comunas.FindByCode(code), nullptr) << directory << ": code " << code;
  }
}

TEST_F(SampleDataChecks, RegionsDoNotOverlapAndOnlyTheLandHasValues) {
  // A 4 km grid over the country: a point may lie in one region's comunas at
  // most (shared borders are exact, so only points right on them could be
  // claimed twice), points in a comuna read a raster value and points in no
  // region read none.
  std::vector<std::unique_ptr<QueryData>> regions;
  for (int d = 0; d < 12; ++d) {
    regions.push_back(std::make_unique<QueryData>());
    ASSERT_TRUE(regions.back()->LoadRegion(kDirectories[d])) << kDirectories[d];
  }
  long inside = 0, twice = 0, seaWithValue = 0, sea = 0, landWithoutValue = 0;
  for (double y = 4000000; y < 8080000; y += 4000) {
    for (double x = 100000; x < 900000; x += 4000) {
      int claims = 0;
      for (auto& region : regions) {
        if (PolygonValueAt(region->map, "Comunas", x, y)) ++claims;
      }
      if (claims) ++inside;
      if (claims > 1) ++twice;
      if (claims && regions[0]->raster.ValueAt(x, y).value_or(0) <= 0) ++landWithoutValue;
      if (!claims) {
        ++sea;
        if (regions[0]->raster.ValueAt(x, y).value_or(0) <= 0) continue;
        // Cells that touch the land keep a value; a point with a value must
        // have land (an islet, perhaps) within about a cell and a half.
        bool nearLand = false;
        for (auto& region : regions) {
          for (double dx = -1500; dx <= 1500; dx += 250) {
            for (double dy = -1500; dy <= 1500; dy += 250) nearLand |= PolygonValueAt(region->map, "Comunas", x + dx, y + dy).has_value();
          }
        }
        if (!nearLand) ++seaWithValue;
      }
    }
  }
  EXPECT_GT(inside, 40000);  // about 740,000 km2 of land
  EXPECT_LE(twice, inside / 2000) << twice << " of " << inside;
  EXPECT_EQ(seaWithValue, 0) << "of " << sea;
  EXPECT_EQ(landWithoutValue, 0) << "of " << inside;
}

TEST_F(SampleDataChecks, HolesAndIsletsOfTheDivisionMapsAreLandOfAComunaWithAValue) {
  // Land that the simplified division maps left in no comuna (downtown
  // Castro at the head of its fjord, islets of the southern archipelagos, a
  // hole near Natales) lies in a comuna and has a value; land beyond the
  // border (the Argentine shore of the Beagle Channel, Tierra del Fuego east
  // of the border meridian, Los Antiguos) lies in none.
  const struct Point {
    const char* where;
    double lon, lat;
    bool chilean;
  } points[] = {
      {"downtown Castro", -73.7643, -42.4823, true},
      {"Castro, south of the centre", -73.7765, -42.511, true},
      {"Hornopirén coast", -72.4695, -42.3155, true},
      {"Seno Última Esperanza", -72.889, -51.793, true},
      {"islet off Isla Wellington", -75.6495, -48.5815, true},
      {"Isla Santa Inés", -73.4325, -53.723, true},
      {"islet south of Tierra del Fuego", -70.94, -54.831, true},
      {"Beagle Channel, Argentine shore", -68.38, -54.843, false},
      {"Tierra del Fuego, Argentine side", -68.592, -53.9, false},
      {"Los Antiguos", -71.62, -46.55, false},
  };
  QueryData data;
  ASSERT_TRUE(data.LoadRegion("Chile"));
  for (const Point& p : points) {
    const auto [x, y] = Utm(p.lon, p.lat);
    const std::optional<int> code = PolygonValueAt(data.map, "Comunas", x, y);
    EXPECT_EQ(code.has_value(), p.chilean) << p.where << ": comuna " << code.value_or(0);
    if (p.chilean) {
      EXPECT_GT(data.raster.ValueAt(x, y).value_or(0), 0) << p.where;
    }
  }
}

// The places of one map as the viewer reads them: name (Latin-1) and anchor
// in UTM metres (map coordinates are relative to the map's origin).
struct MapPlace {
  std::string name;
  double x, y;
};

std::vector<MapPlace> PlacesOf(PvMap& map) {
  std::vector<MapPlace> places;
  PvCover* cover = map.Cover(map.FindCover("Toponimo"));
  if (!cover) return places;
  const PvAnnotLayer& layer = cover->Annotations();
  for (int i = 0; i < layer.Count(); ++i)
    places.push_back({layer.Item(i).Text, double(layer.Item(i).Positions[0].x) + double(map.OriginX),
                      double(layer.Item(i).Positions[0].y) + double(map.OriginY)});
  return places;
}

TEST_F(SampleDataChecks, EveryComunaHasItsSeatAsAPlaceNamedAsIt) {
  // The seat is named as its comuna, accents and all, unless its town has a
  // name of its own.
  const std::map<int, std::string> ownNames = {
      {5502, "La Calera"},         {6110, "San Francisco de Mostazal"}, {9118, "Nueva Toltén"},
      {11201, "Puerto Aysén"},     {11202, "Puerto Cisnes"},            {11203, "Melinka"},
      {11302, "Villa O'Higgins"},  {11402, "Puerto Ibáñez"},            {12201, "Puerto Williams"},
      {12303, "Cámeron"},          {12401, "Puerto Natales"},           {12402, "Cerro Castillo"},
      {13502, "Villa Alhué"},      {14106, "San José de la Mariquina"}, {15102, "Cuya"},
      {15202, "Visviri"},          {16304, "San Fabián de Alico"}};
  // No source the data set uses places these seats (Samo Alto, Villa
  // Tehuelches).
  const std::set<int> unplaced = {4305, 12102};
  QueryData data;
  long comunas = 0, seats = 0;
  for (int d = 0; d < 12; ++d) {
    ASSERT_TRUE(data.LoadRegion(kDirectories[d])) << kDirectories[d];
    std::set<int> codes, seated;
    PvCover* cover = data.map.Cover(data.map.FindCover("Comunas"));
    ASSERT_NE(cover, nullptr);
    for (int i = 0; i < cover->Arcs().Count(); ++i) codes.insert(int(cover->Arcs().ValueAt(i)));
    for (const MapPlace& place : PlacesOf(data.map)) {
      const std::optional<int> code = PolygonValueAt(data.map, "Comunas", place.x, place.y);
      if (!code) continue;
      const ComunaEntry* comuna = data.comunas.FindByCode(*code);
      const auto own = ownNames.find(*code);
      const std::string seat = own != ownNames.end() ? Utf8ToLatin1(own->second) : comuna ? comuna->name : "";
      if (place.name == seat) seated.insert(*code);
    }
    for (int code : codes) {
      if (unplaced.count(code)) continue;
      ++comunas;
      seats += seated.count(code);
      EXPECT_TRUE(seated.count(code)) << kDirectories[d] << ": no seat of comuna " << code << " ("
                                      << Latin1ToUtf8(data.comunas.FindByCode(code) ? data.comunas.FindByCode(code)->name : "?") << ")";
    }
  }
  EXPECT_GT(comunas, 330);
  EXPECT_EQ(seats, comunas);
}

TEST_F(SampleDataChecks, NoPlaceNameTwiceInAMapNorTwoPlacesAtOneSpot) {
  // Lists that hold a town twice (Vallenar at the town and in the middle of
  // its comuna, San Vicente and San Vicente de Tagua Tagua 0.8 km apart)
  // give one place; the nearest distinct places of the data set are 1.4 km
  // apart.
  QueryData data;
  for (const char* directory : kDirectories) {
    ASSERT_TRUE(data.LoadRegion(directory)) << directory;
    const std::vector<MapPlace> places = PlacesOf(data.map);
    ASSERT_GT(places.size(), 5u) << directory;
    for (size_t i = 0; i < places.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        EXPECT_NE(places[i].name, places[j].name) << directory << ": " << Latin1ToUtf8(places[i].name) << " twice";
        EXPECT_GT(std::hypot(places[i].x - places[j].x, places[i].y - places[j].y), 1000)
            << directory << ": " << Latin1ToUtf8(places[i].name) << " and " << Latin1ToUtf8(places[j].name);
      }
    }
  }
}

TEST_F(SampleDataChecks, TheSouthHasItsTownsAndTheNamesTheirAccents) {
  const struct Expected {
    const char* directory;
    std::vector<std::string> places;
  } expected[] = {
      {"Chile", {"Puerto Aysén", "Puerto Natales", "Puerto Williams", "Punta Arenas", "Coyhaique"}},
      {"REGIONES/11VA", {"Villa O'Higgins", "Tortel", "Puerto Ibáñez", "Melinka", "Balmaceda", "Cochrane"}},
      {"REGIONES/12VA", {"Puerto Natales", "Porvenir", "Puerto Williams", "Río Verde", "Cerro Castillo"}},
      {"REGIONES/6TA", {"San Fernando", "Marchigüe", "San Vicente"}},
      {"REGIONES/7MA", {"Hualañé"}},
      {"REGIONES/8VA", {"Huépil", "Los Ángeles", "Los Álamos"}},
      {"REGIONES/5_METRO", {"La Calera", "Quintero"}},
  };
  QueryData data;
  for (const Expected& e : expected) {
    ASSERT_TRUE(data.LoadRegion(e.directory)) << e.directory;
    const std::vector<MapPlace> places = PlacesOf(data.map);
    for (const std::string& name : e.places) {
      const bool found = std::any_of(places.begin(), places.end(), [&](const MapPlace& p) { return p.name == Utf8ToLatin1(name); });
      EXPECT_TRUE(found) << e.directory << " lacks " << name;
    }
    if (std::string(e.directory) == "REGIONES/12VA") {
      EXPECT_GT(places.size(), 5u);
    }
  }
}

TEST_F(SampleDataChecks, ZoneSharesDescribeTheirCells) {
  // For model cells across the country whose centre lies on land (in a
  // comuna), the viewer finds a zone there (zones cover the land), and the
  // zone table's row times the cell's annual value against the model's own
  // months differ by at most 10 % (the mean absolute difference over the
  // year, relative to the mean month).
  std::ifstream sample(std::filesystem::path(ATACOR_SAMPLE_WORK) / "model_sample.txt");
  ASSERT_TRUE(sample) << "model_sample.txt";
  QueryData data;
  ASSERT_TRUE(data.LoadRegion("Chile"));
  long cells = 0, onLand = 0, zoned = 0;
  double worst = 0;
  std::string line;
  while (std::getline(sample, line)) {
    std::istringstream in(line);
    double lon, lat;
    std::array<double, 12> months{};
    in >> lon >> lat;
    double annual = 0;
    for (double& m : months) in >> m, annual += m;
    ASSERT_TRUE(in) << line;
    ++cells;
    // A few metres off the cell centre: smoothed zone borders can run right
    // through a centre, where a point on the border belongs to neither side.
    const auto [x, y] = Utm(lon + 0.00007, lat + 0.00005);
    if (!PolygonValueAt(data.map, "Comunas", x, y)) continue;  // a coastal cell whose centre lies at sea
    ++onLand;
    const std::optional<int> zone = PolygonValueAt(data.map, "Isoevapo", x, y);
    EXPECT_TRUE(zone.has_value()) << lon << "," << lat << " is in a comuna but in no zone";
    if (!zone) continue;
    ASSERT_GE(*zone, 1);
    ASSERT_LE(*zone, 11);
    ++zoned;
    double difference = 0;
    for (int m = 0; m < 12; ++m) difference += std::fabs(data.zones[*zone - 1][m] / 100.0 * annual - months[m]);
    worst = std::max(worst, difference / annual);
    EXPECT_LE(difference / annual, 0.10) << lon << "," << lat << " zone " << *zone;
  }
  EXPECT_GT(onLand, 10000);
  EXPECT_GT(onLand, cells * 9 / 10);
  std::printf("largest difference %.1f %% over %ld cells\n", 100 * worst, zoned);
}

TEST_F(SampleDataChecks, ReportsAtWeatherStationsMatchTheirPublishedValues) {
  // The report's annual value (the raster) within 25 % of the value each
  // station's source gives, 10 % on average, and its largest month (the zone
  // table's row) at most a month from the published one.
  std::string error;
  const auto published =
      sample::ReadPublishedStations((std::filesystem::path(ATACOR_SOURCE_DIR) / "etp_stations.csv").string(), error);
  ASSERT_TRUE(published) << error;
  QueryData data;
  ASSERT_TRUE(data.LoadRegion("Chile", kPointQueryCoverNames));
  double deviations = 0;
  int stations = 0;
  for (const auto& station : *published) {
    const auto [x, y] = Utm(station.longitude, station.latitude);
    PointValues values;
    ASSERT_EQ(EvaluatePoint(data.Context(), x, y, values), PointStatus::kOk) << station.place;
    const double deviation = values.annual / station.annual - 1;
    EXPECT_LE(std::fabs(deviation), 0.25) << station.place << ": " << values.annual << " mm, published "
                                          << station.annual;
    const int months = std::abs(values.monthOrder[0] - station.peakMonth);
    EXPECT_LE(std::min(months, 12 - months), 1) << station.place << ": largest month " << values.monthOrder[0] + 1
                                                 << ", published " << station.peakMonth + 1;
    deviations += std::fabs(deviation), ++stations;
  }
  EXPECT_GE(stations, 30);
  EXPECT_LT(deviations / std::max(1, stations), 0.10);
  std::printf("mean absolute deviation %.1f %% over %d stations\n", 100 * deviations / std::max(1, stations), stations);
}

TEST_F(SampleDataChecks, SimilarPlacesGetSimilarValues) {
  // Places of one landscape, 100 to 200 km apart, differ by at most 20 %;
  // Puerto Williams, cloudier and colder, is not above Punta Arenas.
  const struct Pair {
    const char* first;
    double firstLon, firstLat;
    const char* second;
    double secondLon, secondLat;
    double most;  // largest ratio first / second
    double least;
  } pairs[] = {{"San Pedro de Atacama", -68.20, -22.91, "Calama", -68.924, -22.456, 1.2, 1 / 1.2},
               {"Visviri", -69.47, -17.60, "Colchane", -68.64, -19.28, 1.2, 1 / 1.2},
               {"Puerto Williams", -67.61, -54.934, "Punta Arenas", -70.91, -53.16, 1.0, 0},
               {"Balmaceda", -71.69, -45.91, "Coyhaique", -72.07, -45.57, 1.3, 1.0}};
  QueryData data;
  ASSERT_TRUE(data.LoadRegion("Chile", kPointQueryCoverNames));
  const auto annual = [&](const char* name, double lon, double lat) {
    const auto [x, y] = Utm(lon, lat);
    PointValues values;
    EXPECT_EQ(EvaluatePoint(data.Context(), x, y, values), PointStatus::kOk) << name;
    return double(values.annual);
  };
  for (const Pair& p : pairs) {
    const double ratio = annual(p.first, p.firstLon, p.firstLat) / annual(p.second, p.secondLon, p.secondLat);
    EXPECT_LE(ratio, p.most) << p.first << " / " << p.second;
    EXPECT_GE(ratio, p.least) << p.first << " / " << p.second;
  }
}

}  // namespace
}  // namespace atacor
