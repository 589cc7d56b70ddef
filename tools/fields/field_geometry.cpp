// The simple-ring test by orientations with an error bound, and GEOS
// geometries built from coordinate sequences.
//
// An orientation (which side of the line through a and b the point c lies)
// is the sign of (b - a) x (c - a). Computed in doubles its error is below
// (3 + 16 eps) eps times the sum of the two products' magnitudes (Shewchuk's
// first bound for orient2d, eps = 2^-53): a value beyond that has the true
// sign. That bound holds while no product falls below the normal range
// (coordinates a hair apart at the scale of 1e-160, whose products lose
// their relative precision): the smallest normal number added to every
// bound keeps such rings for GEOS. Two edges that do not share a vertex
// are apart when their boxes are, or when one's ends lie strictly on one
// side of the other's line. Two consecutive edges meet only at their shared
// vertex when the turn there is certain, or the second goes on forwards (a
// certainly positive dot product).
#include "tools/fields/field_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace atacor::fields {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon() / 2;  // 2^-53
constexpr double kBound = (3 + 16 * kEpsilon) * kEpsilon;
constexpr double kTiny = std::numeric_limits<double>::min();  // the smallest normal double

// +1 or -1 when c lies certainly left or right of a->b; 0 when it cannot be told.
int Orientation(const XY& a, const XY& b, const XY& c) {
  const double left = (b.x - a.x) * (c.y - a.y), right = (b.y - a.y) * (c.x - a.x);
  const double det = left - right;
  const double bound = kBound * (std::fabs(left) + std::fabs(right)) + kTiny;
  if (det > bound) return 1;
  if (det < -bound) return -1;
  return 0;
}

// Whether the edges a->b and b->c meet only at b.
bool OnlyShareTheirVertex(const XY& a, const XY& b, const XY& c) {
  if (Orientation(a, b, c) != 0) return true;
  // Nearly in line: they part when c goes on beyond b.
  const double along = (b.x - a.x) * (c.x - b.x), across = (b.y - a.y) * (c.y - b.y);
  return along + across > 2 * kBound * (std::fabs(along) + std::fabs(across)) + kTiny;
}

// Whether the edges p->q and r->s, which share no vertex and whose boxes
// meet, certainly do not meet.
bool Apart(const XY& p, const XY& q, const XY& r, const XY& s) {
  const int rs1 = Orientation(p, q, r), rs2 = Orientation(p, q, s);
  if (rs1 != 0 && rs1 == rs2) return true;
  const int pq1 = Orientation(r, s, p), pq2 = Orientation(r, s, q);
  return pq1 != 0 && pq1 == pq2;
}

struct EdgeBox {
  double xMin, xMax, yMin, yMax;
  size_t edge;
};

// Rings of up to this many vertices are tested, and the test gives up (GEOS
// decides) after this many pairs of edges a vertex.
constexpr size_t kMostVertices = 4096;
constexpr size_t kPairsAVertex = 32;

}  // namespace

bool CertainlySimpleRing(const Shape& shape) {
  if (shape.size() != 1 || shape[0].rings.size() != 1) return false;
  const Ring& ring = shape[0].rings[0];
  if (ring.size() < 4 || ring.size() > kMostVertices) return false;
  if (ring.front().x != ring.back().x || ring.front().y != ring.back().y) return false;
  // Buffers of the calling thread, reused from ring to ring.
  thread_local std::vector<XY> v;
  thread_local std::vector<EdgeBox> boxes;
  // The distinct vertices in order, repeated ones dropped (GEOS drops them too).
  v.clear();
  for (const XY& p : ring) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (v.empty() || p.x != v.back().x || p.y != v.back().y) v.push_back(p);
  }
  v.pop_back();  // the closing vertex: v holds each corner once
  const size_t n = v.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (!OnlyShareTheirVertex(v[i], v[(i + 1) % n], v[(i + 2) % n])) return false;
  // Edge i joins v[i] to v[i + 1]. The pairs whose boxes meet, found by a
  // sweep over the edges in order of their west ends; edges that share no
  // vertex (neither consecutive nor the last and the first) must be apart.
  boxes.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const XY& a = v[i];
    const XY& b = v[(i + 1) % n];
    boxes[i] = {std::fmin(a.x, b.x), std::fmax(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.y, b.y), i};
  }
  std::sort(boxes.begin(), boxes.end(), [](const EdgeBox& a, const EdgeBox& b) { return a.xMin < b.xMin; });
  size_t budget = kPairsAVertex * n;
  for (size_t k = 0; k < n; ++k) {
    const EdgeBox& e = boxes[k];
    for (size_t m = k + 1; m < n && boxes[m].xMin <= e.xMax; ++m) {
      if (budget-- == 0) return false;
      const EdgeBox& f = boxes[m];
      if (f.yMax < e.yMin || e.yMax < f.yMin) continue;
      const size_t i = std::min(e.edge, f.edge), j = std::max(e.edge, f.edge);
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // consecutive: tested above
      if (!Apart(v[i], v[i + 1], v[j], v[(j + 1) % n])) return false;
    }
  }
  return true;
}

