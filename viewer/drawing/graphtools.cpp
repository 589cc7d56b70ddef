// Stateless drawing and geometry helpers: pixel/world/UTM conversions,
// rectangle helpers, filled and framed rectangles, the inverting cross marker,
// the planar tests that fill and hit-test polygons, and the month sort.
//
// The geometry keeps the precision of the stored vertices on purpose: the
// differences are 32-bit floats and only their products are doubles, so that
// any faster point-in-polygon lookup can be checked against PointInPolygon
// answer for answer.
#include "viewer/drawing/graphtools.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace atacor {

int32_t TruncateToPixel(double value) {
  if (std::isnan(value)) return 0;
  if (value > kPixelLimit) return kPixelLimit;
  if (value < -kPixelLimit) return -kPixelLimit;
  return static_cast<int32_t>(value);
}

Point WorldToPixel(double x, double y, const RenderJob& job) {
  // The easting offset is cut to whole metres before scaling; the northing is not.
  Point p;
  p.x = TruncateToPixel(std::trunc(x - job.window.xMin) * job.scaleX);
  p.y = job.pixelHeight - TruncateToPixel((y - job.window.yMin) * job.scaleY);
  return p;
}

bool PixelToWorld(int px, int py, const RenderJob& job, double& x, double& y) {
  x = px / job.scaleX + job.window.xMin;
  y = (job.pixelHeight - py) / job.scaleY + job.window.yMin;
  return job.window.Contains(x, y);
}

bool PixelToUtm(int px, int py, const RenderJob& job, double& X, double& Y) {
  bool inside = PixelToWorld(px, py, job, X, Y);
  X += job.originX;
  Y += job.originY;
  return inside;
}

bool UtmToMap(double X, double Y, const RenderJob& job, double& x, double& y) {
  x = X - job.originX;
  y = Y - job.originY;
  return job.cellFrame.Contains(x, y);
}

void ClearImage(Canvas& canvas, Colour colour) {
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(colour);
  canvas.FillRect(Rect{0, 0, canvas.Width(), canvas.Height()});
}

void FillPixelRect(const RenderJob& job, Canvas& canvas, Colour colour, Rect rect) {
  NormalizeRect(rect);
  ClampRect(rect, Rect{0, 0, job.pixelWidth, job.pixelHeight});
  canvas.SetBrushColour(colour);
  canvas.FillRect(rect);
}

void FillWorldRect(const RenderJob& job, Canvas& canvas, Colour colour, const WorldRect& rect) {
  Point lowerLeft = WorldToPixel(rect.xMin, rect.yMin, job);
  Point upperRight = WorldToPixel(rect.xMax, rect.yMax, job);
  FillPixelRect(job, canvas, colour, Rect{lowerLeft.x, upperRight.y, upperRight.x, lowerLeft.y});
}

void FrameWorldRect(const RenderJob& job, Canvas& c, const FramePen& pen, WorldRect rect) {
  rect.xMin = std::max(rect.xMin, job.extent.xMin);
  rect.xMax = std::min(rect.xMax, job.extent.xMax);
  rect.yMin = std::max(rect.yMin, job.extent.yMin);
  rect.yMax = std::min(rect.yMax, job.extent.yMax);
  Point lowerLeft = WorldToPixel(rect.xMin, rect.yMin, job);
  Point upperRight = WorldToPixel(rect.xMax, rect.yMax, job);
  int left = lowerLeft.x, bottom = lowerLeft.y, right = upperRight.x, top = upperRight.y;

  // Pull the west, north and south edges in by half the pen so that a wide
  // pen stays on the canvas; the east edge is left where it falls.
  const int width = pen.width;
  int half = width / 2;
  left = std::max(left, half);
  top = std::max(top, half);
  bottom = std::min(bottom, job.pixelHeight - half);

  c.SetPenColour(pen.colour);
  c.SetPenStyle(pen.style);
  c.SetPenWidth(width);
  c.SetPenMode(pen.mode);
  // Four strokes, each stopping a pen width short of the next corner, so that
  // no pixel is painted twice and an exclusive-or frame drawn again vanishes.
  c.MoveTo(left, top);
  c.LineTo(right - width, top);
  c.MoveTo(right, top);
  c.LineTo(right, bottom - width);
  c.MoveTo(right, bottom);
  c.LineTo(left + width, bottom);
  c.MoveTo(left, bottom);
  c.LineTo(left, top + width);
}

void SetFillPenAndBrush(Canvas& canvas, Colour colour) {
  canvas.SetPenColour(colour);
  canvas.SetPenWidth(1);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(colour);
}

void DrawCrossMarker(Canvas& c, int x, int y, Colour colour) {
  c.SetPenColour(colour);
  c.SetPenMode(PenMode::Not);
  c.SetPenStyle(PenStyle::Solid);
  c.SetPenWidth(3);
  c.MoveTo(x - 25, y);
  c.LineTo(x + 25, y);
  c.MoveTo(x, y - 25);
  c.LineTo(x, y + 25);
}

void InitRect(Rect& rect, int left, int top, int right, int bottom) {
  rect = Rect{left, top, right, bottom};
  NormalizeRect(rect);
}

void NormalizeRect(Rect& rect) {
  if (rect.right < rect.left) std::swap(rect.left, rect.right);
  if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
}

