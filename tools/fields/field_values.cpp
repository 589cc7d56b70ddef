// Areas by the shoelace formula; the part of a ring inside a box by clipping
// the ring against the box's four sides one after the other (a concave ring
// clipped by a convex box may come out with edges that run back over each
// other, but those enclose nothing, so the area is right).
//
// The covered cells are found column by column and, in each column, row by
// row, clipping only the edges near the column or row: a field costs about
// its edges plus its cells, where clipping the whole shape against every
// cell of its box cost cells x vertices (38 s for a field of a million
// vertices and 50 km). Why clipping fewer edges gives the same points, in
// the same order, as clipping all of them against the two sides x >= lo
// then x <= hi (or y): the first clip keeps the vertices inside and puts a
// crossing where an edge crosses lo; the second does the same with hi over
// what the first gave. Its result holds only points between lo and hi, and
// each comes from an edge of the ring that reaches into that band, or is a
// point the first clip gave right after or right before one; the point
// after such an edge's points is the first the next edge gives. So the
// edges that reach into the band (lo..hi, closed) and the edge after each
// give every point the second clip looks at and keep their order; edges
// wholly below lo give nothing, and points wholly above hi that are left
// out lie between points above hi, where the second clip adds nothing.
// Taking in more edges than needed changes nothing either, so the edges of a
// band are found from rounded cell numbers widened by one cell.
#include "tools/fields/field_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace atacor::fields {
namespace {

// Cells times vertices up to which a field is clipped against each cell of
// its box as a whole.
constexpr double kDirectClipping = 4096;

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

// Where the edge from a to b crosses the line of a box side (sides 0 and 1:
// x = v, sides 2 and 3: y = v).
XY Crossing(const XY& a, const XY& b, int side, double v) {
  if (side < 2) {
    const double t = (v - a.x) / (b.x - a.x);
    return {v, a.y + t * (b.y - a.y)};
  }
  const double t = (v - a.y) / (b.y - a.y);
  return {a.x + t * (b.x - a.x), v};
}

// Keeps the part of the ring on the inner side of one box side: side 0 x >= v,
// 1 x <= v, 2 y >= v, 3 y <= v; into out, which it replaces.
void ClipSideInto(const Ring& ring, int side, double v, Ring& out) {
  auto inside = [&](const XY& p) {
    switch (side) {
      case 0: return p.x >= v;
      case 1: return p.x <= v;
      case 2: return p.y >= v;
      default: return p.y <= v;
    }
  };
  out.clear();
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const XY& a = ring[i];
    const XY& b = ring[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(Crossing(a, b, side, v));
  }
}

Ring ClipSide(const Ring& ring, int side, double v) {
  Ring out;
  ClipSideInto(ring, side, v, out);
  return out;
}

double RingAreaInBox(const Ring& ring, double x0, double y0, double x1, double y1) {
  // Two buffers of the calling thread, reused from cell to cell.
  thread_local Ring a, b;
  ClipSideInto(ring, 0, x0, a);
  ClipSideInto(a, 1, x1, b);
  ClipSideInto(b, 2, y0, a);
  ClipSideInto(a, 3, y1, b);
  return std::fabs(SignedArea(b));
}

// A ring's box and area, for clipping it against the cells of a small field:
// a clip against a side that the ring's box lies wholly inside of gives back
// the ring it was given, and a clip against a side that the box lies wholly
// outside of gives nothing, so those clips can be left out with the same
// points in the same order. Along x that holds exactly (a crossing of an x
// side lies on it); a crossing's y may round a hair beyond its edge's ends,
// so along y the box counts only by more than margin, which is far above
// that rounding. A ring with a coordinate that is not finite is always
// clipped.
struct RingExtent {
  double xMin = HUGE_VAL, xMax = -HUGE_VAL, yMin = HUGE_VAL, yMax = -HUGE_VAL;
  double margin = 0;
  double area = 0;  // the ring's own, as the clips would leave it whole
  bool finite = true;
};

RingExtent ExtentOf(const Ring& ring) {
  RingExtent e;
  for (const XY& p : ring) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) e.finite = false;
    e.xMin = std::min(e.xMin, p.x), e.xMax = std::max(e.xMax, p.x);
    e.yMin = std::min(e.yMin, p.y), e.yMax = std::max(e.yMax, p.y);
  }
  if (ring.empty()) e.finite = false;
  e.margin = 16 * std::numeric_limits<double>::epsilon() * (std::fabs(e.yMin) + std::fabs(e.yMax)) +
             std::numeric_limits<double>::min();
  e.area = std::fabs(SignedArea(ring));
  return e;
}

