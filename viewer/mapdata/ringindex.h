// Lookup index behind PvArcLayer::PolygonAt. It answers exactly what the
// plain rule answers (PointInRing over every ring in index order, first
// hit wins) but looks at few rings and few edges: a uniform grid over the
// layer lists, per cell, the rings whose bounding box (widened by the x
// margin below) meets the cell, and each ring keeps its edges, as coordinates,
// in horizontal bands of the ring, so a point reads one short contiguous run.
//
// Why it is exact, for a point and ring with coordinates within 1e30:
// - An edge whose ends lie strictly on one side of the ray's line never counts
//   for either ray, and an edge starting on the line is skipped.
// - For every other edge the eastward ray's end (FLT_MAX, y) lies on one side
//   of the edge's line and the westward one on the other, by a factor of 1e8
//   that no rounding bridges. So with side = the rule's own rounded side value
//   of the point against the edge, the eastward ray counts the edge when side
//   has the sign of the edge's direction in y (or is 0) and the westward ray
//   when it has the opposite sign (or is 0).
// - When both ends of such an edge lie east of the point by more than
//   (|x| + largest coordinate of the ring) * 2^-20, the rounded differences
//   keep their order and side has the eastward sign strictly; likewise to the
//   west. Those edges are decided by two comparisons.
// - That gives PointInPolygon's answer; a point level with a vertex of the
//   ring is then looked at again as PointInRing does, over the band's edges,
//   which include every edge that meets the ray's line.
// Points and rings with coordinates beyond 1e30 or not finite are left to the
// plain rule, where the float arithmetic of the rays no longer behaves.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/drawing/graphtools.h"

namespace atacor {

// A uniform division of one axis into cells starting at origin. Monotone in
// v, which is what makes bucketing sound: a range lo..hi is stored in
// cells Of(lo)..Of(hi), so every range holding v is in cell Of(v).
struct GridAxis {
  double origin = 0;
  double inverseCellSize = 0;  // 0 when the axis has no extent
  int32_t cells = 1;

  GridAxis() = default;
  GridAxis(double low, double high, int32_t cellCount);
  int Of(double v) const {
    const double t = (v - origin) * inverseCellSize;
    if (!(t >= 0)) return 0;
    if (t >= cells) return cells - 1;
    return static_cast<int>(t);
  }
};

class RingIndex {
 public:
  // Outcome of AddRing for one ring.
  enum class Ring : uint8_t { Skip, Plain, Indexed };

  // Edge entries (16 bytes each) an index may hold in all, about 128 MB;
  // rings beyond it use the plain rule.
  static constexpr long long kEdgeBudget = 8'000'000;

  explicit RingIndex(long long edgeBudget = kEdgeBudget) : edgeBudget_(edgeBudget) {}

  // Rings are added in layer order. Skip: never contains anything (vertices
  // unreadable, or first and last vertex differ). Plain: the caller applies
  // the plain rule (coordinates beyond 1e30 or not finite, or the edge budget
  // is spent). Returns the kind stored for the ring.
  Ring AddRing(const Vertex* vertices, int count, bool readable);
  // Makes room for rings holding about this many vertices in all, so that
  // AddRing does not move what it has stored; optional.
  void Reserve(long long vertices, int rings);
  // Builds the layer grid; call once after the last AddRing.
  void Finish();

  // True when the point can go through the index (finite, within 1e30).
  static bool Indexable(float x, float y);
  // Calls visit(i) for the candidate rings of the point in ascending index
  // order: the indexed rings listed in its grid cell and every Plain ring.
  // Stops and returns the ring for which visit returns true; -1 when none.
  template <typename Visit>
  int ForCandidates(float x, float y, Visit&& visit) const;

  Ring Kind(int ring) const { return rings_[static_cast<size_t>(ring)].kind; }
  // The indexed test for one ring; only for rings of kind Indexed.
  bool Contains(int ring, float x, float y) const;

  int RingCount() const { return static_cast<int>(rings_.size()); }
  long long EdgeEntryCount() const { return edgeCount_; }
  int GridColumns() const { return columns_.cells; }
  int GridRows() const { return rows_.cells; }

 private:
  struct RingEntry {
    Ring kind = Ring::Skip;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float maxAbs = 0;       // largest coordinate magnitude, for the x margin
    GridAxis bands;         // horizontal bands over minY..maxY
    int32_t bandStart = 0;  // first of its bands.cells + 1 offsets in bandStarts_
  };

  std::vector<RingEntry> rings_;
  std::vector<int32_t> bandStarts_;  // per ring: first edge entry of each band, and the end
  // Per band of k entries, 4k floats: the k start eastings, the k start
  // northings, the k end eastings, the k end northings of the edges whose
  // northing range meets the band (edge i joins vertex i-1 to vertex i).
  std::vector<float> edgeData_;
  long long edgeCount_ = 0;
  long long edgeBudget_;

  // Layer grid over the indexed rings' boxes, x widened by the margin.
  bool gridEmpty_ = true;
  double gridMinX_ = 0, gridMaxX_ = 0;
  float gridMinY_ = 0, gridMaxY_ = 0;
  GridAxis columns_, rows_;
  std::vector<int32_t> cellStarts_;  // columns * rows + 1 offsets into cellRings_
  std::vector<int32_t> cellRings_;   // per cell, ascending ring indices
  std::vector<int32_t> plainRings_;  // rings that every query visits
};

template <typename Visit>
int RingIndex::ForCandidates(float x, float y, Visit&& visit) const {
  const int32_t* a = nullptr;
  const int32_t* aEnd = nullptr;
  if (!gridEmpty_ && x >= gridMinX_ && x <= gridMaxX_ && y >= gridMinY_ && y <= gridMaxY_) {
    const size_t cell = static_cast<size_t>(rows_.Of(y)) * static_cast<size_t>(columns_.cells) +
                        static_cast<size_t>(columns_.Of(x));
    a = cellRings_.data() + cellStarts_[cell];
    aEnd = cellRings_.data() + cellStarts_[cell + 1];
  }
  const int32_t* b = plainRings_.data();
  const int32_t* bEnd = b + plainRings_.size();
  // Merge the cell's rings and the plain rings in ascending order.
  while (a < aEnd || b < bEnd) {
    const int ring = (b == bEnd || (a < aEnd && *a < *b)) ? *a++ : *b++;
    if (visit(ring)) return ring;
  }
  return -1;
}

}  // namespace atacor
