// Building the arc boxes and their grid, and the pixel test of a box.
#include "viewer/mapdata/arcboxes.h"

#include <algorithm>
#include <cmath>

namespace atacor {

MapBox BoxOf(const Vertex* v, int count) {
  MapBox b{v[0].x, v[0].y, v[0].x, v[0].y};
  for (int i = 1; i < count; ++i) {
    b.xMin = std::min(b.xMin, v[i].x);
    b.xMax = std::max(b.xMax, v[i].x);
    b.yMin = std::min(b.yMin, v[i].y);
    b.yMax = std::max(b.yMax, v[i].y);
  }
  return b;
}

void ArcBoxes::Add(const Vertex* vertices, int count) {
  Arc arc;
  if (vertices != nullptr && count >= 1) {
    arc.box = BoxOf(vertices, count);
    arc.chunkStart = static_cast<int32_t>(chunks_.size());
    const int edges = count - 1;
    if (edges > kChunkEdges) {
      for (int first = 0; first < edges; first += kChunkEdges)
        chunks_.push_back(BoxOf(vertices + first, std::min(kChunkEdges, edges - first) + 1));
      arc.chunkCount = static_cast<int32_t>(chunks_.size()) - arc.chunkStart;
    }
    if (!any_) extent_ = arc.box;
    any_ = true;
    extent_.xMin = std::min(extent_.xMin, arc.box.xMin);
    extent_.yMin = std::min(extent_.yMin, arc.box.yMin);
    extent_.xMax = std::max(extent_.xMax, arc.box.xMax);
    extent_.yMax = std::max(extent_.yMax, arc.box.yMax);
  }
  arcs_.push_back(arc);
}

std::span<const MapBox> ArcBoxes::Chunks(int arc) const {
  const Arc& a = arcs_[static_cast<size_t>(arc)];
  if (a.chunkCount == 0) return {};
  return {chunks_.data() + a.chunkStart, static_cast<size_t>(a.chunkCount)};
}

ArcBoxes::CellSpan ArcBoxes::SpanOf(double xMin, double yMin, double xMax, double yMax) const {
  return {columns_.Of(xMin), columns_.Of(xMax), rows_.Of(yMin), rows_.Of(yMax)};
}

void ArcBoxes::Finish() {
  cellStarts_.clear();
  cellArcs_.clear();
  wideArcs_.clear();
  if (!any_) return;
  // About two arcs a cell, the cells as near square on the ground as the
  // layer's shape allows, at most 256 a side.
  const double width = static_cast<double>(extent_.xMax) - extent_.xMin;
  const double height = static_cast<double>(extent_.yMax) - extent_.yMin;
  const double cells = std::clamp(arcs_.size() / 2.0, 1.0, 65536.0);
  const double aspect = width > 0 && height > 0 ? width / height : 1.0;
  auto side = [](double v) { return static_cast<int32_t>(std::clamp(std::round(v), 1.0, 256.0)); };
  const int32_t columnCount = width > 0 ? side(std::sqrt(cells * aspect)) : 1;
  const int32_t rowCount = height > 0 ? side(std::sqrt(cells / aspect)) : 1;
  columns_ = GridAxis(extent_.xMin, extent_.xMax, columnCount);
  rows_ = GridAxis(extent_.yMin, extent_.yMax, rowCount);
  // Count each cell's arcs, turn the counts into offsets, then fill in.
  const size_t cellCount = static_cast<size_t>(columns_.cells) * static_cast<size_t>(rows_.cells);
  cellStarts_.assign(cellCount + 1, 0);
  auto forCells = [&](const CellSpan& s, auto&& f) {
    for (int r = s.r0; r <= s.r1; ++r)
      for (int c = s.c0; c <= s.c1; ++c) f(static_cast<size_t>(r) * static_cast<size_t>(columns_.cells) + c);
  };
  auto spanOf = [&](const Arc& a) { return SpanOf(a.box.xMin, a.box.yMin, a.box.xMax, a.box.yMax); };
  for (int32_t i = 0; i < Count(); ++i) {
    const Arc& a = arcs_[static_cast<size_t>(i)];
    if (a.chunkStart < 0) continue;
    const CellSpan s = spanOf(a);
    if (s.Cells() > kMostCells) {
      wideArcs_.push_back(i);
      continue;
    }
    forCells(s, [&](size_t cell) { ++cellStarts_[cell + 1]; });
  }
  for (size_t c = 1; c <= cellCount; ++c) cellStarts_[c] += cellStarts_[c - 1];
  cellArcs_.resize(static_cast<size_t>(cellStarts_[cellCount]));
  std::vector<int32_t> cursor(cellStarts_.begin(), cellStarts_.end() - 1);
  for (int32_t i = 0; i < Count(); ++i) {
    const Arc& a = arcs_[static_cast<size_t>(i)];
    if (a.chunkStart < 0) continue;
    const CellSpan s = spanOf(a);
    if (s.Cells() > kMostCells) continue;
    forCells(s, [&](size_t cell) { cellArcs_[static_cast<size_t>(cursor[cell]++)] = i; });
  }
}

WorldRect PixelCull::Area(int margin) const {
  const double sx = transform.scaleX, sy = transform.scaleY;
  if (!(sx > 0 && sy > 0 && std::isfinite(sx) && std::isfinite(sy))) return {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
  if (projected) return ground.Grown((margin + 4.0) * metresPerPixel);
  // A column p >= -m needs scale (x - xMin) + 0.5 > -m - 1 and p < width + m
  // needs it below width + m + 1. A row is the job's pixel height less the
  // same rule measured up from yMin; for it to lie within -m .. height + m
  // of the canvas, y must lie within the bounds below. Two more pixels on
  // each side absorb the rounding of these few operations.
  const double m = margin + 4.0;
  const double jobHeight = transform.height;
  return {transform.xMin - m / sx, transform.yMin + (jobHeight - height - m) / sy, transform.xMin + (width + m) / sx,
          transform.yMin + (jobHeight + m) / sy};
}

}  // namespace atacor
