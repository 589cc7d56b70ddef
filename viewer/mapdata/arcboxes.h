// ArcBoxes: where the arcs of one layer lie, so that a drawing touches only
// the arcs, and the stretches of long arcs, that its picture can show.
//
// Every arc added with its vertices has a bounding box. An arc of more than
// kChunkEdges edges also has a box per chunk: chunk c holds the edges c K + 1
// .. (c + 1) K (K = kChunkEdges; edge k joins vertex k - 1 to vertex k), so
// its box is that of vertices c K .. (c + 1) K. A uniform grid over the layer
// lists per cell the arcs whose box meets the cell; an arc whose box spans
// many cells is kept once in a list that every query visits instead.
//
// ForArcsMeeting visits the arcs whose box may meet a map rectangle in
// ascending index order, the order in which a layer draws. It is a superset:
// the caller decides each arc, and each chunk, by the exact test of
// PixelCull below. Queries change nothing: several threads may ask at once.
#pragma once

#include <bit>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/maptools.h"
#include "viewer/mapdata/ringindex.h"

namespace atacor {

// A box in map coordinates, as the vertices are stored (single precision).
struct MapBox {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The box of count (at least one) vertices.
MapBox BoxOf(const Vertex* vertices, int count);

class ArcBoxes {
 public:
  static constexpr int kChunkEdges = 32;
  // An arc whose box meets more grid cells than this goes to the list every
  // query visits, so that the grid holds at most this many entries an arc.
  static constexpr int kMostCells = 16;

  // Adds the next arc in layer order: count vertices, or null for an arc
  // that is never drawn (it is then never visited).
  void Add(const Vertex* vertices, int count);
  // Builds the grid; call once after the last Add.
  void Finish();

  int Count() const { return static_cast<int>(arcs_.size()); }
  bool Has(int arc) const { return arcs_[static_cast<size_t>(arc)].chunkStart >= 0; }
  const MapBox& ArcBox(int arc) const { return arcs_[static_cast<size_t>(arc)].box; }
  // The chunk boxes of an arc, empty when it has no more than kChunkEdges
  // edges (its own box is then its one chunk).
  std::span<const MapBox> Chunks(int arc) const;

  template <typename Visit>
  void ForArcsMeeting(const WorldRect& area, Visit&& visit) const;

 private:
  struct Arc {
    MapBox box;
    int32_t chunkStart = -1;  // first of its chunks in chunks_; -1: not drawn
    int32_t chunkCount = 0;
  };
  // The cells a box meets, as column and row ranges.
  struct CellSpan {
    int c0, c1, r0, r1;
    long long Cells() const { return (c1 - c0 + 1LL) * (r1 - r0 + 1LL); }
  };
  CellSpan SpanOf(double xMin, double yMin, double xMax, double yMax) const;

  std::vector<Arc> arcs_;
  std::vector<MapBox> chunks_;
  bool any_ = false;
  MapBox extent_;  // of every arc added with vertices
  GridAxis columns_, rows_;
  std::vector<int32_t> cellStarts_;  // columns * rows + 1 offsets into cellArcs_
  std::vector<int32_t> cellArcs_;    // per cell, ascending arc indices
  std::vector<int32_t> wideArcs_;    // ascending; visited by every query
};

// What the pixels of one canvas can show of a job's map: the exact test
// whether anything drawn inside a map box, with a pen reaching margin pixels
// beyond its line, can paint a pixel of the canvas, and a map rectangle that
// holds every box passing the test, for ArcBoxes::ForArcsMeeting.
//
// The layers' pixel rule (LayerTransform) is monotone in each coordinate, so
// the pixels of a box's vertices lie between those of its corners, and a
// line, a polygon fill or its outline paints only between the pixels of its
// vertices. A box whose corner pixels lie wholly off the canvas (beyond the
// margin) paints nothing there.
//
// A job with a pixel projection places vertices by another rule; its window
// is the envelope of the ground the picture shows (renderjob.h), its scales
// those at the ground's middle. For it a box is shown when it meets the
// window grown by margin pixels at half the smaller scale (the scale of a
// projection varies over a picture, by less than that).
struct PixelCull {
  PixelCull(const RenderJob& job, int width, int height)
      : transform(job), width(width), height(height), projected(job.projection != nullptr), ground(job.window),
        metresPerPixel(2 / std::min(job.scaleX, job.scaleY)) {}

  bool Shows(double x0, double y0, double x1, double y1, int margin) const {
    if (projected) {
      const WorldRect area = Area(margin);
      return x1 >= area.xMin && x0 <= area.xMax && y1 >= area.yMin && y0 <= area.yMax;
    }
    const Point low = transform(x0, y0), high = transform(x1, y1);
    // Pixel rows grow downwards: the top is the pixel of the largest y.
    return high.x >= -margin && low.x < width + margin && low.y >= -margin && high.y < height + margin;
  }
  bool Shows(const MapBox& b, int margin) const { return Shows(b.xMin, b.yMin, b.xMax, b.yMax, margin); }
  // The map rectangle of the canvas grown by margin pixels and a little more,
  // or everything when the job has no usable scale.
  WorldRect Area(int margin) const;

  LayerTransform transform;
  int width, height;
  bool projected;
  WorldRect ground;        // a projected job's window
  double metresPerPixel;   // at most, for a projected job
};

template <typename Visit>
void ArcBoxes::ForArcsMeeting(const WorldRect& area, Visit&& visit) const {
  if (!any_ || !(area.xMax >= extent_.xMin && area.xMin <= extent_.xMax && area.yMax >= extent_.yMin &&
                 area.yMin <= extent_.yMax))
    return;
  const CellSpan span = SpanOf(area.xMin, area.yMin, area.xMax, area.yMax);
  // The cells' lists and the wide list marked in one bit set, read back in
  // ascending order.
  std::vector<uint64_t> marks((arcs_.size() + 63) / 64, 0);
  for (const int32_t arc : wideArcs_) marks[static_cast<size_t>(arc) >> 6] |= uint64_t{1} << (arc & 63);
  for (int r = span.r0; r <= span.r1; ++r) {
    const size_t row = static_cast<size_t>(r) * static_cast<size_t>(columns_.cells);
    const int32_t* begin = cellArcs_.data() + cellStarts_[row + static_cast<size_t>(span.c0)];
    const int32_t* end = cellArcs_.data() + cellStarts_[row + static_cast<size_t>(span.c1) + 1];
    for (const int32_t* a = begin; a != end; ++a) marks[static_cast<size_t>(*a) >> 6] |= uint64_t{1} << (*a & 63);
  }
  for (size_t word = 0; word < marks.size(); ++word)
    for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1)
      visit(static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
}

}  // namespace atacor
