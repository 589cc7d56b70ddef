// Traces the areas of a label grid (one integer label per cell, 0 for
// none) into polygons. Neighbouring areas share their boundaries exactly:
// every boundary is cut at the grid corners where three labels meet (or two
// meet diagonally), and each piece between two such corners is simplified
// and smoothed once, in a direction fixed by its end points, so both sides
// receive the same vertices. The areas therefore tile the labelled cells
// without gaps or overlaps, however much the pieces are smoothed.
// Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace atacor::sample {

struct LabelGrid {
  int columns = 0, rows = 0;
  std::vector<int32_t> labels;  // row by row from the north; 0 = no label
  // Corner of cell (0, 0) and the cell size: x grows to the east with
  // column, y falls to the south with row.
  double west = 0, north = 0, step = 1;
  int32_t At(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return 0;
    return labels[size_t(row) * columns + column];
  }
};

struct TraceOptions {
  double tolerance = 0.75;  // Douglas-Peucker tolerance, in cells
  int smoothing = 0;        // passes of corner cutting after simplification
};

struct XY {
  double x = 0, y = 0;
};
using Ring = std::vector<XY>;  // closed: first == last
struct Area {
  Ring outer;
  std::vector<Ring> holes;
};

// Areas of every label > 0, in ascending label order; the areas of one
// label in a stable order (by the first corner of their grid outline).
std::map<int32_t, std::vector<Area>> TraceLabels(const LabelGrid& grid, const TraceOptions& options);

}  // namespace atacor::sample
