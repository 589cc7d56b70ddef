// Areas and covered cells worked out by hand: squares on the cell grid, a
// square across a cell border, a concave L, a square with a hole, two parts,
// a field smaller than a cell, and the area-weighted mean over a raster
// whose cell (column, row) holds 1000 + 10 column + row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "tools/fields/field_values.h"

namespace atacor::fields {
namespace {

// A raster georeference with cells of 1000 m whose cell (0, 0) spans x 0..1000
// and y 9000..10000 (centre 500, 9500).
PeTiffFile Grid(const std::string& path) {
  PeTiffFile raster(path);
  raster.xOrigin = 500;
  raster.yOrigin = 9500;
  raster.cellWidth = 1000;
  raster.cellHeight = 1000;
  return raster;
}

Ring Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

TEST(FieldValues, AreasAndCoveredCellsByHand) {
  PeTiffFile raster = Grid("no-such-file.tif");
  struct Case {
    const char* what;
    Shape shape;
    double area;
    std::vector<CoveredCell> cells;  // row by row, west to east
  } cases[] = {
      {"four whole cells", {{{Box(1000, 7000, 3000, 9000)}}}, 4e6,
       {{1, 1, 1e6}, {2, 1, 1e6}, {1, 2, 1e6}, {2, 2, 1e6}}},
      {"a cell's size across a border", {{{Box(1500, 8000, 2500, 9000)}}}, 1e6, {{1, 1, 5e5}, {2, 1, 5e5}}},
      {"smaller than a cell", {{{Box(1100, 8100, 1200, 8300)}}}, 2e4, {{1, 1, 2e4}}},
      {"concave L over three cells",
       {{{{{0, 8000}, {2000, 8000}, {2000, 9000}, {1000, 9000}, {1000, 10000}, {0, 10000}, {0, 8000}}}}},
       3e6,
       {{0, 0, 1e6}, {0, 1, 1e6}, {1, 1, 1e6}}},
      {"a hole takes its cell away", {{{Box(0, 7000, 3000, 10000), Box(1000, 8000, 2000, 9000)}}}, 8e6,
       {{0, 0, 1e6}, {1, 0, 1e6}, {2, 0, 1e6}, {0, 1, 1e6}, {2, 1, 1e6}, {0, 2, 1e6}, {1, 2, 1e6}, {2, 2, 1e6}}},
      {"two parts, ring given clockwise and open",
       {{{Box(0, 9000, 1000, 10000)}}, {{{{3000, 9000}, {3000, 9500}, {4000, 9500}, {4000, 9000}}}}},
       1.5e6,
       {{0, 0, 1e6}, {3, 0, 5e5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(ShapeArea(c.shape), c.area, 1e-6);
    std::vector<CoveredCell> cells = CoveredCells(c.shape, raster);
    ASSERT_EQ(cells.size(), c.cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].column, c.cells[i].column) << i;
      EXPECT_EQ(cells[i].row, c.cells[i].row) << i;
      EXPECT_NEAR(cells[i].area, c.cells[i].area, 1e-6) << i;
    }
  }
}

TEST(FieldValues, MeanIsWeightedByTheCoveredPartAndSkipsCellsWithoutValue) {
  fixtures::TempDirectory dir;
  formats::TiffRaster image;
  image.width = 4;
  image.length = 3;
  image.bitsPerSample = 16;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) image.samples.push_back(static_cast<uint32_t>(1000 + 10 * column + row));
  std::string path = dir.File("r.tif");
  ASSERT_TRUE(formats::WriteBytes(path, formats::BuildTiff(image)));
  PeTiffFile raster = Grid(path);
  PeTiffSession session(raster);
  struct Case {
    const char* what;
    Shape shape;
    std::optional<double> mean;
  } cases[] = {
      {"four cells", {{{Box(1000, 7000, 3000, 9000)}}}, (1011 + 1021 + 1012 + 1022) / 4.0},
      {"half and half", {{{Box(1500, 8000, 2500, 9000)}}}, (1011 + 1021) / 2.0},
      {"a quarter and three quarters", {{{Box(1750, 8000, 2750, 9000)}}}, 0.25 * 1011 + 0.75 * 1021},
      {"small, inside one cell", {{{Box(3100, 7100, 3200, 7200)}}}, 1032.0},
      {"half outside the raster east", {{{Box(3500, 9000, 4500, 10000)}}}, 1030.0},
      {"wholly outside", {{{Box(9000, 9000, 9500, 9500)}}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<double> mean = MeanAnnual(c.shape, raster, session);
    ASSERT_EQ(mean.has_value(), c.mean.has_value());
    if (mean) {
      EXPECT_NEAR(*mean, *c.mean, 1e-9);
    }
  }
}

}  // namespace
}  // namespace atacor::fields