void ClampRect(Rect& rect, const Rect& bounds) {
  // Each edge goes to its own side first, then is limited by the opposite side.
  rect.left = std::min(std::max(rect.left, bounds.left), bounds.right);
  rect.right = std::max(std::min(rect.right, bounds.right), bounds.left);
  rect.top = std::min(std::max(rect.top, bounds.top), bounds.bottom);
  rect.bottom = std::max(std::min(rect.bottom, bounds.bottom), bounds.top);
}

double SquaredDistance(float x1, float y1, float x2, float y2) {
  double dx = static_cast<double>(x2) - x1;
  double dy = static_cast<double>(y2) - y1;
  return dx * dx + dy * dy;
}

bool SamePoint(float x1, float y1, float x2, float y2) { return x1 == x2 && y1 == y2; }

double SideProduct(Vertex a, Vertex b, Vertex m, Vertex n) {
  // The differences are rounded to single precision, the products are not.
  float dx = n.x - m.x;
  float dy = n.y - m.y;
  float ax = a.x - m.x;
  float ay = a.y - m.y;
  float bx = b.x - m.x;
  float by = b.y - m.y;
  double sideA = static_cast<double>(dx) * ay - static_cast<double>(dy) * ax;
  double sideB = static_cast<double>(dx) * by - static_cast<double>(dy) * bx;
  return sideA * sideB;
}

bool SegmentsCross(Vertex a, Vertex b, Vertex m, Vertex n) {
  return SideProduct(a, b, m, n) <= 0 && SideProduct(m, n, a, b) <= 0;
}

namespace {

// Edges of the ring crossed by the ray from p to rayEnd. An edge whose first
// vertex lies on the ray's line is skipped, whatever its easting.
int RayCrossings(const Vertex& p, const Vertex& rayEnd, const Vertex* vertices, int count) {
  int crossings = 0;
  for (int i = 1; i < count; ++i) {
    if (SegmentsCross(vertices[i - 1], vertices[i - 1], p, rayEnd)) continue;
    if (SegmentsCross(vertices[i - 1], vertices[i], p, rayEnd)) ++crossings;
  }
  return crossings;
}

}  // namespace

bool PointInPolygon(float x, float y, const Vertex* vertices, int count) {
  if (vertices == nullptr || count <= 0) return false;
  const Vertex& first = vertices[0];
  const Vertex& last = vertices[count - 1];
  if (!SamePoint(first.x, first.y, last.x, last.y)) return false;  // an open ring holds nothing
  Vertex p{x, y};
  // Both rays must cross an odd number of edges; this rejects points where
  // the two directions disagree.
  int east = RayCrossings(p, Vertex{FLT_MAX, y}, vertices, count);
  if (east % 2 == 0) return false;
  int west = RayCrossings(p, Vertex{-FLT_MAX, y}, vertices, count);
  return west % 2 == 1;
}

EdgeCrossing HalfOpenCrossing(float ax, float ay, float bx, float by, float x, float y) {
  const bool aAbove = ay > y, bAbove = by > y;
  if (aAbove == bAbove) {
    // Both ends above the line, or both at or below it: no crossing. The
    // point can lie on such an edge only at an end or along a level edge.
    if ((ax == x && ay == y) || (bx == x && by == y)) return EdgeCrossing::kBoundary;
    if (ay == y && by == y && x >= std::min(ax, bx) && x <= std::max(ax, bx)) return EdgeCrossing::kBoundary;
    return EdgeCrossing::kNone;
  }
  // Float differences are exact in double for coordinates of one map.
  const double side = (static_cast<double>(bx) - ax) * (static_cast<double>(y) - ay) -
                      (static_cast<double>(by) - ay) * (static_cast<double>(x) - ax);
  if (side == 0) return EdgeCrossing::kBoundary;
  // An upward edge meets the line east of the point when the point lies to
  // its left (side > 0); a downward one when it lies to its right.
  return (side > 0) == bAbove ? EdgeCrossing::kEast : EdgeCrossing::kNone;
}

bool PointInRing(float x, float y, const Vertex* vertices, int count) {
  const bool rule = PointInPolygon(x, y, vertices, count);
  if (vertices == nullptr || count <= 0) return rule;
  if (!SamePoint(vertices[0].x, vertices[0].y, vertices[count - 1].x, vertices[count - 1].y)) return rule;
  bool level = false;
  for (int i = 0; i < count && !level; ++i) level = vertices[i].y == y;
  if (!level) return rule;
  int crossings = 0;
  for (int i = 1; i < count; ++i) {
    const Vertex& a = vertices[i - 1];
    const Vertex& b = vertices[i];
    switch (HalfOpenCrossing(a.x, a.y, b.x, b.y, x, y)) {
      case EdgeCrossing::kBoundary: return rule;
      case EdgeCrossing::kEast: ++crossings; break;
      case EdgeCrossing::kNone: break;
    }
  }
  return crossings % 2 == 1;
}

void SortIndicesDescending(const float* values, int count, int* indices) {
  if (values == nullptr || indices == nullptr || count <= 0) return;
  // Twelve months in the common case: no allocation for them.
  float small[16];
  std::vector<float> large;
  float* scratch = small;
  if (count > 16) {
    large.assign(values, values + count);
    scratch = large.data();
  } else {
    std::copy(values, values + count, small);
  }
  for (int i = 0; i < count; ++i) indices[i] = i;
  // Exchange sort, unstable on purpose: the report lists tied months in the
  // order this yields.
  for (int i = 0; i + 1 < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (scratch[j] > scratch[i]) {
        std::swap(scratch[i], scratch[j]);
        std::swap(indices[i], indices[j]);
      }
    }
  }
}

}  // namespace atacor
