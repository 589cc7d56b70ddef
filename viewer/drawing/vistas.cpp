// Window operations on a display context (fit a rectangle, place a view by
// corner and scale, refit after a resize, the 8 x 8 cell mask) and the view
// history PvVistas that the navigation commands drive.
//
// Every operation keeps the window's lower-left corner inside the map extent
// as far as the window's size allows; the window may reach past the extent's
// east or north edge when the canvas's aspect differs from the extent's.
#include "viewer/drawing/vistas.h"

#include <algorithm>

namespace atacor {

namespace {

// Lower corner of a window of length `size` metres that should start at
// `start`: moved back so that it ends at the extent's upper edge, but never
// below the extent's lower edge.
double PlaceCorner(double start, double size, double extentMin, double extentMax) {
  return std::max(extentMin, std::min(start, extentMax - size));
}

// Truncation toward zero of a cell position in single precision. Positions
// outside -1 .. 9 select the same cells as -1 or 9, so clamping them keeps the
// result and keeps the float-to-int conversion defined for any window,
// however far away. NaN counts as lying below the frame.
int TruncateCell(float position) {
  if (!(position >= -1.0f)) return -1;
  if (position > 9.0f) return 9;
  return static_cast<int>(position);
}

void CurrentSize(int W, int H, const DisplayContext& ctx, double& w, double& h) {
  w = W / ctx.scaleX;
  h = H / ctx.scaleY;
}

}  // namespace

void FitWindow(int W, int H, double xMin, double xMax, double yMin, double yMax, DisplayContext& ctx) {
  xMin = std::max(xMin, ctx.extentXMin);
  xMax = std::min(xMax, ctx.extentXMax);
  yMin = std::max(yMin, ctx.extentYMin);
  yMax = std::min(yMax, ctx.extentYMax);
  // Written as !(d > 0) so that a NaN request is refused as well.
  if (!(xMax - xMin > 0) || !(yMax - yMin > 0)) return;
  // A canvas without pixels (a minimised window) would give scale 0 and a
  // window of 0/0 metres; keep the current view instead.
  if (W <= 0 || H <= 0) return;

  double s = std::min(W / (xMax - xMin), H / (yMax - yMin));
  ctx.scaleX = s;
  ctx.scaleY = s;
  double width = W / s;
  double height = H / s;
  ctx.windowXMin = PlaceCorner(xMin, width, ctx.extentXMin, ctx.extentXMax);
  ctx.windowXMax = ctx.windowXMin + width;
  ctx.windowYMin = PlaceCorner(yMin, height, ctx.extentYMin, ctx.extentYMax);
  ctx.windowYMax = ctx.windowYMin + height;
  UpdateCellMask(ctx);
}

void PlaceWindow(int W, int H, double xMin, double yMin, double scaleX, double scaleY,
                 DisplayContext& ctx) {
  // A non-positive scale would divide by zero below; a canvas without pixels
  // cannot show the view. Both leave the current view as it is.
  if (!(scaleX > 0) || !(scaleY > 0) || W <= 0 || H <= 0) return;
  xMin = std::max(xMin, ctx.extentXMin);
  yMin = std::max(yMin, ctx.extentYMin);
  ctx.scaleX = scaleX;
  ctx.scaleY = scaleY;
  double width = W / scaleX;
  double height = H / scaleY;
  ctx.windowXMin = PlaceCorner(xMin, width, ctx.extentXMin, ctx.extentXMax);
  ctx.windowXMax = ctx.windowXMin + width;
  ctx.windowYMin = PlaceCorner(yMin, height, ctx.extentYMin, ctx.extentYMax);
  ctx.windowYMax = ctx.windowYMin + height;
  UpdateCellMask(ctx);
}

void RefitWindow(int W, int H, DisplayContext& ctx) {
  FitWindow(W, H, ctx.windowXMin, ctx.windowXMax, ctx.windowYMin, ctx.windowYMax, ctx);
}

void ComputeCellMask(float windowXMin, float windowXMax, float windowYMin, float windowYMax,
                     float frameXMin, float frameXMax, float frameYMin, float frameYMax,
                     uint8_t mask[8]) {
  for (int r = 0; r < 8; ++r) mask[r] = 0;
  float frameWidth = frameXMax - frameXMin;
  float frameHeight = frameYMax - frameYMin;
  // A frame without area has no cells (and would divide by zero).
  if (!(frameWidth > 0) || !(frameHeight > 0)) return;
  int k0 = TruncateCell((windowXMin - frameXMin) * 8 / frameWidth);
  int k1 = TruncateCell((windowXMax - frameXMin) * 8 / frameWidth) + 1;
  int r0 = TruncateCell((windowYMin - frameYMin) * 8 / frameHeight);
  int r1 = TruncateCell((windowYMax - frameYMin) * 8 / frameHeight) + 1;
  for (int k = k0; k < k1 && k < 8; ++k) {
    for (int r = r0; r < r1 && r < 8; ++r) {
      if (k >= 0 && r >= 0) mask[r] |= static_cast<uint8_t>(1u << k);
    }
  }
}

void UpdateCellMask(DisplayContext& ctx) {
  ComputeCellMask(static_cast<float>(ctx.windowXMin), static_cast<float>(ctx.windowXMax),
                  static_cast<float>(ctx.windowYMin), static_cast<float>(ctx.windowYMax),
                  static_cast<float>(ctx.gridXMin), static_cast<float>(ctx.gridXMax),
                  static_cast<float>(ctx.gridYMin), static_cast<float>(ctx.gridYMax), ctx.cellMask);
}

// ---------------------------------------------------------------------------
// PvVistas

void PvVistas::Reset() {
  count = 0;
  current = -1;
}

void PvVistas::FitAndRecord(int W, int H, DisplayContext& ctx, double xMin, double xMax, double yMin,
                            double yMax) {
  FitWindow(W, H, xMin, xMax, yMin, yMax, ctx);
  RecordView(W, H, ctx);
}

void PvVistas::RecordView(int W, int H, DisplayContext& ctx) {
  if (current >= kCapacity - 1) {
    // Full: the oldest view gives way and the new one takes the last slot.
    std::move(entries + 1, entries + kCapacity, entries);
    current = kCapacity - 1;
  } else {
    current = std::max(current, -1) + 1;
  }
  entries[current] = ViewEntry{ctx.windowXMin, ctx.windowYMin, ctx.scaleX, ctx.scaleY};
  count = current + 1;  // views that NextView could have reached are cut off
  ApplyCurrentView(W, H, ctx);
}

void PvVistas::ApplyCurrentView(int W, int H, DisplayContext& ctx) {
  if (count > 0 && current >= 0 && current < count && entries[current].scaleX != 0 &&
      entries[current].scaleY != 0) {
    const ViewEntry& view = entries[current];
    PlaceWindow(W, H, view.xMin, view.yMin, view.scaleX, view.scaleY, ctx);
  } else {
    FitWindow(W, H, ctx.extentXMin, ctx.extentXMax, ctx.extentYMin, ctx.extentYMax, ctx);
  }
}

bool PvVistas::PreviousView(int W, int H, DisplayContext& ctx) {
  if (current <= 0 || count <= 0) return false;
  --current;
  ApplyCurrentView(W, H, ctx);
  return true;
}

bool PvVistas::NextView(int W, int H, DisplayContext& ctx) {
  if (current >= count - 1) return false;
  ++current;
  ApplyCurrentView(W, H, ctx);
  return true;
}

bool PvVistas::ShowFullExtent(int W, int H, DisplayContext& ctx) {
  if (ctx.windowXMin == ctx.extentXMin && ctx.windowXMax == ctx.extentXMax &&
      ctx.windowYMin == ctx.extentYMin && ctx.windowYMax == ctx.extentYMax)
    return false;
  FitAndRecord(W, H, ctx, ctx.extentXMin, ctx.extentXMax, ctx.extentYMin, ctx.extentYMax);
  return true;
}

void PvVistas::ZoomToRect(int W, int H, DisplayContext& ctx, double xMin, double xMax, double yMin,
                          double yMax) {
  FitAndRecord(W, H, ctx, xMin, xMax, yMin, yMax);
}

void PvVistas::RescaleViews(int W, int H, DisplayContext& ctx) {
  if (ctx.scaleX == 0) return;
  double old = ctx.scaleX;
  RefitWindow(W, H, ctx);
  double ratio = ctx.scaleX / old;
  for (int i = 0; i < count && i < kCapacity; ++i) {
    entries[i].scaleX *= ratio;
    entries[i].scaleY *= ratio;
  }
}

// The pans move by 0.9 of the window so that a tenth of the old view stays at
// the edge it came from, and stop at the extent's edge.

bool PvVistas::PanUp(int W, int H, DisplayContext& ctx) {
  if (ctx.windowYMax >= ctx.extentYMax) return false;
  double w, h;
  CurrentSize(W, H, ctx, w, h);
  double yMax = std::min(ctx.windowYMax + 0.9 * h, ctx.extentYMax);
  FitAndRecord(W, H, ctx, ctx.windowXMin, ctx.windowXMax, yMax - h, yMax);
  return true;
}

bool PvVistas::PanDown(int W, int H, DisplayContext& ctx) {
  if (ctx.windowYMin <= ctx.extentYMin) return false;
  double w, h;
  CurrentSize(W, H, ctx, w, h);
  double yMin = std::max(ctx.windowYMin - 0.9 * h, ctx.extentYMin);
  FitAndRecord(W, H, ctx, ctx.windowXMin, ctx.windowXMax, yMin, yMin + h);
  return true;
}

bool PvVistas::PanRight(int W, int H, DisplayContext& ctx) {
  if (ctx.windowXMax >= ctx.extentXMax) return false;
  double w, h;
  CurrentSize(W, H, ctx, w, h);
  double xMax = std::min(ctx.windowXMax + 0.9 * w, ctx.extentXMax);
  FitAndRecord(W, H, ctx, xMax - w, xMax, ctx.windowYMin, ctx.windowYMax);
  return true;
}

bool PvVistas::PanLeft(int W, int H, DisplayContext& ctx) {
  if (ctx.windowXMin <= ctx.extentXMin) return false;
  double w, h;
  CurrentSize(W, H, ctx, w, h);
  double xMin = std::max(ctx.windowXMin - 0.9 * w, ctx.extentXMin);
  FitAndRecord(W, H, ctx, xMin, xMin + w, ctx.windowYMin, ctx.windowYMax);
  return true;
}

void PvVistas::ZoomIn(int W, int H, DisplayContext& ctx) {
  double w, h;
  CurrentSize(W, H, ctx, w, h);
  // Centre of the part of the window that lies inside the extent.
  double cx = (std::max(ctx.windowXMin, ctx.extentXMin) + std::min(ctx.windowXMax, ctx.extentXMax)) * 0.5;
  double cy = (std::max(ctx.windowYMin, ctx.extentYMin) + std::min(ctx.windowYMax, ctx.extentYMax)) * 0.5;
  double xMin = std::max(cx - 0.25 * w, ctx.extentXMin);
  double yMin = std::max(cy - 0.25 * h, ctx.extentYMin);
  FitAndRecord(W, H, ctx, xMin, xMin + 0.5 * w, yMin, yMin + 0.5 * h);
}

bool PvVistas::ZoomOut(int W, int H, DisplayContext& ctx) {
  if (ctx.windowXMin <= ctx.extentXMin && ctx.windowXMax >= ctx.extentXMax &&
      ctx.windowYMin <= ctx.extentYMin && ctx.windowYMax >= ctx.extentYMax)
    return false;
  double w, h;
  CurrentSize(W, H, ctx, w, h);
  double xMin = std::max(ctx.windowXMin - 0.5 * w, ctx.extentXMin);
  double xMax = std::min(ctx.windowXMax + 0.5 * w, ctx.extentXMax);
  double yMin = std::max(ctx.windowYMin - 0.5 * h, ctx.extentYMin);
  double yMax = std::min(ctx.windowYMax + 0.5 * h, ctx.extentYMax);
  FitAndRecord(W, H, ctx, xMin, xMax, yMin, yMax);
  return true;
}

bool PvVistas::CentreOn(int W, int H, DisplayContext& ctx, double x, double y) {
  double hw = W / (ctx.scaleX * 2);
  double hh = H / (ctx.scaleY * 2);
  // The second clamp wins when the extent is narrower than the window.
  x = std::max(std::min(x, ctx.extentXMax - hw), ctx.extentXMin + hw);
  y = std::max(std::min(y, ctx.extentYMax - hh), ctx.extentYMin + hh);
  if (x - hw == ctx.windowXMin && y - hh == ctx.windowYMin) return false;
  FitAndRecord(W, H, ctx, x - hw, x + hw, y - hh, y + hh);
  return true;
}

}  // namespace atacor