// RingAreaInBox, leaving out the clips that change nothing.
double RingAreaInBoxOf(const Ring& ring, const RingExtent& e, double x0, double y0, double x1, double y1) {
  if (!e.finite) return RingAreaInBox(ring, x0, y0, x1, y1);
  if (e.xMax < x0 || e.xMin > x1 || e.yMax < y0 - e.margin || e.yMin > y1 + e.margin) return 0;
  const bool clip[4] = {!(e.xMin >= x0), !(e.xMax <= x1), !(e.yMin >= y0 + e.margin), !(e.yMax <= y1 - e.margin)};
  if (!clip[0] && !clip[1] && !clip[2] && !clip[3]) return e.area;
  const double side[4] = {x0, x1, y0, y1};
  thread_local Ring buffers[2];
  const Ring* r = &ring;
  int next = 0;
  for (int k = 0; k < 4; ++k) {
    if (!clip[k]) continue;
    ClipSideInto(*r, k, side[k], buffers[next]);
    r = &buffers[next];
    next ^= 1;
  }
  return std::fabs(SignedArea(*r));
}

// Bands of the cell grid along one axis: band i (0 to count - 1) is cell
// first + i, whose centre lies at origin + direction (first + i) size.
struct GridBands {
  double first, origin, size;
  int direction;  // +1: x eastwards, -1: y southwards (rows)
  int count;
  // The band of a coordinate, as a number that may lie outside 0..count - 1.
  double Of(double v) const { return std::floor(direction * (v - origin) / size + 0.5) - first; }
};

// Per band, the indices of the ring's edges (edge e joins vertex e to vertex
// e + 1, the last to the first) that reach into it, with the edge after
// each; ascending.
class BandEdges {
 public:
  BandEdges() = default;
  explicit BandEdges(int bands) : edges_(static_cast<size_t>(std::max(bands, 0))) {}
  void Add(int band, int32_t edge) {
    std::vector<int32_t>& list = edges_[static_cast<size_t>(band)];
    if (list.empty() || list.back() < edge) list.push_back(edge);
  }
  // The edge after the last edge is edge 0, which belongs first.
  void Finish(int32_t edgeCount) {
    for (std::vector<int32_t>& list : edges_) {
      if (list.empty() || list.back() != edgeCount) continue;
      list.pop_back();
      if (list.empty() || list.front() != 0) list.insert(list.begin(), 0);
    }
  }
  const std::vector<int32_t>& Of(int band) const { return edges_[static_cast<size_t>(band)]; }

 private:
  std::vector<std::vector<int32_t>> edges_;
};

BandEdges IndexEdges(const Ring& ring, const GridBands& bands, bool alongY) {
  BandEdges index(bands.count);
  const int32_t n = static_cast<int32_t>(ring.size());
  for (int32_t e = 0; e < n; ++e) {
    const XY& a = ring[static_cast<size_t>(e)];
    const XY& b = ring[static_cast<size_t>((e + 1) % n)];
    const double u = alongY ? a.y : a.x, v = alongY ? b.y : b.x;
    double from = bands.Of(u), to = bands.Of(v);
    if (from > to) std::swap(from, to);
    // An edge without a place (NaN) is clipped everywhere, as the whole ring was.
    if (std::isnan(from) || std::isnan(to)) from = 0, to = bands.count - 1;
    // One band more on each side than the rounding could hide.
    const double low = std::max(from - 1, 0.0), high = std::min(to + 1, bands.count - 1.0);
    if (!(low <= high)) continue;
    for (int band = static_cast<int>(low); band <= static_cast<int>(high); ++band) {
      index.Add(band, e);
      index.Add(band, e + 1);
    }
  }
  index.Finish(n);
  return index;
}

