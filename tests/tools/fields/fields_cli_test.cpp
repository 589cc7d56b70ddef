// atacor-fields run as a program on the query fixture's data root, whose
// raster cell (column, row) holds 1100 + column + row, zone 3 and comuna
// ARICA lying under the fields: every number of the rows is worked out here
// by hand. Then the same fields in geographic coordinates, a GeoPackage
// written and read back, a field that is no polygon, and one end-to-end run
// on the sample data set when it has been built.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "tests/fixtures/small_filesystem.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/program_run.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/query/geographic.h"

namespace atacor {
namespace {

using namespace querytest;

using fixtures::ProgramRun;

// The program path is quoted here but the arguments are not, so each caller puts its own quotes
// around paths. Standard error is discarded, which leaves the exit status and the rows as the
// evidence the tests judge by.
ProgramRun Fields(const std::string& arguments) {
  return fixtures::RunCommand(std::string("'") + ATACOR_FIELDS + "' " + arguments + " 2>/dev/null");
}

using fixtures::Split;

// Rows by id, each a map from column name to text.
std::map<std::string, std::map<std::string, std::string>> Rows(const std::string& csv) {
  // Lines are cut at every comma with no regard to quotes, so the ids and names used in these
  // tests must hold no comma. The first column is the key, and a repeated id replaces the earlier
  // row, so the size of the map counts distinct ids.
  std::map<std::string, std::map<std::string, std::string>> rows;
  std::vector<std::string> lines = Split(csv, '\n');
  if (lines.empty()) return rows;
  std::vector<std::string> header = Split(lines[0], ',');
  for (size_t i = 1; i < lines.size(); ++i) {
    // The text ends in a newline, which can leave an empty last piece; skipping it keeps an empty
    // id out of the map.
    if (lines[i].empty()) continue;
    std::vector<std::string> fields = Split(lines[i], ',');
    std::map<std::string, std::string> row;
    // A short row leaves its last columns out of the map, and reading them later with operator[]
    // gives the same empty text as an empty cell.
    for (size_t k = 0; k < header.size() && k < fields.size(); ++k) row[header[k]] = fields[k];
    rows[fields[0]] = row;
  }
  return rows;
}

// The north-west corner of cell (column, row).
double West(int column) { return CellCentreX(column) - 500; }
// Cells are 1000 m wide and rows count southward while y grows northward, so the upper edge is the
// centre plus half a cell.
double North(int row) { return CellCentreY(row) + 500; }

// Returns the whole coordinates of a polygon, a list holding one ring. The ring starts at the
// north-west corner and repeats it at the end, as GeoJSON demands. Five points of UTM size take
// under 140 characters, well within the buffer.
std::string Square(double x0, double yTop, double width, double height) {
  char text[256];
  std::snprintf(text, sizeof text, "[[[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f]]]", x0, yTop,
                x0 + width, yTop, x0 + width, yTop - height, x0, yTop - height, x0, yTop);
  return text;
}

// A polygon's coordinates from two one-ring polygons: the first's ring with the second's as its hole.
std::string WithHole(const std::string& outer, const std::string& hole) {
  std::string coordinates = "[";
  // Dropping one bracket at each end turns the list of one ring into the bare ring, so that both
  // rings can stand in one new list.
  coordinates += outer.substr(1, outer.size() - 2);
  coordinates += ',';
  coordinates += hole.substr(1, hole.size() - 2);
  coordinates += ']';
  return coordinates;
}

// Nothing is escaped: the id must hold no quote or backslash, and the coordinates are JSON
// already. The id goes into the property that --id nombre picks.
std::string Feature(const std::string& id, const std::string& type, const std::string& coordinates) {
  return "{\"type\":\"Feature\",\"properties\":{\"nombre\":\"" + id + "\"},\"geometry\":{\"type\":\"" + type +
         "\",\"coordinates\":" + coordinates + "}}";
}

// With utm the collection names EPSG:32719, UTM zone 19 South. Without it the member is left out
// and the coordinates count as longitude and latitude in degrees, the GeoJSON default.
std::string Collection(const std::vector<std::string>& features, bool utm) {
  std::string text = "{\"type\":\"FeatureCollection\",";
  if (utm) text += "\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:EPSG::32719\"}},";
  text += "\"features\":[";
  for (size_t i = 0; i < features.size(); ++i) text += (i ? "," : "") + features[i];
  return text + "]}";
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the program is started on it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class FieldsCli : public ::testing::Test {
 protected:
  std::string File(const std::string& name) { return fixture.root() + "/" + name; }
  QueryFixture fixture;
};

TEST_F(FieldsCli, HandCheckedFields) {
  const double x = West(61), y = North(65);  // cells 61.. and 65.. lie in zone 3 and comuna ARICA
  WriteText(File("campos.geojson"),
            Collection({Feature("cuatro", "Polygon", Square(x, y, 2000, 2000)),
                        Feature("medio", "Polygon", Square(x + 500, y, 1000, 1000)),
                        Feature("chico", "Polygon", Square(x + 100, y - 100, 100, 100)),
                        Feature("hueco", "Polygon", WithHole(Square(x, y, 3000, 3000), Square(x + 1000, y - 1000, 1000, 1000))),
                        Feature("lazo", "Polygon",
                                "[[[" + std::to_string(x) + "," + std::to_string(y - 2000) + "],[" +
                                    std::to_string(x + 2000) + "," + std::to_string(y) + "],[" +
                                    std::to_string(x + 2000) + "," + std::to_string(y - 2000) + "],[" +
                                    std::to_string(x) + "," + std::to_string(y) + "],[" + std::to_string(x) + "," +
                                    std::to_string(y - 2000) + "]]]"),
                        Feature("fuera", "Polygon", Square(2000000, 9500000, 1000, 1000))},
                       true));
  ProgramRun run = Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("campos.geojson") + "' --id nombre");
  EXPECT_EQ(run.status, 0) << run.out;
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(Split(run.out, '\n')[0],
            "id,area_ha,comuna,zona,anual_mm,ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic,demanda_m3");
  auto rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 6u) << run.out;
  struct Expected {
    const char* id;
    const char* area;
    const char* annual;
    const char* demand;
  } expected[] = {
      {"cuatro", "400.00", "1227.0", "4908000"},  // (126 + 127 + 127 + 128) / 4 + 1100
      {"medio", "100.00", "1226.5", "1226500"},   // half of 1226, half of 1227
      {"chico", "1.00", "1226.0", "12260"},       // inside cell (61, 65) alone
      {"hueco", "800.00", "1228.0", "9824000"},   // the eight cells around the hole (62, 66)
      {"lazo", "200.00", "1227.0", "2454000"},    // a bow tie repaired into two triangles
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    auto& row = rows[e.id];
    EXPECT_EQ(row["area_ha"], e.area);
    EXPECT_EQ(row["anual_mm"], e.annual);
    EXPECT_EQ(row["demanda_m3"], e.demand);
    EXPECT_EQ(row["comuna"], "ARICA");
    EXPECT_EQ(row["zona"], "3");
    const double annual = std::stod(e.annual);
    const char* months[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    for (int m = 0; m < 12; ++m) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", annual * kZone3Shares[m] * 0.01);
      EXPECT_EQ(row[months[m]], text) << months[m];
    }
  }
  auto& outside = rows["fuera"];
  EXPECT_EQ(outside["area_ha"], "100.00");
  for (const char* column : {"comuna", "zona", "anual_mm", "ene", "dic", "demanda_m3"}) EXPECT_EQ(outside[column], "");

