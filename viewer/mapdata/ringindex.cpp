// Building and querying the banded ring index (see ringindex.h for why the
// answers equal the plain rule's).
#include "viewer/mapdata/ringindex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace atacor {

namespace {

constexpr float kIndexLimit = 1e30f;

bool Bounded(float v) { return std::fabs(v) <= kIndexLimit; }  // false for NaN

}  // namespace

bool RingIndex::Indexable(float x, float y) { return Bounded(x) && Bounded(y); }

RingIndex::Ring RingIndex::AddRing(const Vertex* v, int count, bool readable) {
  RingEntry e;
  if (!readable || count < 1 || !SamePoint(v[0].x, v[0].y, v[count - 1].x, v[count - 1].y)) {
    rings_.push_back(e);  // Skip: PointInPolygon answers false for an open ring
    return e.kind;
  }
  bool bounded = true;
  for (int i = 0; i < count && bounded; ++i) bounded = Bounded(v[i].x) && Bounded(v[i].y);
  if (!bounded || static_cast<long long>(pool_.size()) + count > kVertexBudget) {
    e.kind = Ring::Plain;
    plainRings_.push_back(static_cast<int32_t>(rings_.size()));
    rings_.push_back(e);
    return e.kind;
  }

  e.kind = Ring::Indexed;
  e.first = static_cast<int32_t>(pool_.size());
  e.count = count;
  e.minX = e.maxX = v[0].x;
  e.minY = e.maxY = v[0].y;
  for (int i = 0; i < count; ++i) {
    e.minX = std::min(e.minX, v[i].x);
    e.maxX = std::max(e.maxX, v[i].x);
    e.minY = std::min(e.minY, v[i].y);
    e.maxY = std::max(e.maxY, v[i].y);
    e.maxAbs = std::max(e.maxAbs, std::max(std::fabs(v[i].x), std::fabs(v[i].y)));
  }
  pool_.insert(pool_.end(), v, v + count);

  // Bands of about four edges; fewer when long edges would be copied into
  // many bands.
  const double height = static_cast<double>(e.maxY) - static_cast<double>(e.minY);
  int bands = std::clamp((count - 1) / 4, 1, 4096);
  std::vector<int32_t> sizes;
  for (;;) {
    e.bands = bands;
    e.invBandHeight = height > 0 ? bands / height : 0.0;
    sizes.assign(static_cast<size_t>(bands), 0);
    long long total = 0;
    for (int i = 1; i < count; ++i) {
      float lo = std::min(v[i - 1].y, v[i].y), hi = std::max(v[i - 1].y, v[i].y);
      int b0 = BandOf(lo, e.minY, e.invBandHeight, bands), b1 = BandOf(hi, e.minY, e.invBandHeight, bands);
      for (int b = b0; b <= b1; ++b) ++sizes[static_cast<size_t>(b)];
      total += b1 - b0 + 1;
    }
    if (bands == 1 || total <= 4LL * count + 64) break;
    bands = std::max(1, bands / 4);
  }
  e.bandStart = static_cast<int32_t>(bandStarts_.size());
  int32_t base = static_cast<int32_t>(bandEdges_.size());
  std::vector<int32_t> fill(static_cast<size_t>(bands));
  for (int b = 0; b < bands; ++b) {
    bandStarts_.push_back(base);
    fill[static_cast<size_t>(b)] = base;
    base += sizes[static_cast<size_t>(b)];
  }
  bandStarts_.push_back(base);
  bandEdges_.resize(static_cast<size_t>(base));
  for (int i = 1; i < count; ++i) {
    float lo = std::min(v[i - 1].y, v[i].y), hi = std::max(v[i - 1].y, v[i].y);
    int b0 = BandOf(lo, e.minY, e.invBandHeight, bands), b1 = BandOf(hi, e.minY, e.invBandHeight, bands);
    for (int b = b0; b <= b1; ++b) bandEdges_[static_cast<size_t>(fill[static_cast<size_t>(b)]++)] = i;
  }
  rings_.push_back(e);
  return e.kind;
}

