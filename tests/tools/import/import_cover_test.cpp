// atacor-import map/cover on tiny GeoJSON sources, read back from disk:
// extents, closed rings, values, ids, names, labels, cell masks, clipping,
// reprojection, the ring vertex limit and the capacity check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/tools/import/layer_reader.h"
#include "tests/fixtures/recording_ui.h"
#include "viewer/mapdata/map.h"

namespace atacor::importtest {
namespace {

const char* kUtmCrs = R"("crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::32719"}},)";

int Import(const std::string& arguments) {
  const std::string command = std::string("\"") + ATACOR_IMPORT_EXE + "\" " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string Square(double x0, double y0, double x1, double y1) {
  char text[200];
  std::snprintf(text, sizeof text, "[[%.1f,%.1f],[%.1f,%.1f],[%.1f,%.1f],[%.1f,%.1f],[%.1f,%.1f]]", x0, y0, x1, y0,
                x1, y1, x0, y1, x0, y0);
  return text;
}

// Crossing test with rays to the east (the viewer's test also needs the
// western count odd; for simple rings the two agree).
bool Inside(const std::vector<Vertex>& ring, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    if ((ring[i].y > y) != (ring[j].y > y) &&
        x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x) {
      in = !in;
    }
  }
  return in;
}

double Area(const std::vector<Vertex>& ring) {
  double twice = 0;
  for (size_t i = 0; i + 1 < ring.size(); ++i) twice += double(ring[i].x) * ring[i + 1].y - double(ring[i + 1].x) * ring[i].y;
  return std::fabs(twice) / 2;
}

class ImportCover : public ::testing::Test {
 protected:
  void SetUp() override {
    region = temp.MakeDirectory("R");
    // 8 km x 8 km: each cell of the 8 x 8 grid is 1 km.
    ASSERT_EQ(Import("map --out \"" + region + "\" --extent 300000,6200000,308000,6208000"), 0);
  }
  std::string Source(const std::string& name, const std::string& features, bool utm = true) {
    const std::string path = temp.File(name);
    Write(path, std::string("{\"type\":\"FeatureCollection\",") + (utm ? kUtmCrs : "") + "\"features\":[" + features + "]}");
    return path;
  }
  fixtures::TempDirectory temp;
  std::string region;
};

TEST_F(ImportCover, MapDescriptionHoldsTheExtentAndExtentFromAddsTheMargin) {
  EXPECT_EQ(ReadExtent(region), (std::array<float, 4>{300000, 6200000, 308000, 6208000}));
  const std::string src = Source("one.geojson", R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[)" +
                                                    Square(301000, 6201000, 305000, 6204000) + "]}}");
  const std::string other = temp.MakeDirectory("S");
  ASSERT_EQ(Import("map --out \"" + other + "\" --extent-from \"" + src + "\" --margin 500"), 0);
  EXPECT_EQ(ReadExtent(other), (std::array<float, 4>{300500, 6200500, 305500, 6204500}));
}

TEST_F(ImportCover, PolygonsBecomeClosedHoleFreeRingsWithValuesIdsAndNames) {
  const std::string src = Source(
      "comunas.geojson",
      R"({"type":"Feature","properties":{"code":801,"id":5,"name":"R\u00edo \u00d1uble"},"geometry":{"type":"Polygon","coordinates":[)" +
          Square(301000, 6201000, 305000, 6205000) + "," + Square(302000, 6202000, 303000, 6203000) +
          R"(]}},{"type":"Feature","properties":{"code":802,"id":2,"name":"Cuadro"},"geometry":{"type":"Polygon","coordinates":[)" +
          Square(306000, 6206000, 307000, 6207000) + "]}}");
  ASSERT_EQ(Import("cover --region \"" + region + "\" --name Comunas --src \"" + src +
                   "\" --value-field code --id-field id --name-field name"),
            0);
  const auto arcs = ReadArcs(region, "Comunas");
  ASSERT_GE(arcs.size(), 3u);  // the square, and the holed polygon in at least two pieces

  // Sorted by id: the square (id 2) comes first and keeps its id.
  EXPECT_EQ(arcs[0].id, 2);
  EXPECT_EQ(arcs[0].value, 802.0f);
  // Its cells are columns 6-7 of rows 6-7.
  EXPECT_EQ(arcs[0].mask, (std::array<uint8_t, 8>{0, 0, 0, 0, 0, 0, 0xC0, 0xC0}));

  double holedArea = 0;
  int32_t previous = 0;
  for (size_t i = 0; i < arcs.size(); ++i) {
    const auto& ring = arcs[i].vertices;
    ASSERT_GE(ring.size(), 4u);
    EXPECT_EQ(ring.front().x, ring.back().x) << "arc " << i;
    EXPECT_EQ(ring.front().y, ring.back().y) << "arc " << i;
    EXPECT_GT(arcs[i].id, previous);
    EXPECT_GE(arcs[i].id, int32_t(i));
    previous = arcs[i].id;
    if (i > 0) {
      EXPECT_EQ(arcs[i].value, 801.0f);
      EXPECT_GE(arcs[i].id, 5);
      holedArea += Area(ring);
      // Nothing covers the hole.
      EXPECT_FALSE(Inside(ring, 2500, 2500)) << "arc " << i;
    }
  }
  EXPECT_NEAR(holedArea, 16e6 - 1e6, 1.0);
  int covering = 0;
  for (size_t i = 1; i < arcs.size(); ++i) covering += Inside(arcs[i].vertices, 1500, 3500);
  EXPECT_EQ(covering, 1);

  // One name per arc, Latin-1, under the arc's own id.
  const auto names = ReadNames(region, "Comunas");
  ASSERT_EQ(names.size(), arcs.size());
  for (size_t i = 0; i < arcs.size(); ++i) EXPECT_EQ(names[i].arcId, arcs[i].id);
  EXPECT_EQ(names[0].name, "Cuadro");
  EXPECT_EQ(names[1].name, "R\xEDo \xD1uble");
}

// Paths are the file system's bytes: a source, a region directory and the
// coverage under names with accents, a CJK name and an emoji.
TEST_F(ImportCover, SourcesAndRegionsMayHaveAnyName) {
  for (const std::string name : {"Regi\xC3\xB3n \xC3\x91uble", "\xE6\x95\xB0\xE6\x8D\xAE", "\xF0\x9F\x8C\xB5"}) {
    const std::string folder = temp.MakeDirectory("Fuentes " + name);
    const std::string src = folder + "/" + name + ".geojson";
    Write(src, std::string("{\"type\":\"FeatureCollection\",") + kUtmCrs +
                   R"("features":[{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[)" +
                   Square(301000, 6201000, 305000, 6204000) + "]}}]}");
    const std::string named = temp.File("Datos " + name);
    ASSERT_EQ(Import("map --out \"" + named + "\" --extent-from \"" + src + "\" --margin 500"), 0) << name;
    ASSERT_EQ(Import("cover --region \"" + named + "\" --name Comunas --src \"" + src + "\""), 0) << name;
    EXPECT_EQ(ReadExtent(named), (std::array<float, 4>{300500, 6200500, 305500, 6204500})) << name;
    EXPECT_EQ(ReadArcs(named, "Comunas").size(), 1u) << name;
  }
}

// What the importer writes is what the viewer reads: the same region opened
// through the map engine answers the point lookups, ids and extents.
TEST_F(ImportCover, TheViewersEngineReadsTheImportedRegion) {
  const std::string src = Source(
      "comunas.geojson",
      R"({"type":"Feature","properties":{"code":801,"id":5},"geometry":{"type":"Polygon","coordinates":[)" +
          Square(301000, 6201000, 305000, 6205000) + "," + Square(302000, 6202000, 303000, 6203000) +
          R"(]}},{"type":"Feature","properties":{"code":802,"id":2},"geometry":{"type":"Polygon","coordinates":[)" +
          Square(306000, 6206000, 307000, 6207000) + "]}}");
  ASSERT_EQ(Import("cover --region \"" + region + "\" --name Comunas --src \"" + src +
                   "\" --value-field code --id-field id"),
            0);
  RecordingUi ui;
  PvMap map;
  ASSERT_TRUE(map.Open(region));
  EXPECT_EQ(map.OriginX, 300000.0f);
  EXPECT_EQ(map.OriginY, 6200000.0f);
  EXPECT_EQ(map.Width, 8000.0f);
  EXPECT_EQ(map.Height, 8000.0f);
  ASSERT_TRUE(map.AddCover("Comunas"));
  PvArcLayer& arcs = map.Cover(0)->Arcs();
  EXPECT_EQ(arcs.Count(), int(ReadArcs(region, "Comunas").size()));
  EXPECT_TRUE(ui.messages.empty());

  auto valueAt = [&](double utmX, double utmY) {
    int index = arcs.PolygonAt(utmX - map.OriginX, utmY - map.OriginY);
    return index < 0 ? -1.0f : arcs.ValueAt(index);
  };
  EXPECT_EQ(valueAt(306500, 6206500), 802.0f);
  EXPECT_EQ(valueAt(301500, 6203500), 801.0f);
  EXPECT_EQ(valueAt(302500, 6202500), -1.0f);  // the hole
  EXPECT_EQ(valueAt(307500, 6201500), -1.0f);  // outside every ring
  const ArcRecord* square = arcs.FindById(2);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->Value, 802.0f);
  // Its bounds in map coordinates.
  WorldRect bounds;
  ASSERT_TRUE(arcs.Bounds(square, bounds));
  EXPECT_EQ(bounds, (WorldRect{.xMin = 6000, .yMin = 6000, .xMax = 7000, .yMax = 7000}));
}

TEST_F(ImportCover, LonLatSourcesAreReprojectedToUtm19South) {
  const std::string map = temp.MakeDirectory("T");
  ASSERT_EQ(Import("map --out \"" + map + "\" --extent 350000,6280000,370000,6300000"), 0);
  const std::string src = Source(
      "place.geojson",
      R"({"type":"Feature","properties":{"name":"Punto","class":11,"h":3500,"population":227499},"geometry":{"type":"Point","coordinates":[-70.5,-33.5]}})",
      false);
  ASSERT_EQ(Import("cover --region \"" + map + "\" --name Toponimo --src \"" + src +
                   "\" --no-arcs --points --label-field name --label-type-field class --text-height-field h"
                   " --label-tail-field population"),
            0);
  const auto points = ReadPoints(map, "Toponimo");
  ASSERT_EQ(points.size(), 1u);
  // Reference: (-70.5, -33.5) is E 360665.67, N 6292273.97 in EPSG:32719.
  EXPECT_NEAR(points[0].x, 10665.67, 1.0);
  EXPECT_NEAR(points[0].y, 12273.97, 1.0);
  const auto labels = ReadAnnotations(map, "Toponimo");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "Punto");
  EXPECT_EQ(labels[0].type, 11);
  EXPECT_EQ(labels[0].textHeight, 3500.0f);
  EXPECT_EQ(labels[0].tail, "227499");  // the population that orders labels of one class
  EXPECT_EQ(labels[0].x, points[0].x);
  // 10.7 km east, 12.3 km north in a 20 km frame: column 4, row 4.
  EXPECT_EQ(labels[0].mask, (std::array<uint8_t, 8>{0, 0, 0, 0, 0x10, 0, 0, 0}));
  EXPECT_EQ(points[0].mask, labels[0].mask);
  EXPECT_TRUE(ReadAll(map + "/Toponimo.LIN").empty());
}