  // The CSV file and a GeoPackage with the same answers and the geometries.
  EXPECT_EQ(Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("campos.geojson") +
                   "' --id nombre -o '" + File("salida.csv") + "'")
                .status,
            0);
  std::ifstream csv(File("salida.csv"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(csv), {}), run.out);
  ASSERT_EQ(Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("campos.geojson") +
                   "' --id nombre -o '" + File("salida.gpkg") + "'")
                .status,
            0);
  GDALAllRegister();
  std::unique_ptr<GDALDataset> package(
      GDALDataset::Open(File("salida.gpkg").c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
  ASSERT_TRUE(package);
  OGRLayer* layer = package->GetLayer(0);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->GetFeatureCount(), 6);
  EXPECT_STREQ(layer->GetSpatialRef()->GetAuthorityCode(nullptr), "32719");
  int checked = 0;
  for (auto& feature : *layer) {
    if (std::string(feature->GetFieldAsString("id")) != "cuatro") continue;
    EXPECT_DOUBLE_EQ(feature->GetFieldAsDouble("anual_mm"), 1227.0);
    EXPECT_EQ(feature->GetFieldAsInteger("zona"), 3);
    ASSERT_TRUE(feature->GetGeometryRef());
    EXPECT_NEAR(feature->GetGeometryRef()->toMultiPolygon()->get_Area(), 4e6, 1e-3);
    ++checked;
  }
  EXPECT_EQ(checked, 1);
}

