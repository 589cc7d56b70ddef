// Areas and covered cells worked out by hand: squares on the cell grid, a
// square across a cell border, a concave L, a square with a hole, two parts,
// a field smaller than a cell, and the area-weighted mean over a raster
// whose cell (column, row) holds 1000 + 10 column + row.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// The covered cells of a small field come from clipping it against each cell
// of its box, those of a large one column by column and row by row from the
// edges near each; every cell's area must be, bit for bit, what clipping the whole
// shape against the cell's box gives (AreaInBox), on shapes that try the
// clipping: concave and zigzag rings, holes, several parts, vertices and
// edges on the grid lines, rings open or clockwise, a ring that runs back
// over itself, many vertices, and many small fields.
TEST(FieldValues, CoveredCellsAreThoseOfTheWholeShapeClippedCellByCell) {
  PeTiffFile raster = Grid("no-such-file.tif");
  std::vector<std::pair<const char*, Shape>> shapes;
  shapes.push_back({"on the grid lines", {{{Box(1000, 7000, 3000, 9000)}}}});
  shapes.push_back({"a hole", {{{Box(100, 6100, 4900, 9900), Box(1500, 7000, 3700, 8800)}}}});
  Ring comb;  // teeth one and a half cells apart reaching over several rows
  for (int t = 0; t < 6; ++t) {
    comb.push_back({200.0 + t * 1500, 9900});
    comb.push_back({900.0 + t * 1500, 9900});
    comb.push_back({900.0 + t * 1500, 5300});
    comb.push_back({1700.0 + t * 1500, 5300});
  }
  comb.push_back({9500, 4100});
  comb.push_back({200, 4100});
  shapes.push_back({"a comb, open", {{{comb}}}});
  Ring star, clockwise;
  for (int k = 0; k < 5000; ++k) {
    const double angle = 6.283185307179586 * k / 5000, radius = (k % 2 ? 2600 : 4400) + 300 * std::sin(7 * angle);
    star.push_back({5200 + radius * std::cos(angle), 5100 + radius * std::sin(angle)});
  }
  star.push_back(star.front());
  clockwise.assign(star.rbegin(), star.rend());
  shapes.push_back({"a star of 5000 vertices", {{{star}}}});
  shapes.push_back({"the star clockwise, with a square hole", {{{clockwise, Box(4000, 4000, 6000, 6000)}}}});
  shapes.push_back({"two parts and a sliver",
                    {{{Box(0, 9000, 1000, 10000)}},
                     {{{{3000, 9000}, {3000, 9500}, {4000, 9500}, {4000, 9000}}}},
                     {{Box(2000, 1000.5, 7000, 1000.75)}}}});
  shapes.push_back({"running back over itself",
                    {{{{{500, 500}, {8500, 8500}, {500, 8500}, {8500, 500}, {4500, 9500}, {500, 500}}}}}});
  shapes.push_back({"smaller than a cell", {{{Box(1100, 8100, 1200, 8300)}}}});
  // Small fields (clipped cell by cell, the clips that change nothing left
  // out): star-shaped rings of 3 to 12 vertices, some wholly inside a cell,
  // some with vertices on a grid line or a hair beside it, some across the
  // lines x = 0 and y = 0, some with a hole.
  std::mt19937 rng(29);
  std::uniform_real_distribution<double> unit(0, 1);
  const double nudges[] = {0, 0, 1e-9, -1e-9, 1e-12, -3e-13};
  for (int t = 0; t < 400; ++t) {
    const double cx = -700 + 11400 * unit(rng), cy = -1700 + 12400 * unit(rng);
    const double r = t % 3 == 0 ? 20 + 200 * unit(rng) : 100 + 1400 * unit(rng);
    const int n = 3 + static_cast<int>(rng() % 10);
    Ring ring;
    for (int k = 0; k < n; ++k) {
      const double angle = 6.283185307179586 * (k + 0.8 * unit(rng)) / n, radius = r * (0.4 + 0.6 * unit(rng));
      XY p{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
      if (rng() % 4 == 0) p.x = std::round(p.x / 1000) * 1000 + nudges[rng() % 6];
      if (rng() % 4 == 0) p.y = std::round(p.y / 1000) * 1000 + nudges[rng() % 6];
      ring.push_back(p);
    }
    ring.push_back(ring.front());
    Polygon polygon{{ring}};
    if (t % 5 == 0) polygon.rings.push_back(Box(cx - r / 8, cy - r / 8, cx + r / 8, cy + r / 8));
    // Within the cells compared below (columns and rows -1 to 11).
    bool within = true;
    for (const XY& p : ring) within = within && p.x > -1000 && p.x < 12000 && p.y > -2000 && p.y < 11000;
    // And covering some of the cell of its centre (a snapped vertex may fold it).
    const double cellX = std::floor(cx / 1000) * 1000, cellY = std::floor(cy / 1000) * 1000;
    if (within && AreaInBox({polygon}, cellX, cellY, cellX + 1000, cellY + 1000) > 0)
      shapes.push_back({"a small field", {polygon}});
  }
  ASSERT_GT(shapes.size(), 300u);
  for (const auto& [what, shape] : shapes) {
    SCOPED_TRACE(what);
    std::vector<CoveredCell> expected;
    for (int row = -1; row <= 11; ++row)
      for (int column = -1; column <= 11; ++column) {
        const double x0 = raster.xOrigin + (column - 0.5) * raster.cellWidth;
        const double y1 = raster.yOrigin - (row - 0.5) * raster.cellHeight;
        const double area = AreaInBox(shape, x0, y1 - raster.cellHeight, x0 + raster.cellWidth, y1);
        if (area > 0) expected.push_back({column, row, area});
      }
    const std::vector<CoveredCell> cells = CoveredCells(shape, raster);
    ASSERT_EQ(cells.size(), expected.size());
    ASSERT_FALSE(cells.empty());
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].column, expected[i].column) << i;
      EXPECT_EQ(cells[i].row, expected[i].row) << i;
      EXPECT_EQ(cells[i].area, expected[i].area) << i;  // the same arithmetic, not nearly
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
