// Small stateless routines shared by the map window, the layers and the point
// query: pixel/world/UTM conversions, rectangle helpers, filled and framed
// rectangles, the inverting cross marker, planar geometry and the month sort.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"

namespace atacor {

struct Vertex {
  float x = 0;
  float y = 0;
};

// Pixel coordinates stay within +-kPixelLimit, far enough off any canvas for
// a line towards them to keep its direction on screen and near enough that
// pixel height minus a coordinate cannot overflow.
constexpr int32_t kPixelLimit = 1 << 30;
// A real pixel position truncated toward zero, saturated at +-kPixelLimit
// (NaN gives 0). Conversion of an out-of-range double to int is undefined, and
// deep zooms put far-away map points well beyond the int range.
int32_t TruncateToPixel(double value);

// Map-relative world point to pixel (easting offset truncated to whole metres
// first; no rounding and no clamping to the picture).
Point WorldToPixel(double x, double y, const RenderJob& job);
// Pixel to map-relative world point; returns inside = within the world window (inclusive).
bool PixelToWorld(int px, int py, const RenderJob& job, double& x, double& y);
// As PixelToWorld, plus the origin offset.
bool PixelToUtm(int px, int py, const RenderJob& job, double& X, double& Y);
// UTM to map coordinates; inside = within the cell grid frame (inclusive).
bool UtmToMap(double X, double Y, const RenderJob& job, double& x, double& y);

// Fills the whole canvas with a solid brush of colour.
void ClearImage(Canvas& canvas, Colour colour);
// Normalises the rectangle and clamps it to the job's picture before filling
// it (the right and bottom edges are not painted).
void FillPixelRect(const RenderJob& job, Canvas& canvas, Colour colour, Rect rect);
void FillWorldRect(const RenderJob& job, Canvas& canvas, Colour colour, const WorldRect& rect);
// The pen a frame is drawn with.
struct FramePen {
  Colour colour = 0;
  PenStyle style = PenStyle::Solid;
  int width = 1;
  PenMode mode = PenMode::Copy;
};
// Outlines a world rectangle clamped to the map extent with four strokes that
// never share a pixel, so that an exclusive-or frame drawn twice vanishes.
void FrameWorldRect(const RenderJob& job, Canvas& canvas, const FramePen& pen, WorldRect rect);
// The pen and brush of a filled ring: its outline and inside in one colour,
// a solid pen of width 1 in copy mode.
void SetFillPenAndBrush(Canvas& canvas, Colour colour);
// Inverting cross of two 50-pixel strokes centred on (x, y), pen width 3;
// a second call with the same arguments removes it.
void DrawCrossMarker(Canvas& canvas, int x, int y, Colour colour);

void InitRect(Rect& rect, int left, int top, int right, int bottom);
void NormalizeRect(Rect& rect);
void ClampRect(Rect& rect, const Rect& bounds);

// Planar geometry on stored vertices (32-bit floats).
double SquaredDistance(float x1, float y1, float x2, float y2);
bool SamePoint(float x1, float y1, float x2, float y2);
// Product of the sides of a and b relative to the line mn; <= 0 when they lie
// on different sides or one lies on the line.
double SideProduct(Vertex a, Vertex b, Vertex m, Vertex n);
// Touching and collinear contact count as crossing.
bool SegmentsCross(Vertex a, Vertex b, Vertex m, Vertex n);
// The reference test: both horizontal rays from the point must cross the
// closed ring an odd number of times; edges starting at the point's northing
// are skipped. An open ring (first vertex differs from the last) holds nothing.
bool PointInPolygon(float x, float y, const Vertex* vertices, int count);

// One edge a-b under the half-open crossing rule for the eastward ray from
// (x, y): the edge counts when one end lies strictly above the ray's line and
// the other at or below it, and it meets the line east of the point.
// Boundary: the point lies on the edge (sides computed in double precision).
enum class EdgeCrossing { kNone, kEast, kBoundary };
EdgeCrossing HalfOpenCrossing(float ax, float ay, float bx, float by, float x, float y);

// The ring lookup's test. PointInPolygon skips every edge that starts at the
// point's northing, which miscounts a point level with a vertex where the
// ring turns back (a ring plainly holding the point then misses it). So a
// point that has a vertex's northing and lies on no edge is decided by the
// half-open crossing rule (an odd count of eastward crossings), which is
// exact for it; every other point, points on the boundary included, gets
// PointInPolygon's answer.
bool PointInRing(float x, float y, const Vertex* vertices, int count);

// indices[0..count-1] := positions ordered by decreasing value (unstable exchange sort).
void SortIndicesDescending(const float* values, int count, int* indices);

}  // namespace atacor