// ClipSide(ClipSide(ring, lo side, lo), hi side, hi) along x (sides 0 and 1)
// or y (sides 2 and 3), from the given edges only (see the top of the file).
Ring ClipBand(const Ring& ring, const std::vector<int32_t>& edges, bool alongY, double lo, double hi) {
  const size_t n = ring.size();
  Ring first;
  if (n == 0) return first;
  const int loSide = alongY ? 2 : 0;
  for (int32_t e : edges) {
    const XY& a = ring[static_cast<size_t>(e)];
    const XY& b = ring[(static_cast<size_t>(e) + 1) % n];
    const bool ia = (alongY ? a.y : a.x) >= lo, ib = (alongY ? b.y : b.x) >= lo;
    if (ia) first.push_back(a);
    if (ia != ib) first.push_back(Crossing(a, b, loSide, lo));
  }
  return ClipSide(first, loSide + 1, hi);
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
  const int columns = static_cast<int>(c1 - c0) + 1, rows = static_cast<int>(r1 - r0) + 1;
  // A small field (most are a few cells across): every cell of its box
  // clipped against the whole shape, which gives the same areas (see the top
  // of the file) without indexing the edges.
  double vertices = 0;
  for (const Polygon& polygon : shape)
    for (const Ring& ring : polygon.rings) vertices += static_cast<double>(ring.size());
  if (static_cast<double>(columns) * rows * vertices <= kDirectClipping) {
    // AreaInBox, ring by ring in the same order, with the rings' extents.
    thread_local std::vector<RingExtent> extents;
    extents.clear();
    for (const Polygon& polygon : shape)
      for (const Ring& ring : polygon.rings) extents.push_back(ExtentOf(ring));
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) {
        const double x0 = raster.xOrigin + (c0 + j - 0.5) * raster.cellWidth;
        const double y1 = raster.yOrigin - (r0 + i - 0.5) * raster.cellHeight;
        const double x1 = x0 + raster.cellWidth, y0 = y1 - raster.cellHeight;
        double area = 0;
        size_t e = 0;
        for (const Polygon& polygon : shape)
          for (size_t k = 0; k < polygon.rings.size(); ++k, ++e)
            area += (k == 0 ? 1 : -1) * RingAreaInBoxOf(polygon.rings[k], extents[e], x0, y0, x1, y1);
        area = std::max(area, 0.0);
        if (area > 0) cells.push_back({static_cast<int>(c0) + j, static_cast<int>(r0) + i, area});
      }
    return cells;
  }
  const GridBands columnBands{c0, raster.xOrigin, raster.cellWidth, 1, columns};
  const GridBands rowBands{r0, raster.yOrigin, raster.cellHeight, -1, rows};

  // Every ring's edges by the columns they reach into.
  struct IndexedRing {
    const Ring* ring;
    double sign;  // +1 for an outer boundary, -1 for a hole
    BandEdges byColumn;
  };
  std::vector<IndexedRing> indexed;
  for (const Polygon& polygon : shape)
    for (size_t i = 0; i < polygon.rings.size(); ++i)
      indexed.push_back({&polygon.rings[i], i == 0 ? 1.0 : -1.0, IndexEdges(polygon.rings[i], columnBands, false)});

  // Column by column: each ring cut to the column, then to each row. The
  // column's cells with some area, row by row, wait in byColumn.
  std::vector<std::vector<std::pair<int, double>>> byColumn(static_cast<size_t>(columns));
  std::vector<Ring> strips(indexed.size());
  std::vector<BandEdges> stripRows(indexed.size());
  for (int j = 0; j < columns; ++j) {
    const double x0 = raster.xOrigin + (c0 + j - 0.5) * raster.cellWidth;
    bool any = false;
    for (size_t k = 0; k < indexed.size(); ++k) {
      strips[k] = ClipBand(*indexed[k].ring, indexed[k].byColumn.Of(j), false, x0, x0 + raster.cellWidth);
      stripRows[k] = IndexEdges(strips[k], rowBands, true);
      any = any || !strips[k].empty();
    }
    if (!any) continue;
    for (int i = 0; i < rows; ++i) {
      const double y1 = raster.yOrigin - (r0 + i - 0.5) * raster.cellHeight;
      double area = 0;
      for (size_t k = 0; k < indexed.size(); ++k) {
        const std::vector<int32_t>& edges = stripRows[k].Of(i);
        if (edges.empty()) continue;
        area += indexed[k].sign * std::fabs(SignedArea(ClipBand(strips[k], edges, true, y1 - raster.cellHeight, y1)));
      }
      area = std::max(area, 0.0);
      if (area > 0) byColumn[static_cast<size_t>(j)].emplace_back(i, area);
    }
  }
  // Row by row, west to east.
  std::vector<size_t> next(static_cast<size_t>(columns), 0);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const auto& column = byColumn[static_cast<size_t>(j)];
      size_t& at = next[static_cast<size_t>(j)];
      if (at < column.size() && column[at].first == i) {
        cells.push_back({static_cast<int>(c0) + j, static_cast<int>(r0) + i, column[at].second});
        ++at;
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