TEST_F(ImportCover, ClipKeepsOnlyWhatLiesInsideTheClipPolygons) {
  const std::string clip = Source("clip.geojson", R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[)" +
                                                      Square(300000, 6200000, 304000, 6208000) + "]}}");
  const std::string src = Source(
      "road.geojson",
      R"({"type":"Feature","properties":{"name":"RUTA 5"},"geometry":{"type":"LineString","coordinates":[[301000,6204000],[307000,6204000]]}},
         {"type":"Feature","properties":{"name":"FUERA"},"geometry":{"type":"LineString","coordinates":[[306000,6201000],[307000,6202000]]}})");
  ASSERT_EQ(Import("cover --region \"" + region + "\" --name Caminos --src \"" + src + "\" --clip \"" + clip +
                   "\" --name-field name"),
            0);
  const auto arcs = ReadArcs(region, "Caminos");
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_EQ(arcs[0].vertices.size(), 2u);
  EXPECT_FLOAT_EQ(arcs[0].vertices[0].x, 1000);
  EXPECT_FLOAT_EQ(arcs[0].vertices[1].x, 4000);
  EXPECT_FLOAT_EQ(arcs[0].vertices[1].y, 4000);
  const auto names = ReadNames(region, "Caminos");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].name, "RUTA 5");
}

