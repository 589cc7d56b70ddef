// A small data root for the query tests: one region "REGIONES\1ERA" of
// 100 x 60 km with zone rings (3, 7, 0, -1), comuna rings (101, 102 and the
// unlisted 999), place names in two coverages, a named river, the two tables
// and a 16-bit raster whose cell (column, row) holds 1100 + column + row.
// The directory becomes the working directory while the fixture lives.
#pragma once

#include <filesystem>
#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/query/tables.h"

namespace atacor::querytest {

// The map's south-west corner in UTM metres.
constexpr float kOriginX = 0;
constexpr float kOriginY = 8000000;
constexpr const char* kRegion = "REGIONES\\1ERA";  // the first item of the region menu

// Zone 3's monthly shares, January first.
constexpr float kZone3Shares[12] = {12, 10, 9, 7, 5, 3, 3, 4, 6, 8, 10, 12};

// UTM centre of the raster cell (column, row) and the value it holds.
double CellCentreX(int column);
double CellCentreY(int row);
inline float CellValue(int column, int row) { return static_cast<float>(1100 + column + row); }

// Rewrites the region's comunas with ARICA (101) as two rings: its ring of
// x 0..30 km and an islet at x 80..82 km, y 50..52 km, beside GENERAL LAGOS
// (102, x 30..70 km).
bool WriteComunasWithAnIslet();

// Adds a second region, "REGIONES\2DA", east of the first: its map of
// x 100..200 km (UTM) by the same 60 km, all of it one comuna (201).
bool WriteNeighbourRegion();

class QueryFixture {
 public:
  QueryFixture();
  ~QueryFixture();
  const std::string& root() const { return dir_.path(); }

 private:
  fixtures::TempDirectory dir_;
  std::filesystem::path previous_;
};

}  // namespace atacor::querytest
