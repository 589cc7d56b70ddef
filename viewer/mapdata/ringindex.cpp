// Building and querying the ring index (see ringindex.h for why the answers
// equal the plain rule's).
#include "viewer/mapdata/ringindex.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace atacor {

namespace {

constexpr float kIndexLimit = 1e30f;

bool Bounded(float v) { return std::fabs(v) <= kIndexLimit; }  // false for NaN

// The x margin of the exactness argument for a point x and a ring whose
// coordinates are at most maxAbs in magnitude.
double Margin(double x, double maxAbs) { return (std::fabs(x) + maxAbs) * 0x1p-20; }

// The nearest floats at or beyond a double bound, upwards and downwards.
float OutwardUp(double v) {
  float f = static_cast<float>(v);
  return f < v ? std::nextafter(f, HUGE_VALF) : f;
}
float OutwardDown(double v) {
  float f = static_cast<float>(v);
  return f > v ? std::nextafter(f, -HUGE_VALF) : f;
}

// Cells of a ring in the layer grid, and bands of an edge in a ring: ranges
// whose cell spans are counted first, then filled in, as offset tables.
struct Span {
  int first, last;
};

}  // namespace

GridAxis::GridAxis(double low, double high, int32_t cellCount) : origin(low), cells(std::max(1, cellCount)) {
  const double size = high - low;
  inverseCellSize = size > 0 ? cells / size : 0.0;
}

bool RingIndex::Indexable(float x, float y) { return Bounded(x) && Bounded(y); }

void RingIndex::Reserve(long long vertices, int rings) {
  // At most one and a half edge copies per edge and 64 more per ring (the band cap of
  // AddRing), within the budget: the edge data then never moves as it grows.
  const long long entries = std::min(edgeBudget_, 3 * std::max(0LL, vertices) / 2 + 64LL * std::max(0, rings));
  try {
    edgeData_.reserve(4 * static_cast<size_t>(entries));
    rings_.reserve(static_cast<size_t>(std::max(0, rings)));
    bandStarts_.reserve(static_cast<size_t>(std::max(0, rings)) * 2);
  } catch (const std::bad_alloc&) {
    // Only a saving: AddRing grows what it needs as it goes.
  }
}