// Paths are the file system's bytes: the data directory, the source and the
// output under names with accents, a CJK name and an emoji.
TEST_F(FieldsCli, PathsMayHaveAnyName) {
  const double x = West(61), y = North(65);
  fixtures::TempDirectory other;
  for (const std::string name : {"Campos de evapotranspiraci\xC3\xB3n", "\xE7\x94\xB0\xE5\x9C\xB0", "\xF0\x9F\x8C\xB5 a\xC3\xB1o"}) {
    const std::string data = other.path() + "/Datos " + name;
    std::filesystem::create_directory_symlink(fixture.root(), data);
    const std::string folder = other.MakeDirectory("Capas " + name);
    WriteText(folder + "/" + name + ".geojson", Collection({Feature("cuatro", "Polygon", Square(x, y, 2000, 2000))}, true));
    for (const char* extension : {".csv", ".gpkg"}) {
      const std::string output = folder + "/salida " + name + extension;
      EXPECT_EQ(Fields("--data '" + data + "' REGIONES/1ERA '" + folder + "/" + name + ".geojson' --id nombre -o '" +
                       output + "'")
                    .status,
                0)
          << name << extension;
      EXPECT_TRUE(std::filesystem::exists(output)) << output;
    }
  }
}

TEST_F(FieldsCli, GeographicCoordinatesGiveTheSameAnswer) {
  const double x = West(61), y = North(65);
  std::string ring = "[[";
  const double corners[5][2] = {{x, y}, {x + 2000, y}, {x + 2000, y - 2000}, {x, y - 2000}, {x, y}};
  for (int i = 0; i < 5; ++i) {
    double lon = 0, lat = 0;
    ASSERT_TRUE(UtmToLonLat(corners[i][0], corners[i][1], lon, lat));
    char point[64];
    // Nine decimals of a degree are about a tenth of a millimetre on the ground, so rounding
    // hardly moves the corners.
    std::snprintf(point, sizeof point, "%s[%.9f,%.9f]", i ? "," : "", lon, lat);
    ring += point;
  }
  ring += "]]";
  WriteText(File("geo.geojson"), Collection({Feature("geo", "Polygon", ring)}, false));
  auto rows = Rows(Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("geo.geojson") + "' --id nombre").out);
  ASSERT_EQ(rows.count("geo"), 1u);
  // Edges straight in degrees are not quite straight in UTM, so the answers are compared within a
  // tolerance and not as text.
  EXPECT_NEAR(std::stod(rows["geo"]["area_ha"]), 400, 0.05);
  EXPECT_NEAR(std::stod(rows["geo"]["anual_mm"]), 1227, 0.05);
  EXPECT_EQ(rows["geo"]["zona"], "3");
}