void RingIndex::Finish() {
  layerStarts_.clear();
  layerRings_.clear();
  bool any = false;
  float lo = 0, hi = 0;
  int indexed = 0;
  for (const RingEntry& e : rings_) {
    if (e.kind != Ring::Indexed) continue;
    lo = any ? std::min(lo, e.minY) : e.minY;
    hi = any ? std::max(hi, e.maxY) : e.maxY;
    any = true;
    ++indexed;
  }
  layerMinY_ = lo;
  const double height = static_cast<double>(hi) - static_cast<double>(lo);
  int bands = std::clamp(indexed * 2, 1, 4096);
  std::vector<int32_t> sizes;
  for (;;) {
    layerBands_ = bands;
    layerInvBand_ = height > 0 ? bands / height : 0.0;
    sizes.assign(static_cast<size_t>(bands), 0);
    long long total = 0;
    for (const RingEntry& e : rings_) {
      if (e.kind != Ring::Indexed) continue;
      int b0 = BandOf(e.minY, layerMinY_, layerInvBand_, bands), b1 = BandOf(e.maxY, layerMinY_, layerInvBand_, bands);
      for (int b = b0; b <= b1; ++b) ++sizes[static_cast<size_t>(b)];
      total += b1 - b0 + 1;
    }
    if (bands == 1 || total <= 4'000'000) break;
    bands = std::max(1, bands / 4);
  }
  std::vector<int32_t> fill(static_cast<size_t>(bands));
  int32_t base = 0;
  for (int b = 0; b < bands; ++b) {
    layerStarts_.push_back(base);
    fill[static_cast<size_t>(b)] = base;
    base += sizes[static_cast<size_t>(b)];
  }
  layerStarts_.push_back(base);
  layerRings_.resize(static_cast<size_t>(base));
  for (size_t r = 0; r < rings_.size(); ++r) {
    const RingEntry& e = rings_[r];
    if (e.kind != Ring::Indexed) continue;
    int b0 = BandOf(e.minY, layerMinY_, layerInvBand_, bands), b1 = BandOf(e.maxY, layerMinY_, layerInvBand_, bands);
    for (int b = b0; b <= b1; ++b) layerRings_[static_cast<size_t>(fill[static_cast<size_t>(b)]++)] = static_cast<int32_t>(r);
  }
}

bool RingIndex::Contains(int ring, float x, float y) const {
  const RingEntry& e = rings_[static_cast<size_t>(ring)];
  if (y < e.minY || y > e.maxY) return false;  // every edge strictly on one side
  // West of the ring by more than the rounding of the ray arithmetic can
  // bridge: no edge can count for the westward ray, so its count is even.
  // East of it likewise for the eastward ray.
  double margin = (std::fabs(static_cast<double>(x)) + e.maxAbs) * 0x1p-20;
  if (static_cast<double>(x) < e.minX - margin || static_cast<double>(x) > e.maxX + margin) return false;

  const Vertex* v = pool_.data() + e.first;
  const int band = BandOf(y, e.minY, e.invBandHeight, e.bands);
  const int32_t* it = bandEdges_.data() + bandStarts_[static_cast<size_t>(e.bandStart + band)];
  const int32_t* end = bandEdges_.data() + bandStarts_[static_cast<size_t>(e.bandStart + band) + 1];
  const Vertex p{x, y};
  const Vertex east{FLT_MAX, y};
  const Vertex west{-FLT_MAX, y};
  bool eastOdd = false, westOdd = false;
  for (; it < end; ++it) {
    const Vertex a = v[*it - 1];
    const Vertex b = v[*it];
    if (a.y == y) continue;  // an edge starting on the ray's line is skipped for both rays
    if ((a.y < y && b.y < y) || (a.y > y && b.y > y)) continue;
    if (SegmentsCross(a, b, p, east)) eastOdd = !eastOdd;
    if (SegmentsCross(a, b, p, west)) westOdd = !westOdd;
  }
  return eastOdd && westOdd;
}

}  // namespace atacor