RingIndex::Ring RingIndex::AddRing(const Vertex* v, int count, bool readable) {
  RingEntry e;
  if (!readable || count < 1 || !SamePoint(v[0].x, v[0].y, v[count - 1].x, v[count - 1].y)) {
    rings_.push_back(e);  // Skip: PointInPolygon answers false for an open ring
    return e.kind;
  }
  bool bounded = true;
  for (int i = 0; i < count && bounded; ++i) bounded = Bounded(v[i].x) && Bounded(v[i].y);
  e.minX = e.maxX = v[0].x;
  e.minY = e.maxY = v[0].y;
  for (int i = 0; i < count && bounded; ++i) {
    e.minX = std::min(e.minX, v[i].x);
    e.maxX = std::max(e.maxX, v[i].x);
    e.minY = std::min(e.minY, v[i].y);
    e.maxY = std::max(e.maxY, v[i].y);
    e.maxAbs = std::max(e.maxAbs, std::max(std::fabs(v[i].x), std::fabs(v[i].y)));
  }

  // Bands: the most (up to one per two edges) whose copies stay within one and a half
  // per edge; a band then holds about the edges a horizontal line crosses.
  const int edges = count - 1;
  const double height = static_cast<double>(e.maxY) - static_cast<double>(e.minY);
  const long long cap = 3LL * edges / 2 + 64;
  // The bands each edge meets under an axis, into spans_ (first and last
  // band per edge); returns the copies they make in all.
  spans_.resize(2 * static_cast<size_t>(std::max(edges, 0)));
  int32_t* spans = spans_.data();
  auto measure = [&](const GridAxis& axis) {
    long long total = 0;
    for (int i = 1; i < count; ++i) {
      const float lo = std::min(v[i - 1].y, v[i].y), hi = std::max(v[i - 1].y, v[i].y);
      const int32_t first = axis.Of(lo), last = axis.Of(hi);
      spans[2 * (i - 1)] = first;
      spans[2 * (i - 1) + 1] = last;
      total += last - first + 1;
    }
    return total;
  };
  GridAxis bands(e.minY, e.maxY, 1);
  long long total = edges;
  bool measured = false;
  if (bounded && height > 0) {
    // An edge of height dy meets about 1 + n dy / height of n bands, so the
    // copies grow about linearly in n: start from the largest power of two
    // that estimate allows and halve while the exact count is over the cap
    // (one or two passes over the edges instead of one per doubling).
    double climb = 0;
    for (int i = 1; i < count; ++i) climb += std::fabs(static_cast<double>(v[i].y) - static_cast<double>(v[i - 1].y));
    const int most = std::min(edges / 2, 8192);
    int n = 1;
    while (n * 2 <= most && edges + 2.0 * n * climb / height <= static_cast<double>(cap)) n *= 2;
    for (; n >= 2; n /= 2) {
      const GridAxis candidate(e.minY, e.maxY, n);
      const long long t = measure(candidate);
      if (t > cap) continue;
      bands = candidate;
      total = t;
      measured = true;
      break;
    }
  }

  if (!bounded || edgeCount_ + total > edgeBudget_) {
    e.kind = Ring::Plain;
    plainRings_.push_back(static_cast<int32_t>(rings_.size()));
    rings_.push_back(e);
    return e.kind;
  }

  e.kind = Ring::Indexed;
  e.bands = bands;
  e.bandStart = static_cast<int32_t>(bandStarts_.size());
  if (!measured) std::fill(spans_.begin(), spans_.end(), 0);  // one band holds every edge
  const size_t bandCount = static_cast<size_t>(bands.cells);
  bandFill_.assign(bandCount, 0);
  for (int i = 1; i < count; ++i)
    for (int32_t b = spans[2 * (i - 1)]; b <= spans[2 * (i - 1) + 1]; ++b) ++bandFill_[static_cast<size_t>(b)];
  int32_t base = static_cast<int32_t>(edgeCount_);
  for (size_t b = 0; b < bandCount; ++b) {
    bandStarts_.push_back(base);
    base += bandFill_[b];
  }
  bandStarts_.push_back(base);
  edgeCount_ = base;
  edgeData_.resize(4 * static_cast<size_t>(base));
  // Per band: where its next edge goes and how many edges it holds (the
  // distance between its four coordinate runs).
  bandCursor_.resize(bandCount);
  for (size_t b = 0; b < bandCount; ++b) {
    const int32_t first = bandStarts_[static_cast<size_t>(e.bandStart) + b];
    bandCursor_[b] = {edgeData_.data() + 4 * static_cast<size_t>(first), static_cast<size_t>(bandFill_[b])};
  }
  for (int i = 1; i < count; ++i) {
    const float ax = v[i - 1].x, ay = v[i - 1].y, bx = v[i].x, by = v[i].y;
    for (int32_t b = spans[2 * (i - 1)]; b <= spans[2 * (i - 1) + 1]; ++b) {
      BandCursor& c = bandCursor_[static_cast<size_t>(b)];
      float* block = c.next++;
      block[0] = ax;
      block[c.size] = ay;
      block[2 * c.size] = bx;
      block[3 * c.size] = by;
    }
  }
  rings_.push_back(e);
  return e.kind;
}