// A ring beyond the viewer's vertex limit is cut into pieces rather than
// simplified: every vertex stays, so a neighbour that shares the edge still
// shares it after the import.
TEST_F(ImportCover, RingsBeyondTheVertexLimitAreCutAndKeepEveryVertex) {
  std::string ring = "[";
  for (int i = 0; i <= 6000; ++i) {
    const double a = 2 * M_PI * (i % 6000) / 6000;
    char point[64];
    std::snprintf(point, sizeof point, "%s[%.3f,%.3f]", i ? "," : "", 304000 + 3000 * std::cos(a), 6204000 + 3000 * std::sin(a));
    ring += point;
  }
  ring += "]";
  const std::string src = Source("circle.geojson", R"({"type":"Feature","properties":{"zone":3},"geometry":{"type":"Polygon","coordinates":[)" + ring + "]}}");
  ASSERT_EQ(Import("cover --region \"" + region + "\" --name Isoevapo --src \"" + src + "\" --value-field zone"), 0);
  const auto arcs = ReadArcs(region, "Isoevapo");
  ASSERT_GE(arcs.size(), 2u);
  double area = 0;
  size_t vertices = 0;
  for (const auto& arc : arcs) {
    EXPECT_LE(arc.vertices.size(), 5000u);
    EXPECT_EQ(arc.vertices.front().x, arc.vertices.back().x);
    EXPECT_EQ(arc.vertices.front().y, arc.vertices.back().y);
    EXPECT_EQ(arc.value, 3.0f);
    area += Area(arc.vertices);
    vertices += arc.vertices.size();
  }
  EXPECT_NEAR(area, M_PI * 9e6, 1e-4 * M_PI * 9e6);
  EXPECT_GE(vertices, 6000u);
}