TEST_F(FieldsCli, WhatIsNoFieldIsReportedAndTheRestAnswered) {
  const double x = West(61), y = North(65);
  WriteText(File("mixto.geojson"),
            Collection({Feature("camino", "LineString", "[[" + std::to_string(x) + "," + std::to_string(y) + "],[" +
                                                          std::to_string(x + 500) + "," + std::to_string(y) + "]]"),
                        Feature("cuatro", "Polygon", Square(x, y, 2000, 2000))},
                       true));
  ProgramRun run = Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("mixto.geojson") + "' --id nombre");
  // One unusable feature is enough for status 2, though the polygon beside it is still answered in
  // full.
  EXPECT_EQ(run.status, 2);
  auto rows = Rows(run.out);
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows["cuatro"]["anual_mm"], "1227.0");
  // This file was never written, so a missing input ends with the same status as an unknown id
  // property or region.
  EXPECT_EQ(Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("nada.geojson") + "'").status, 2);
  EXPECT_EQ(Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("mixto.geojson") + "' --id falta").status,
            2);
  EXPECT_EQ(Fields("--data '" + fixture.root() + "' REGIONES/NADA '" + File("mixto.geojson") + "'").status, 2);
  // Writing over the input would lose it: refused, the input kept.
  EXPECT_EQ(Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("mixto.geojson") + "' -o '" +
                   File("mixto.geojson") + "'")
                .status,
            2);
  // A fresh run that still finds its one field shows that the refused run left the input whole.
  EXPECT_EQ(Rows(Fields("--data '" + fixture.root() + "' REGIONES/1ERA '" + File("mixto.geojson") + "' --id nombre").out)
                .size(),
            1u);
}

