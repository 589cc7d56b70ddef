// Lookup index behind PvArcLayer::PolygonAt. It answers exactly what the
// plain rule answers (PointInPolygon over every ring in index order, first
// hit wins) but looks at few edges: rings are bucketed in horizontal bands of
// the whole layer, and each ring's edges in horizontal bands of the ring, so a
// horizontal ray through the point meets only the edges of its band.
//
// Why it is exact: an edge whose two ends lie strictly on the same side of
// the ray's line never counts for either ray, and an edge that starts on the
// line is skipped; every other edge is evaluated with SegmentsCross itself.
// Points and rings with coordinates beyond 1e30 or not finite are left to the
// plain rule, where the float arithmetic of the rays no longer behaves.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/drawing/graphtools.h"

namespace atacor {

// Band of a northing among bands equal slices starting at minY. Monotone in
// v, which is what makes bucketing sound: an edge spanning lo..hi is stored in
// BandOf(lo)..BandOf(hi), so every edge whose span holds y is in BandOf(y).
inline int BandOf(float v, float minY, double invBandHeight, int bands) {
  double t = (static_cast<double>(v) - static_cast<double>(minY)) * invBandHeight;
  if (!(t >= 0)) return 0;
  if (t >= bands) return bands - 1;
  return static_cast<int>(t);
}

class RingIndex {
 public:
  // Outcome of Contains for one ring.
  enum class Ring : uint8_t { Skip, Plain, Indexed };

  // Rings are added in layer order. Skip: never contains anything (vertices
  // unreadable, or first and last vertex differ). Plain: the caller applies
  // the plain rule. Returns the ring's kind as stored (an indexable ring may be
  // downgraded to Plain when the vertex budget is spent).
  Ring AddRing(const Vertex* vertices, int count, bool readable);
  // Builds the layer-wide bands; call once after the last AddRing.
  void Finish();

  // True when the point can go through the index (finite, within 1e30).
  static bool Indexable(float x, float y);
  // Calls visit(i) for the candidate rings at northing y in ascending index
  // order: indexed rings whose northing range holds y, and every Plain ring.
  // Stops and returns the ring for which visit returns true; -1 when none.
  template <typename Visit>
  int ForCandidates(float y, Visit&& visit) const;

  Ring Kind(int ring) const { return rings_[static_cast<size_t>(ring)].kind; }
  // The indexed test for one ring; only for rings of kind Indexed.
  bool Contains(int ring, float x, float y) const;

  int RingCount() const { return static_cast<int>(rings_.size()); }
  long long IndexedVertexCount() const { return static_cast<long long>(pool_.size()); }

  // Vertices an index may copy in all (about 64 MB); later rings use the plain rule.
  static constexpr long long kVertexBudget = 8'000'000;

 private:
  struct RingEntry {
    Ring kind = Ring::Skip;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float maxAbs = 0;      // largest coordinate magnitude, for the x margin
    int32_t first = 0;     // first vertex in pool_
    int32_t count = 0;
    int32_t bands = 0;     // number of bands of this ring
    int32_t bandStart = 0; // first entry of its band table in bandStarts_
    double invBandHeight = 0;
  };

  std::vector<RingEntry> rings_;
  std::vector<Vertex> pool_;
  std::vector<int32_t> bandStarts_;  // per ring: bands + 1 offsets into bandEdges_
  std::vector<int32_t> bandEdges_;   // edge i joins vertex i-1 to vertex i (pool-relative to ring)

  // Layer-wide bands of ring indices.
  float layerMinY_ = 0;
  double layerInvBand_ = 0;
  int32_t layerBands_ = 0;
  std::vector<int32_t> layerStarts_;
  std::vector<int32_t> layerRings_;
  std::vector<int32_t> plainRings_;  // rings that every query visits
};

template <typename Visit>
int RingIndex::ForCandidates(float y, Visit&& visit) const {
  if (layerBands_ == 0) return -1;
  int band = BandOf(y, layerMinY_, layerInvBand_, layerBands_);
  const int32_t* a = layerRings_.data() + layerStarts_[static_cast<size_t>(band)];
  const int32_t* aEnd = layerRings_.data() + layerStarts_[static_cast<size_t>(band) + 1];
  const int32_t* b = plainRings_.data();
  const int32_t* bEnd = b + plainRings_.size();
  // Merge the band's rings and the plain rings in ascending order.
  while (a < aEnd || b < bEnd) {
    int ring;
    if (b == bEnd || (a < aEnd && *a < *b)) {
      ring = *a++;
      const RingEntry& e = rings_[static_cast<size_t>(ring)];
      if (y < e.minY || y > e.maxY) continue;
    } else {
      ring = *b++;
    }
    if (visit(ring)) return ring;
  }
  return -1;
}

}  // namespace atacor
