// Small stateless routines shared by the map window, the layers and the point
// query: pixel/world/UTM conversions, rectangle helpers, filled and framed
// rectangles, the inverting cross marker, planar geometry and the month sort.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "viewer/drawing/displaycontext.h"

namespace atacor {

struct Vertex {
  float x = 0;
  float y = 0;
};

// Map-relative world point to pixel (easting offset truncated to whole metres first).
Point WorldToPixel(double x, double y, const DisplayContext& ctx);
// Pixel to map-relative world point; returns inside = within the world window (inclusive).
bool PixelToWorld(int px, int py, const DisplayContext& ctx, double& x, double& y);
// As PixelToWorld, plus the origin offset.
bool PixelToUtm(int px, int py, const DisplayContext& ctx, double& X, double& Y);
// UTM to map coordinates; inside = within the cell grid frame (inclusive).
bool UtmToMap(double X, double Y, const DisplayContext& ctx, double& x, double& y);

void ClearImage(Canvas& canvas, Colour colour);
void FillPixelRect(const DisplayContext& ctx, Colour colour, int left, int top, int right, int bottom);
void FillWorldRect(const DisplayContext& ctx, Colour colour, double xMin, double xMax, double yMin,
                   double yMax);
void FrameWorldRect(const DisplayContext& ctx, Colour colour, PenStyle style, int width, PenMode mode,
                    double xMin, double xMax, double yMin, double yMax);
void DrawCrossMarker(int x, int y, const DisplayContext& ctx, Colour colour);

void InitRect(Rect& rect, int left, int top, int right, int bottom);
void NormalizeRect(Rect& rect);
void ClampRect(Rect& rect, const Rect& bounds);

double SquaredDistance(float x1, float y1, float x2, float y2);
bool SamePoint(float x1, float y1, float x2, float y2);
double SideProduct(Vertex a, Vertex b, Vertex m, Vertex n);
bool SegmentsCross(Vertex a, Vertex b, Vertex m, Vertex n);
bool PointInPolygon(float x, float y, const Vertex* vertices, int count);

// indices[0..count-1] := positions ordered by decreasing value (unstable exchange sort).
void SortIndicesDescending(const float* values, int count, int* indices);

}  // namespace atacor
