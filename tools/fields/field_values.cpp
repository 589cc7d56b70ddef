// Areas by the shoelace formula; the part of a ring inside a box by clipping
// the ring against the box's four sides one after the other (a concave ring
// clipped by a convex box may come out with edges that run back over each
// other, but those enclose nothing, so the area is right).
#include "tools/fields/field_values.h"

#include <algorithm>
#include <cmath>

namespace atacor::fields {
namespace {

double SignedArea(const Ring& ring) {
  const size_t n = ring.size();
  if (n < 3) return 0;
  double twice = 0;
  for (size_t i = 0; i < n; ++i) {
    const XY& a = ring[i];
    const XY& b = ring[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// Keeps the part of the ring on the inner side of one box side: side 0 x >= v,
// 1 x <= v, 2 y >= v, 3 y <= v.
Ring ClipSide(const Ring& ring, int side, double v) {
  auto inside = [&](const XY& p) {
    switch (side) {
      case 0: return p.x >= v;
      case 1: return p.x <= v;
      case 2: return p.y >= v;
      default: return p.y <= v;
    }
  };
  auto cross = [&](const XY& a, const XY& b) {
    XY p;
    if (side < 2) {
      const double t = (v - a.x) / (b.x - a.x);
      p = {v, a.y + t * (b.y - a.y)};
    } else {
      const double t = (v - a.y) / (b.y - a.y);
      p = {a.x + t * (b.x - a.x), v};
    }
    return p;
  };
  Ring out;
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const XY& a = ring[i];
    const XY& b = ring[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(cross(a, b));
  }
  return out;
}

double RingAreaInBox(const Ring& ring, double x0, double y0, double x1, double y1) {
  Ring r = ClipSide(ring, 0, x0);
  r = ClipSide(r, 1, x1);
  r = ClipSide(r, 2, y0);
  r = ClipSide(r, 3, y1);
  return std::fabs(SignedArea(r));
}

}  // namespace

double ShapeArea(const Shape& shape) {
  double area = 0;
  for (const Polygon& polygon : shape)
    for (size_t i = 0; i < polygon.rings.size(); ++i)
      area += (i == 0 ? 1 : -1) * std::fabs(SignedArea(polygon.rings[i]));
  return std::max(area, 0.0);
}

double AreaInBox(const Shape& shape, double x0, double y0, double x1, double y1) {
  double area = 0;
  for (const Polygon& polygon : shape)
    for (size_t i = 0; i < polygon.rings.size(); ++i)
      area += (i == 0 ? 1 : -1) * RingAreaInBox(polygon.rings[i], x0, y0, x1, y1);
  return std::max(area, 0.0);
}

std::vector<CoveredCell> CoveredCells(const Shape& shape, const PeTiffFile& raster) {
  std::vector<CoveredCell> cells;
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (const Polygon& polygon : shape)
    for (const Ring& ring : polygon.rings)
      for (const XY& p : ring) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
  if (!(minX <= maxX && minY <= maxY) || !(raster.cellWidth > 0 && raster.cellHeight > 0)) return cells;
  // Cell c spans x origin + (c - 0.5) w .. + (c + 0.5) w, row r likewise southwards.
  const double c0 = std::floor((minX - raster.xOrigin) / raster.cellWidth + 0.5);
  const double c1 = std::floor((maxX - raster.xOrigin) / raster.cellWidth + 0.5);
  const double r0 = std::floor((raster.yOrigin - maxY) / raster.cellHeight + 0.5);
  const double r1 = std::floor((raster.yOrigin - minY) / raster.cellHeight + 0.5);
  // Far outside any raster the system uses, or more cells than any field
  // plausibly covers (a continent): no cells rather than a very long loop.
  if (!(c0 > -1e7 && c1 < 1e7 && r0 > -1e7 && r1 < 1e7) || (c1 - c0 + 1) * (r1 - r0 + 1) > 4e7) return cells;
  for (double r = r0; r <= r1; ++r) {
    for (double c = c0; c <= c1; ++c) {
      const double x0 = raster.xOrigin + (c - 0.5) * raster.cellWidth;
      const double y1 = raster.yOrigin - (r - 0.5) * raster.cellHeight;
      const double area = AreaInBox(shape, x0, y1 - raster.cellHeight, x0 + raster.cellWidth, y1);
      if (area > 0) cells.push_back({static_cast<int>(c), static_cast<int>(r), area});
    }
  }
  return cells;
}

std::optional<double> MeanAnnual(const Shape& shape, const PeTiffFile& raster, PeTiffSession& session) {
  double weighted = 0, covered = 0;
  for (const CoveredCell& cell : CoveredCells(shape, raster)) {
    std::optional<float> value = session.ReadCell(cell.column, cell.row);
    if (!value) continue;
    weighted += cell.area * static_cast<double>(*value);
    covered += cell.area;
  }
  if (!(covered > 0)) return std::nullopt;
  return weighted / covered;
}

}  // namespace atacor::fields
