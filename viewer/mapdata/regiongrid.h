// A grid of settled answers for PvArcLayer::PolygonAt, for callers that ask
// the same layer about very many points (a batch of points, one after
// another in no order): most points then cost one array read instead of a
// walk through ring edges.
//
// Why it is exact. A cell is settled when no edge of any ring comes within a
// margin of it (edge boxes widened by the margin miss the cell). For a point
// in such a cell every edge that meets its horizontal line lies wholly east
// or west of it by more than the ring lookup's own margin, so the lookup
// counts crossings by comparisons alone and its answer is the ring's true
// inside-or-out parity, which cannot change along a path that crosses no
// edge. Settled cells that touch side by side form such paths, so a whole
// group of them has one answer: the lookup's answer at any point of it, which
// is asked once per group.
//
// Points level with a vertex (on a line through a vertex, however far away)
// are no exception: the lookup's half-open crossing rule counts an edge only
// when its ends lie on opposite sides of the line (a vertex on it counting as
// above), which keeps the parity for every point on no edge; the tests hold
// the grid to the plain rule on such lines.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/drawing/worldrect.h"

namespace atacor {

class PvArcLayer;

class RegionGrid {
 public:
  static constexpr int kUnsettled = -2;

  // Builds the grid for the layer as it is loaded now, asking the layer's
  // PolygonAt once per group of settled cells; about cellTarget cells over
  // the layer's extent. Empty (nothing settled) when the layer has no
  // readable rings, more than an int16 of them, or coordinates beyond 1e30.
  explicit RegionGrid(PvArcLayer& layer, int cellTarget = 1 << 18);

  // PolygonAt's answer for a map point when its cell is settled (a ring
  // index or -1), kUnsettled otherwise.
  int Answer(double x, double y) const {
    if (!Inside(x, y)) return kUnsettled;
    const auto column = static_cast<std::int64_t>((x - bounds_.xMin) * inverseCell_);
    const auto row = static_cast<std::int64_t>((y - bounds_.yMin) * inverseCell_);
    if (column >= columns_ || row >= rows_) return kUnsettled;
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

  // Asks the memory system for what Answer will read, so that the reads of
  // many points overlap (a batch prefetches a block of points, then answers).
  void Prefetch(double x, double y) const {
    if (!Inside(x, y)) return;
    const auto column = static_cast<std::int64_t>((x - bounds_.xMin) * inverseCell_);
    const auto row = static_cast<std::int64_t>((y - bounds_.yMin) * inverseCell_);
    if (column >= columns_ || row >= rows_) return;
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(cells_.data() + row * columns_ + column);
#endif
  }

  bool Empty() const { return cells_.empty(); }
  // Share of cells whose answer is settled (0 to 1), for tests and benchmarks.
  double SettledShare() const;

 private:
  // Within the grid's rectangle, west and south edges included, east and
  // north not (false for NaN).
  bool Inside(double x, double y) const {
    return x >= bounds_.xMin && x < bounds_.xMax && y >= bounds_.yMin && y < bounds_.yMax;
  }

  WorldRect bounds_;  // an empty rectangle (maximum = minimum): nothing inside
  double cellSize_ = 1, inverseCell_ = 1;
  std::int64_t columns_ = 0, rows_ = 0;
  std::vector<std::int16_t> cells_;  // row by row from the south-west: ring index, -1 none, or kUnsettled
};

}  // namespace atacor
