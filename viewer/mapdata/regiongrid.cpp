// Building the grid: mark the cells that edge boxes (widened by the margin)
// reach, take the settled cells of each row as runs, join runs of adjacent
// rows that share a column into groups, ask the layer once per group.
#include "viewer/mapdata/regiongrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "viewer/mapdata/arclayer.h"

namespace atacor {
namespace {

struct Run {
  std::int64_t row;
  std::int64_t first, end;  // columns first..end-1
};

int Find(std::vector<int>& parent, int i) {
  while (parent[static_cast<size_t>(i)] != i) {
    parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    i = parent[static_cast<size_t>(i)];
  }
  return i;
}

}  // namespace

RegionGrid::RegionGrid(PvArcLayer& layer, int cellTarget) {
  bounds_ = {};
  if (!layer.IsOpen() || layer.Count() <= 0 || layer.Count() > 32767 || cellTarget < 1) return;
  std::vector<Vertex> buffer(PvArcLayer::kMaxVertices);
  double lowX = HUGE_VAL, highX = -HUGE_VAL, lowY = HUGE_VAL, highY = -HUGE_VAL;
  for (int i = 0; i < layer.Count(); ++i) {
    if (!layer.ReadVertices(i, buffer.data())) continue;
    for (int k = 0; k < layer.Item(i).VertexCount; ++k) {
      const double x = buffer[static_cast<size_t>(k)].x, y = buffer[static_cast<size_t>(k)].y;
      // Beyond 1e30 (or not finite) the lookup turns to its plain rule,
      // whose float rays this reasoning does not cover.
      if (!(std::fabs(x) <= 1e30 && std::fabs(y) <= 1e30)) return;
      lowX = std::min(lowX, x), highX = std::max(highX, x);
      lowY = std::min(lowY, y), highY = std::max(highY, y);
    }
  }
  if (lowX > highX) return;
  const double largest = std::max({std::fabs(lowX), std::fabs(highX), std::fabs(lowY), std::fabs(highY)});
  // The ring lookup decides an edge by comparisons once it lies farther than
  // (|x| + largest) 2^-20 from the point, below largest 2^-18 for any point
  // of the grid (|x| stays under twice the largest); twice that, and a
  // metre, covers it and the rounding of points to floats.
  const double margin = 1.0 + largest * 0x1p-17;
  const double width = highX - lowX + 2 * margin, height = highY - lowY + 2 * margin;
  cellSize_ = std::max(std::sqrt(width * height / cellTarget), 1.0);
  inverseCell_ = 1.0 / cellSize_;
  columns_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(width * inverseCell_)));
  rows_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(height * inverseCell_)));
  if (columns_ * rows_ > 4LL * cellTarget + 4 * (columns_ + rows_)) return;  // degenerate extent
  bounds_.xMin = lowX - margin;
  bounds_.yMin = lowY - margin;
  bounds_.xMax = bounds_.xMin + static_cast<double>(columns_) * cellSize_;
  bounds_.yMax = bounds_.yMin + static_cast<double>(rows_) * cellSize_;

  std::vector<std::uint8_t> reached(static_cast<size_t>(columns_ * rows_), 0);
  // Every value marked lies within the extent widened by the margin, so the
  // scaled value is not negative and truncation is the floor.
  auto cellOf = [](double v, double origin, double inverse, std::int64_t count) {
    const double t = (v - origin) * inverse;
    if (!(t > 0)) return std::int64_t{0};
    return std::min(static_cast<std::int64_t>(t), count - 1);
  };
  // Dense vertices mark the same cell edge after edge: the last box marked
  // is not marked again.
  std::int64_t lastBox[4] = {-1, -1, -1, -1};
  auto markCells = [&](std::int64_t c0, std::int64_t c1, std::int64_t r0, std::int64_t r1) {
    if (c0 == lastBox[0] && c1 == lastBox[1] && r0 == lastBox[2] && r1 == lastBox[3]) return;
    lastBox[0] = c0, lastBox[1] = c1, lastBox[2] = r0, lastBox[3] = r1;
    // A box spans a few cells: a plain loop, not a fill call per row.
    for (std::int64_t r = r0; r <= r1; ++r) {
      std::uint8_t* row = reached.data() + r * columns_;
      for (std::int64_t c = c0; c <= c1; ++c) row[c] = 1;
    }
  };
  auto markBox = [&](double ax, double ay, double bx, double by) {
    markCells(cellOf(std::min(ax, bx) - margin, bounds_.xMin, inverseCell_, columns_),
              cellOf(std::max(ax, bx) + margin, bounds_.xMin, inverseCell_, columns_),
              cellOf(std::min(ay, by) - margin, bounds_.yMin, inverseCell_, rows_),
              cellOf(std::max(ay, by) + margin, bounds_.yMin, inverseCell_, rows_));
  };
  // Each vertex's cells once: the cells of its coordinates less and plus
  // the margin. cellOf keeps the order of values, so the cells of an edge's
  // widened box are the least and greatest of its two ends' cells, which is
  // what markBox would find for the edge.
  struct VertexCells {
    std::int64_t west, east, south, north;
  };
  // Four plain loops over the ring's vertices, one a side, which the compiler
  // can run several vertices at a time; the clamp in doubles gives cellOf's
  // cells for the finite values a grid holds.
  std::vector<std::int32_t> west(PvArcLayer::kMaxVertices), east(west.size()), south(west.size()),
      north(west.size());
  const double lastColumn = static_cast<double>(columns_ - 1), lastRow = static_cast<double>(rows_ - 1);
  auto sideCells = [&](const Vertex* v, int n, bool alongX, double shift, std::int32_t* out) {
    const double origin = alongX ? bounds_.xMin : bounds_.yMin, last = alongX ? lastColumn : lastRow;
    for (int k = 0; k < n; ++k) {
      const double t = ((static_cast<double>(alongX ? v[k].x : v[k].y) + shift) - origin) * inverseCell_;
      out[k] = static_cast<std::int32_t>(std::min(std::max(t, 0.0), last));
    }
  };
  // A long edge would mark its whole box; in pieces of half a cell each
  // piece's box (widened by the margin, which also covers the rounding of
  // the piece ends) marks only the cells along it.
  const double twoPerCell = 2.0 * inverseCell_;  // pieces per unit of length
  auto mark = [&](const Vertex& a, const Vertex& b, const VertexCells& ca, const VertexCells& cb) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double pieces = std::ceil(std::max(std::fabs(dx), std::fabs(dy)) * twoPerCell);
    if (!(pieces > 1) || pieces > 1e6) {
      markCells(std::min(ca.west, cb.west), std::max(ca.east, cb.east), std::min(ca.south, cb.south),
                std::max(ca.north, cb.north));
      return;
    }
    const int n = static_cast<int>(pieces);
    for (int i = 0; i < n; ++i) {
      const double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n;
      markBox(a.x + dx * t0, a.y + dy * t0, a.x + dx * t1, a.y + dy * t1);
    }
  };
  for (int i = 0; i < layer.Count(); ++i) {
    if (!layer.ReadVertices(i, buffer.data())) continue;
    const int n = layer.Item(i).VertexCount;
    sideCells(buffer.data(), n, true, -margin, west.data());
    sideCells(buffer.data(), n, true, margin, east.data());
    sideCells(buffer.data(), n, false, -margin, south.data());
    sideCells(buffer.data(), n, false, margin, north.data());
    auto cellsOf = [&](int k) {
      const size_t i = static_cast<size_t>(k);
      return VertexCells{west[i], east[i], south[i], north[i]};
    };
    for (int k = 1; k < n; ++k)
      mark(buffer[static_cast<size_t>(k - 1)], buffer[static_cast<size_t>(k)], cellsOf(k - 1), cellsOf(k));
    // The closing edge, in case the rule counts it.
    mark(buffer[static_cast<size_t>(n - 1)], buffer[0], cellsOf(n - 1), cellsOf(0));
  }

  std::vector<Run> runs;
  std::vector<size_t> rowStart(static_cast<size_t>(rows_) + 1, 0);
  for (std::int64_t r = 0; r < rows_; ++r) {
    rowStart[static_cast<size_t>(r)] = runs.size();
    const std::uint8_t* row = reached.data() + r * columns_;
    for (std::int64_t c = 0; c < columns_;) {
      if (row[c]) {
        ++c;
        continue;
      }
      std::int64_t end = c;
      while (end < columns_ && !row[end]) ++end;
      runs.push_back({r, c, end});
      c = end;
    }
  }
  rowStart[static_cast<size_t>(rows_)] = runs.size();
  std::vector<int> parent(runs.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (std::int64_t r = 1; r < rows_; ++r) {
    size_t a = rowStart[static_cast<size_t>(r - 1)], aEnd = rowStart[static_cast<size_t>(r)];
    size_t b = aEnd, bEnd = rowStart[static_cast<size_t>(r + 1)];
    while (a < aEnd && b < bEnd) {
      if (runs[a].first < runs[b].end && runs[b].first < runs[a].end) {
        int ra = Find(parent, static_cast<int>(a)), rb = Find(parent, static_cast<int>(b));
        if (ra != rb) parent[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
      }
      if (runs[a].end < runs[b].end) {
        ++a;
      } else {
        ++b;
      }
    }
  }
  std::vector<int> answer(runs.size(), kUnsettled);
  cells_.assign(static_cast<size_t>(columns_ * rows_), static_cast<std::int16_t>(kUnsettled));
  for (size_t i = 0; i < runs.size(); ++i) {
    const int root = Find(parent, static_cast<int>(i));
    int& value = answer[static_cast<size_t>(root)];
    if (value == kUnsettled) {
      // Asked at the centre of the group's first cell.
      const Run& first = runs[static_cast<size_t>(root)];
      value = layer.PolygonAt(bounds_.xMin + (static_cast<double>(first.first) + 0.5) * cellSize_,
                              bounds_.yMin + (static_cast<double>(first.row) + 0.5) * cellSize_);
    }
    std::fill(cells_.begin() + runs[i].row * columns_ + runs[i].first,
              cells_.begin() + runs[i].row * columns_ + runs[i].end, static_cast<std::int16_t>(value));
  }
}

double RegionGrid::SettledShare() const {
  if (cells_.empty()) return 0;
  const auto settled = std::count_if(cells_.begin(), cells_.end(), [](std::int16_t v) { return v != kUnsettled; });
  return static_cast<double>(settled) / static_cast<double>(cells_.size());
}

}  // namespace atacor