// A field whose parts overlap covers their union: two squares of 400 ha
// overlapping by 100 ha are 700 ha (the linework repair made it 600), and
// the note says what was wrong and where, and what the repair did.
TEST_F(FieldsCli, PartsThatOverlapCountOnce) {
  const double x = West(61), y = North(65);
  WriteText(File("solapados.geojson"),
            Collection({Feature("solapados", "MultiPolygon",
                                std::string("[").append(Square(x, y, 2000, 2000)) + "," + Square(x + 1000, y - 1000, 2000, 2000) + "]"),
                        Feature("hoyos", "Polygon", WithHole(Square(x, y, 3000, 3000), Square(x + 500, y - 500, 1000, 1000)))},
                       true));
  ProgramRun run = fixtures::RunCommand(std::string("'") + ATACOR_FIELDS + "' --data '" + fixture.root() +
                                            "' REGIONES/1ERA '" + File("solapados.geojson") + "' --id nombre",
                                        true);
  EXPECT_EQ(run.status, 0) << run.err;
  auto rows = Rows(run.out);
  EXPECT_EQ(rows["solapados"]["area_ha"], "700.00");
  EXPECT_NE(run.err.find("atacor-fields: feature solapados had an invalid geometry (self-intersection at "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("repaired as the area its outer rings enclose together, less its holes"), std::string::npos)
      << run.err;
  EXPECT_EQ(rows["hoyos"]["area_ha"], "800.00");  // a valid polygon with its hole, untouched
}

// Many fields are answered on lanes when the process may use several
// processors: the rows and the notes on standard error come out the same,
// byte for byte and in the layer's order, as on one processor. The fields
// mix plain squares of many sizes, bow ties (repaired, with a note), lines
// (skipped, with a note) and squares with a hole, more than the lanes take
// in one batch.
TEST_F(FieldsCli, ManyFieldsGiveTheSameRowsAndNotesOnOneProcessorAsOnSeveral) {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  if (CPU_COUNT(&mine) < 2) GTEST_SKIP() << "one processor: no lanes to compare";
  const double x = West(55), y = North(60);
  std::vector<std::string> features;
  int squares = 0, bowTies = 0, lines = 0;
  for (int i = 0; i < 2600; ++i) {
    const double x0 = x + (i % 37) * 310.5, y0 = y - (i % 41) * 290.25, side = 200 + (i % 23) * 170;
    const std::string id = std::to_string(i).insert(0, 1, 'c');
    char text[320];
    switch (i % 7) {
      case 3:  // a bow tie
        std::snprintf(text, sizeof text, "[[[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f]]]", x0, y0,
                      x0 + side, y0 - side, x0 + side, y0, x0, y0 - side, x0, y0);
        features.push_back(Feature(id, "Polygon", text));
        ++bowTies;
        break;
      case 5:
        std::snprintf(text, sizeof text, "[[%.3f,%.3f],[%.3f,%.3f]]", x0, y0, x0 + side, y0);
        features.push_back(Feature(id, "LineString", text));
        ++lines;
        break;
      case 6:
        features.push_back(
            Feature(id, "Polygon", WithHole(Square(x0, y0, side * 3, side * 3), Square(x0 + side, y0 - side, side, side))));
        ++squares;
        break;
      default:
        features.push_back(Feature(id, "Polygon", Square(x0, y0, side, side * 1.5)));
        ++squares;
    }
  }
  WriteText(File("muchos.geojson"), Collection(features, true));
  const std::string command = std::string("'") + ATACOR_FIELDS + "' --data '" + fixture.root() + "' REGIONES/1ERA '" +
                              File("muchos.geojson") + "' --id nombre";
  const ProgramRun several = fixtures::RunCommand(command, true);
  // The same with this process (and so the program it starts) held to one processor.
  int first = 0;
  while (!CPU_ISSET(first, &mine)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const ProgramRun single = fixtures::RunCommand(command, true);
  ASSERT_EQ(sched_setaffinity(0, sizeof mine, &mine), 0);

  EXPECT_EQ(single.status, 2);  // the lines are skipped
  EXPECT_EQ(several.status, single.status);
  EXPECT_EQ(Split(single.out, '\n').size(), static_cast<size_t>(squares + bowTies + 2));  // header, last newline
  EXPECT_EQ(Rows(single.out).size(), static_cast<size_t>(squares + bowTies));
  EXPECT_TRUE(several.out == single.out) << "the rows differ";
  const std::vector<std::string> notes = Split(single.err, '\n');
  EXPECT_EQ(notes.size(), static_cast<size_t>(bowTies + lines + 1));
  EXPECT_TRUE(several.err == single.err) << "the notes differ";
}

// Every output is saved whole or not at all, in every format (several files
// for a shapefile, a journal for a GeoPackage): on a full disk (a small
// tmpfs, where mounting is allowed) and under a file size limit (which
// stands in for one for any user) the run fails with the cause, the earlier
// output stays as it was and nothing is left beside it. GeoJSON, KML and
// GML drivers let a failed write pass: the layer is read back.
TEST_F(FieldsCli, AnOutputThatCannotBeWrittenLeavesTheEarlierOne) {
  const double x = West(61), y = North(65);
  std::vector<std::string> features;
  for (int i = 0; i < 400; ++i)
    features.push_back(Feature(std::string("f").append(std::to_string(i)), "Polygon", Square(x + (i % 20) * 50, y - (i / 20) * 50, 40, 40)));
  WriteText(File("muchos.geojson"), Collection(features, true));
  auto names = [](const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  };
  auto attempt = [&](const std::string& directory, const std::string& prefix, const char* cause) {
    for (const char* extension : {"csv", "geojson", "kml", "gml", "geojsonl", "gpkg", "shp", "fgb"}) {
      SCOPED_TRACE(std::string(extension) + " in " + directory);
      const std::string output = directory + "/campos." + extension;
      WriteText(output, "anterior");
      const std::vector<std::string> before = names(directory);
      ProgramRun run = fixtures::RunCommand(prefix + "'" + ATACOR_FIELDS + "' --data '" + fixture.root() +
                                                "' REGIONES/1ERA '" + File("muchos.geojson") + "' -o '" + output + "'",
                                            true);
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find("atacor-fields: cannot write " + output + ": "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(cause), std::string::npos) << run.err;
      std::ifstream in(output, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "anterior");
      EXPECT_EQ(names(directory), before);
      std::filesystem::remove(output);
    }
  };
  {
    fixtures::TempDirectory limited;
    // 8 KB: the rows take far more in every format.
    attempt(limited.path(), "trap '' XFSZ; ulimit -f 16; ", "");
  }
  fixtures::SmallFileSystem disk(512 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  ASSERT_TRUE(disk.Fill(8 * 1024));
  attempt(disk.path(), "", "");
  disk.Unfill();
  // With room the same runs write their outputs.
  for (const char* extension : {"geojson", "shp"}) {
    ProgramRun run = fixtures::RunCommand(std::string("'") + ATACOR_FIELDS + "' --data '" + fixture.root() +
                                              "' REGIONES/1ERA '" + File("muchos.geojson") + "' -o '" +
                                              disk.File(std::string("campos.") + extension) + "'",
                                          true);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  EXPECT_EQ(names(disk.path()), (std::vector<std::string>{"campos.dbf", "campos.geojson", "campos.prj", "campos.shp",
                                                          "campos.shx"}));
}

// A crop of Kc 1.0 all year watered at 50 %, and table grapes.
const char kFieldCrops[] =
    "cultivo; constante; 1.0; 1.0; 1.0; 365; 0; 0; 0; 01/01; 0; mitad\n"
    "cultivo; vid de mesa; 0.30; 0.85; 0.45; 20; 50; 75; 60; 01/09; 0.15; goteo\n"
    "riego; mitad; 0.50\n"
    "riego; goteo; 0.90\n";

// A field with a crop and a method in its properties.
std::string CropFeature(const std::string& id, const std::string& crop, const std::string& method,
                        const std::string& coordinates) {
  return "{\"type\":\"Feature\",\"properties\":{\"nombre\":\"" + id + "\",\"cultivo\":\"" + crop +
         "\",\"riego\":\"" + method + "\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":" + coordinates + "}}";
}

TEST_F(FieldsCli, CropFiguresForEveryFieldOrEachFieldsOwn) {
  WriteText(File("cultivos.txt"), kFieldCrops);
  const double x = West(61), y = North(65);
  WriteText(File("cultivados.geojson"),
            Collection({CropFeature("cuatro", "Constante", "", Square(x, y, 2000, 2000)),
                        CropFeature("vid", "vid de mesa", "mitad", Square(x + 100, y - 100, 100, 100)),
                        CropFeature("barbecho", "", "", Square(x + 500, y, 1000, 1000)),
                        CropFeature("raro", "no existe", "", Square(x, y, 1000, 1000))},
                       true));
  const std::string base = "--data '" + fixture.root() + "' REGIONES/1ERA '" + File("cultivados.geojson") + "' --id nombre";
  // One crop for every field. "cuatro": 400 ha at 1227.0 mm, zone 3's shares
  // summing to 89 %: ETc = 1227.0 x 0.89 = 1092.0 mm; at 50 % the gross is
  // 2 x 10920.3 m3/ha x 400 ha = 8736240 m3; January 1227 x 12 % = 147.24 mm
  // gives 2 x 1472.4 x 400 = 1177920 m3.
  ProgramRun every = fixtures::RunCommand(std::string("'") + ATACOR_FIELDS + "' " + base + " --cultivo CONSTANTE", true);
  EXPECT_EQ(every.status, 0) << every.err;
  EXPECT_EQ(Split(every.out, '\n')[0],
            "id,area_ha,comuna,zona,anual_mm,ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic,demanda_m3,"
            "cultivo,riego,etc_mm,bruto_m3,bruto_ene,bruto_feb,bruto_mar,bruto_abr,bruto_may,bruto_jun,bruto_jul,"
            "bruto_ago,bruto_sep,bruto_oct,bruto_nov,bruto_dic");
  auto rows = Rows(every.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows["cuatro"]["cultivo"], "constante");
  EXPECT_EQ(rows["cuatro"]["riego"], "mitad");
  EXPECT_EQ(rows["cuatro"]["etc_mm"], "1092.0");
  EXPECT_EQ(rows["cuatro"]["bruto_m3"], "8736240");
  EXPECT_EQ(rows["cuatro"]["bruto_ene"], "1177920");
  EXPECT_EQ(rows["barbecho"]["cultivo"], "constante");
  EXPECT_EQ(rows["cuatro"]["demanda_m3"], "4908000") << "the columns before the crop's stay as they were";

  // Each field's own crop and method from its columns: the one without a
  // crop has none, the unknown one is named with its id and the rest answered.
  ProgramRun own = fixtures::RunCommand(
      std::string("'") + ATACOR_FIELDS + "' " + base + " --campo-cultivo cultivo --campo-riego riego", true);
  EXPECT_EQ(own.status, 2);
  EXPECT_NE(own.err.find("feature raro: El cultivo \xC2\xABno existe\xC2\xBB no est\xC3\xA1 en la tabla"),
            std::string::npos)
      << own.err;
  rows = Rows(own.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows["cuatro"]["riego"], "mitad") << "its own method column is empty: the crop's usual one";
  EXPECT_EQ(rows["vid"]["cultivo"], "vid de mesa");
  EXPECT_EQ(rows["vid"]["riego"], "mitad");
  EXPECT_FALSE(rows["vid"]["etc_mm"].empty());
  for (const char* id : {"barbecho", "raro"})
    for (const char* column : {"cultivo", "riego", "etc_mm", "bruto_m3", "bruto_dic"}) EXPECT_EQ(rows[id][column], "");

  // Requests that cannot be answered stop before any row.
  for (const std::string& options : {std::string(" --cultivo nada"), std::string(" --cultivo constante --riego nada"),
                                     std::string(" --campo-cultivo falta"), std::string(" --inicio 01/09"),
                                     std::string(" --cultivo constante --campo-cultivo cultivo"),
                                     std::string(" --campo-riego riego")}) {
    SCOPED_TRACE(options);
    ProgramRun run = fixtures::RunCommand(std::string("'") + ATACOR_FIELDS + "' " + base + options, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
  }
}

TEST(FieldsSample, ParcelsNearSantiagoInAGeoPackage) {
  std::error_code error;
  if (!std::filesystem::is_directory(std::string(ATACOR_SAMPLE_DIR) + "/Chile", error))
    GTEST_SKIP() << "the sample data set is not built";
  fixtures::TempDirectory dir;
  GDALAllRegister();
  const std::string path = dir.File("parcelas.gpkg");
  {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    ASSERT_TRUE(driver);
    std::unique_ptr<GDALDataset> out(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_TRUE(out);
    OGRSpatialReference wgs84;
    wgs84.importFromEPSG(4326);
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);  // longitude first, as GIS files hold it
    OGRLayer* layer = out->CreateLayer("parcelas", &wgs84, wkbPolygon, nullptr);
    OGRFieldDefn name("rol", OFTString);
    layer->CreateField(&name);
    // Three 500 m parcels east of Santiago, in degrees.
    for (int i = 0; i < 3; ++i) {
      OGRFeature feature(layer->GetLayerDefn());
      feature.SetField("rol", ("rol-" + std::to_string(i)).c_str());
      OGRLinearRing ring;
      const double lon = -70.60 + i * 0.02, lat = -33.45, d = 0.005;
      ring.addPoint(lon, lat);
      ring.addPoint(lon + d, lat);
      ring.addPoint(lon + d, lat + d);
      ring.addPoint(lon, lat + d);
      ring.addPoint(lon, lat);
      OGRPolygon polygon;
      polygon.addRing(&ring);
      feature.SetGeometry(&polygon);
      ASSERT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
  }
  ProgramRun run = Fields(std::string("--data '") + ATACOR_SAMPLE_DIR + "' REGIONES/5_METRO '" + path + "' --id rol");
  EXPECT_EQ(run.status, 0);
  auto rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 3u) << run.out;
  for (auto& [id, row] : rows) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(row["comuna"].empty());
    EXPECT_FALSE(row["zona"].empty());
    const double area = std::stod(row["area_ha"]);
    EXPECT_GT(area, 20);  // about 465 m x 555 m
    EXPECT_LT(area, 30);
    const double annual = std::stod(row["anual_mm"]);
    EXPECT_GT(annual, 500);
    EXPECT_LT(annual, 2500);
    EXPECT_NEAR(std::stod(row["demanda_m3"]), annual * area * 10, annual * 0.01 * 10 + 1);
  }
}

}  // namespace
}  // namespace atacor