TEST_F(ImportCover, NeighboursBeyondTheVertexLimitStillShareTheirEdge) {
  // Two rectangles of 4 km by 8 km whose common edge zigzags through 6000
  // vertices.
  std::string edge;
  for (int i = 0; i <= 6000; ++i) {
    char point[64];
    std::snprintf(point, sizeof point, ",[%.1f,%.1f]", 304000.0 + (i % 2 ? 5 : 0), 6200000.0 + 8000.0 * i / 6000);
    edge += point;
  }
  const std::string west = "[[300000,6208000],[300000,6200000]" + edge + ",[300000,6208000]]";
  std::string back;
  for (int i = 6000; i >= 0; --i) {
    char point[64];
    std::snprintf(point, sizeof point, "[%.1f,%.1f],", 304000.0 + (i % 2 ? 5 : 0), 6200000.0 + 8000.0 * i / 6000);
    back += point;
  }
  const std::string east = "[[308000,6200000],[308000,6208000]," + back + "[308000,6200000]]";
  const std::string src = Source("pair.geojson",
                                 R"({"type":"Feature","properties":{"zone":1},"geometry":{"type":"Polygon","coordinates":[)" + west +
                                     R"(]}},{"type":"Feature","properties":{"zone":2},"geometry":{"type":"Polygon","coordinates":[)" + east + "]}}");
  ASSERT_EQ(Import("cover --region \"" + region + "\" --name Isoevapo --src \"" + src + "\" --value-field zone"), 0);
  double areas[3] = {0, 0, 0};
  std::vector<std::pair<float, float>> edgeVertices[3];
  for (const auto& arc : ReadArcs(region, "Isoevapo")) {
    const int zone = int(arc.value);
    ASSERT_TRUE(zone == 1 || zone == 2);
    EXPECT_LE(arc.vertices.size(), 5000u);
    areas[zone] += Area(arc.vertices);
    for (const auto& v : arc.vertices) edgeVertices[zone].push_back({v.x, v.y});
  }
  EXPECT_NEAR(areas[1] + areas[2], 8000.0 * 8000.0, 1.0);
  // The zigzag adds half of a 5 m strip to the western side.
  EXPECT_NEAR(areas[1], 4000.0 * 8000.0 + 5.0 * 8000.0 / 2, 1.0);
  // Every zigzag corner of the common edge is a vertex of both sides.
  for (auto& list : edgeVertices) std::sort(list.begin(), list.end());
  size_t shared = 0;
  for (const auto& v : edgeVertices[1]) {
    if (std::binary_search(edgeVertices[2].begin(), edgeVertices[2].end(), v)) ++shared;
  }
  EXPECT_GE(shared, 6001u);
}

TEST_F(ImportCover, BadInputFailsWithoutWritingTheCoverage) {
  std::string many;
  for (int i = 0; i < 1001; ++i) {
    many += std::string(i ? "," : "") + R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[)" +
            std::to_string(300000 + i) + ",6204000]}}";
  }
  const std::string src = Source("many.geojson", many);
  struct Case {
    const char* what;
    std::string arguments;
    int status;
  };
  const std::string base = "cover --region \"" + region + "\" --name Toponimo ";
  const Case cases[] = {
      {"over the point capacity", base + "--src \"" + src + "\" --no-arcs --points", 1},
      {"missing source", base + "--src \"" + temp.File("none.geojson") + "\" --points", 1},
      {"unknown attribute", base + "--src \"" + src + "\" --value-field nope", 1},
      {"region without MAPA.DAT", "cover --region \"" + temp.MakeDirectory("E") + "\" --name X --src \"" + src + "\"", 1},
      {"non-numeric option", base + "--src \"" + src + "\" --value abc", 2},
      {"unknown command", "merge", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Import(c.arguments), c.status) << c.what;
    EXPECT_TRUE(ReadAll(region + "/Toponimo.PTS").empty()) << c.what;
  }
}

}  // namespace
}  // namespace atacor::importtest