void RingIndex::Finish() {
  std::vector<int32_t>().swap(spans_);
  std::vector<int32_t>().swap(bandFill_);
  std::vector<BandCursor>().swap(bandCursor_);
  cellStarts_.clear();
  cellRings_.clear();
  gridEmpty_ = true;
  int indexed = 0;
  float maxAbs = 0;
  for (const RingEntry& e : rings_) {
    if (e.kind != Ring::Indexed) continue;
    gridMinY_ = indexed ? std::min(gridMinY_, e.minY) : e.minY;
    gridMaxY_ = indexed ? std::max(gridMaxY_, e.maxY) : e.maxY;
    gridMinX_ = indexed ? std::min<double>(gridMinX_, e.minX) : e.minX;
    gridMaxX_ = indexed ? std::max<double>(gridMaxX_, e.maxX) : e.maxX;
    maxAbs = std::max(maxAbs, e.maxAbs);
    ++indexed;
  }
  if (indexed == 0) return;
  // A point within the grid has |x| <= 2 maxAbs, so its margin against any
  // ring is below 3 maxAbs 2^-20 < m; a point outside it is farther from
  // every ring than its own margin and no indexed ring holds it.
  const double m = 4.0 * maxAbs * 0x1p-20;
  gridMinX_ -= m;
  gridMaxX_ += m;

  const double width = gridMaxX_ - gridMinX_;
  const double height = static_cast<double>(gridMaxY_) - static_cast<double>(gridMinY_);
  std::vector<Span> columnSpans(rings_.size()), rowSpans(rings_.size());
  // About four cells per ring, shaped like the layer, with at most 4 million
  // listed entries; fewer cells when large rings would be listed too often.
  for (long long target = std::min<long long>(4LL * indexed, 1 << 20);; target /= 2) {
    int32_t columns = 1, rows = 1;
    if (width > 0 && height > 0) {
      const double c = std::round(std::sqrt(static_cast<double>(target) * width / height));
      columns = static_cast<int32_t>(std::clamp<double>(c, 1, static_cast<double>(target)));
      rows = static_cast<int32_t>(std::max<long long>(1, target / columns));
    } else if (width > 0) {
      columns = static_cast<int32_t>(target);
    } else if (height > 0) {
      rows = static_cast<int32_t>(target);
    }
    columns_ = GridAxis(gridMinX_, gridMaxX_, columns);
    rows_ = GridAxis(gridMinY_, gridMaxY_, rows);
    long long entries = 0;
    for (size_t r = 0; r < rings_.size(); ++r) {
      const RingEntry& e = rings_[r];
      if (e.kind != Ring::Indexed) continue;
      columnSpans[r] = {columns_.Of(e.minX - m), columns_.Of(e.maxX + m)};
      rowSpans[r] = {rows_.Of(e.minY), rows_.Of(e.maxY)};
      entries += static_cast<long long>(columnSpans[r].last - columnSpans[r].first + 1) *
                 (rowSpans[r].last - rowSpans[r].first + 1);
    }
    if (target <= 1 || entries <= 4'000'000) break;
  }

  const size_t cells = static_cast<size_t>(columns_.cells) * static_cast<size_t>(rows_.cells);
  std::vector<int32_t> fill(cells, 0);
  auto forCells = [&](size_t r, auto&& f) {
    for (int row = rowSpans[r].first; row <= rowSpans[r].last; ++row)
      for (int column = columnSpans[r].first; column <= columnSpans[r].last; ++column)
        f(static_cast<size_t>(row) * static_cast<size_t>(columns_.cells) + static_cast<size_t>(column));
  };
  for (size_t r = 0; r < rings_.size(); ++r)
    if (rings_[r].kind == Ring::Indexed) forCells(r, [&](size_t cell) { ++fill[cell]; });
  int32_t base = 0;
  cellStarts_.reserve(cells + 1);
  for (size_t c = 0; c < cells; ++c) {
    cellStarts_.push_back(base);
    const int32_t size = fill[c];
    fill[c] = base;
    base += size;
  }
  cellStarts_.push_back(base);
  cellRings_.resize(static_cast<size_t>(base));
  // Rings in ascending order, so every cell's list is ascending.
  for (size_t r = 0; r < rings_.size(); ++r)
    if (rings_[r].kind == Ring::Indexed)
      forCells(r, [&](size_t cell) { cellRings_[static_cast<size_t>(fill[cell]++)] = static_cast<int32_t>(r); });
  gridEmpty_ = false;
}