namespace {

struct GeometryDeleter {
  GEOSContextHandle_t context;
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(context, g); }
};
using GeosPointer = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

GEOSGeometry* LinearRing(GEOSContextHandle_t context, const Ring& ring) {
  if (ring.size() < 4 || ring.front().x != ring.back().x || ring.front().y != ring.back().y) return nullptr;
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(context, static_cast<unsigned>(ring.size()), 2);
  if (!sequence) return nullptr;
  for (size_t i = 0; i < ring.size(); ++i)
    if (!GEOSCoordSeq_setXY_r(context, sequence, static_cast<unsigned>(i), ring[i].x, ring[i].y)) {
      GEOSCoordSeq_destroy_r(context, sequence);
      return nullptr;
    }
  return GEOSGeom_createLinearRing_r(context, sequence);  // takes the sequence, also when it fails
}

GEOSGeometry* PolygonOf(GEOSContextHandle_t context, const Polygon& polygon) {
  if (polygon.rings.empty()) return nullptr;
  GEOSGeometry* shell = LinearRing(context, polygon.rings[0]);
  if (!shell) return nullptr;
  std::vector<GEOSGeometry*> holes;
  for (size_t i = 1; i < polygon.rings.size(); ++i) {
    GEOSGeometry* hole = LinearRing(context, polygon.rings[i]);
    if (!hole) {
      GEOSGeom_destroy_r(context, shell);
      for (GEOSGeometry* h : holes) GEOSGeom_destroy_r(context, h);
      return nullptr;
    }
    holes.push_back(hole);
  }
  return GEOSGeom_createPolygon_r(context, shell, holes.data(), static_cast<unsigned>(holes.size()));
}

}  // namespace

std::optional<XY> PointOnSurface(GEOSContextHandle_t context, const Shape& shape, bool multi) {
  if (shape.empty() || (!multi && shape.size() != 1)) return std::nullopt;
  std::vector<GEOSGeometry*> parts;
  for (const Polygon& polygon : shape) {
    GEOSGeometry* part = PolygonOf(context, polygon);
    if (!part) {
      for (GEOSGeometry* p : parts) GEOSGeom_destroy_r(context, p);
      return std::nullopt;
    }
    parts.push_back(part);
  }
  GeosPointer geometry(multi ? GEOSGeom_createCollection_r(context, GEOS_MULTIPOLYGON, parts.data(),
                                                           static_cast<unsigned>(parts.size()))
                             : parts[0],
                       GeometryDeleter{context});
  if (!geometry) return std::nullopt;
  GeosPointer point(GEOSPointOnSurface_r(context, geometry.get()), GeometryDeleter{context});
  double x = 0, y = 0;
  if (!point || GEOSisEmpty_r(context, point.get()) != 0 || !GEOSGeomGetX_r(context, point.get(), &x) ||
      !GEOSGeomGetY_r(context, point.get(), &y))
    return std::nullopt;
  return XY{x, y};
}

}  // namespace atacor::fields