bool RingIndex::Contains(int ring, float x, float y) const {
  const RingEntry& e = rings_[static_cast<size_t>(ring)];
  if (y < e.minY || y > e.maxY) return false;  // every edge strictly on one side
  const double xd = x;
  const double margin = Margin(xd, e.maxAbs);
  const double west = xd - margin, east = xd + margin;
  // West of the whole ring: every edge lies east, the westward ray counts
  // none and its count is even; east of it likewise.
  if (e.maxX < west || e.minX > east) return false;

  const int band = e.bands.Of(y);
  const size_t first = static_cast<size_t>(bandStarts_[static_cast<size_t>(e.bandStart + band)]);
  const size_t size = static_cast<size_t>(bandStarts_[static_cast<size_t>(e.bandStart + band) + 1]) - first;
  const float* ax = edgeData_.data() + 4 * first;
  const float* ay = ax + size;
  const float* bx = ay + size;
  const float* by = bx + size;

  // First pass, without branches (whether an edge meets the ray's line is as
  // unpredictable as a coin): edges that meet the line and lie wholly east or
  // west of the point beyond the margin count for one ray; the rest that
  // meet it are counted as near. The float bounds are the double ones
  // rounded outwards, so an edge they call far is far.
  const float eastBound = OutwardUp(east), westBound = OutwardDown(west);
  int eastCount = 0, westCount = 0, nearCount = 0, levelCount = 0;
  for (size_t i = 0; i < size; ++i) {
    const int meets = ((ay[i] < y) & (by[i] >= y)) | ((ay[i] > y) & (by[i] <= y));
    const int eastOfPoint = std::min(ax[i], bx[i]) > eastBound;
    const int westOfPoint = std::max(ax[i], bx[i]) < westBound;
    eastCount += meets & eastOfPoint;
    westCount += meets & westOfPoint;
    nearCount += meets & ~(eastOfPoint | westOfPoint) & 1;
    levelCount += (ay[i] == y) | (by[i] == y);
  }
  // Second pass, only when needed: the near edges by their side value,
  // rounded as SideProduct rounds it (differences in single precision,
  // products in double).
  for (size_t i = 0; nearCount > 0 && i < size; ++i) {
    const bool upward = ay[i] < y;
    const bool meets = upward ? by[i] >= y : (ay[i] > y && by[i] <= y);
    if (!meets || std::min(ax[i], bx[i]) > eastBound || std::max(ax[i], bx[i]) < westBound) continue;
    --nearCount;
    const float dx = bx[i] - ax[i], dy = by[i] - ay[i], px = x - ax[i], py = y - ay[i];
    const double side = static_cast<double>(dx) * py - static_cast<double>(dy) * px;
    if (side == 0) {
      ++eastCount;
      ++westCount;
    } else if ((side > 0) == upward) {
      ++eastCount;
    } else {
      ++westCount;
    }
  }
  const bool eastOdd = eastCount & 1, westOdd = westCount & 1;
  const bool rule = eastOdd && westOdd;
  if (levelCount == 0) return rule;
  // Level with a vertex: PointInRing's second look. Every edge that meets
  // the ray's line is in this band, so the half-open count over the band is
  // the count over the ring.
  int crossings = 0;
  for (size_t i = 0; i < size; ++i) {
    switch (HalfOpenCrossing(ax[i], ay[i], bx[i], by[i], x, y)) {
      case EdgeCrossing::kBoundary: return rule;
      case EdgeCrossing::kEast: ++crossings; break;
      case EdgeCrossing::kNone: break;
    }
  }
  return crossings % 2 == 1;
}

}  // namespace atacor
