// Window operations on a render job (fit a rectangle, place a view by corner
// and scale, refit after a resize, the 8 x 8 cell mask) and the view history
// PvVistas that the navigation commands drive.
//
// Every operation keeps the window's lower-left corner inside the map extent
// as far as the window's size allows; the window may reach past the extent's
// east or north edge when the picture's aspect differs from the extent's.
// Exact views (the wheel's) are shown as they were recorded.
#include "viewer/drawing/vistas.h"

#include <algorithm>
#include <cmath>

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

// Width and height in metres of the job's picture at its scale.
double ShownWidth(const RenderJob& job) { return job.pixelWidth / job.scaleX; }
double ShownHeight(const RenderJob& job) { return job.pixelHeight / job.scaleY; }

// The window of the given size from the corner (xMin, yMin), kept inside the
// extent as far as it goes, and the cell mask that follows.
void SetWindow(RenderJob& job, double xMin, double yMin, double width, double height) {
  job.window.xMin = PlaceCorner(xMin, width, job.extent.xMin, job.extent.xMax);
  job.window.xMax = job.window.xMin + width;
  job.window.yMin = PlaceCorner(yMin, height, job.extent.yMin, job.extent.yMax);
  job.window.yMax = job.window.yMin + height;
  UpdateCellMask(job);
}

}  // namespace

void FitWindow(RenderJob& job, WorldRect request) {
  request.xMin = std::max(request.xMin, job.extent.xMin);
  request.xMax = std::min(request.xMax, job.extent.xMax);
  request.yMin = std::max(request.yMin, job.extent.yMin);
  request.yMax = std::min(request.yMax, job.extent.yMax);
  // Written as !(d > 0) so that a NaN request is refused as well.
  if (!(request.Width() > 0) || !(request.Height() > 0)) return;
  // A picture without pixels (a minimised window) would give scale 0 and a
  // window of 0/0 metres; keep the current view instead.
  const int W = job.pixelWidth, H = job.pixelHeight;
  if (W <= 0 || H <= 0) return;

  double s = std::min(W / request.Width(), H / request.Height());
  job.scaleX = s;
  job.scaleY = s;
  SetWindow(job, request.xMin, request.yMin, W / s, H / s);
}

void PlaceWindow(RenderJob& job, const ViewEntry& view) {
  // A non-positive scale would divide by zero below; a picture without pixels
  // cannot show the view. Both leave the current view as it is.
  const int W = job.pixelWidth, H = job.pixelHeight;
  if (!(view.scaleX > 0) || !(view.scaleY > 0) || W <= 0 || H <= 0) return;
  job.scaleX = view.scaleX;
  job.scaleY = view.scaleY;
  if (view.exact) {
    job.window = {view.xMin, view.yMin, view.xMin + W / view.scaleX, view.yMin + H / view.scaleY};
    UpdateCellMask(job);
    return;
  }
  SetWindow(job, std::max(view.xMin, job.extent.xMin), std::max(view.yMin, job.extent.yMin), W / view.scaleX,
            H / view.scaleY);
}

void RefitWindow(RenderJob& job) { FitWindow(job, job.window); }

void ComputeCellMask(const WorldRect& window, const WorldRect& frame, uint8_t mask[8]) {
  for (int r = 0; r < 8; ++r) mask[r] = 0;
  const float frameXMin = static_cast<float>(frame.xMin), frameYMin = static_cast<float>(frame.yMin);
  const float frameWidth = static_cast<float>(frame.xMax) - frameXMin;
  const float frameHeight = static_cast<float>(frame.yMax) - frameYMin;
  // A frame without area has no cells (and would divide by zero).
  if (!(frameWidth > 0) || !(frameHeight > 0)) return;
  auto cell = [](double edge, float origin, float size) {
    return TruncateCell((static_cast<float>(edge) - origin) * 8 / size);
  };
  int k0 = cell(window.xMin, frameXMin, frameWidth);
  int k1 = cell(window.xMax, frameXMin, frameWidth) + 1;
  int r0 = cell(window.yMin, frameYMin, frameHeight);
  int r1 = cell(window.yMax, frameYMin, frameHeight) + 1;
  for (int k = k0; k < k1 && k < 8; ++k) {
    for (int r = r0; r < r1 && r < 8; ++r) {
      if (k >= 0 && r >= 0) mask[r] |= static_cast<uint8_t>(1u << k);
    }
  }
}

void UpdateCellMask(RenderJob& job) { ComputeCellMask(job.window, job.cellFrame, job.cellMask); }

// ---------------------------------------------------------------------------
// PvVistas

void PvVistas::Reset() {
  count = 0;
  current = -1;
}

void PvVistas::FitAndRecord(RenderJob& view, const WorldRect& rect) {
  FitWindow(view, rect);
  RecordView(view);
}

void PvVistas::RecordView(RenderJob& view, bool exact) {
  if (current >= kCapacity - 1) {
    // Full: the oldest view gives way and the new one takes the last slot.
    std::move(entries + 1, entries + kCapacity, entries);
    current = kCapacity - 1;
  } else {
    current = std::max(current, -1) + 1;
  }
  entries[current] = ViewEntry{view.window.xMin, view.window.yMin, view.scaleX, view.scaleY, exact};
  count = current + 1;  // views that NextView could have reached are cut off
  ApplyCurrentView(view);
}

void PvVistas::ApplyCurrentView(RenderJob& view) {
  if (count > 0 && current >= 0 && current < count && entries[current].scaleX != 0 &&
      entries[current].scaleY != 0) {
    PlaceWindow(view, entries[current]);
  } else {
    FitWindow(view, view.extent);
  }
}

bool PvVistas::ShowExactView(RenderJob& view, ViewEntry entry) {
  if (!std::isfinite(entry.xMin) || !std::isfinite(entry.yMin) || !(entry.scaleX > 0) || !(entry.scaleY > 0) ||
      view.pixelWidth <= 0 || view.pixelHeight <= 0)
    return false;
  entry.exact = true;
  PlaceWindow(view, entry);
  RecordView(view, true);
  return true;
}

bool PvVistas::PreviousView(RenderJob& view) {
  if (current <= 0 || count <= 0) return false;
  --current;
  ApplyCurrentView(view);
  return true;
}

bool PvVistas::NextView(RenderJob& view) {
  if (current >= count - 1) return false;
  ++current;
  ApplyCurrentView(view);
  return true;
}

bool PvVistas::ShowFullExtent(RenderJob& view) {
  if (view.window == view.extent) return false;
  FitAndRecord(view, view.extent);
  return true;
}

void PvVistas::ZoomToRect(RenderJob& view, const WorldRect& rect) { FitAndRecord(view, rect); }

void PvVistas::RescaleViews(RenderJob& view) {
  if (view.scaleX == 0) return;
  double old = view.scaleX;
  RefitWindow(view);
  double ratio = view.scaleX / old;
  for (int i = 0; i < count && i < kCapacity; ++i) {
    entries[i].scaleX *= ratio;
    entries[i].scaleY *= ratio;
  }
}

// The pans move by 0.9 of the window so that a tenth of the old view stays at
// the edge it came from, and stop at the extent's edge.

bool PvVistas::PanUp(RenderJob& view) {
  const WorldRect& w = view.window;
  if (w.yMax >= view.extent.yMax) return false;
  const double h = ShownHeight(view);
  double yMax = std::min(w.yMax + 0.9 * h, view.extent.yMax);
  FitAndRecord(view, {w.xMin, yMax - h, w.xMax, yMax});
  return true;
}

bool PvVistas::PanDown(RenderJob& view) {
  const WorldRect& w = view.window;
  if (w.yMin <= view.extent.yMin) return false;
  const double h = ShownHeight(view);
  double yMin = std::max(w.yMin - 0.9 * h, view.extent.yMin);
  FitAndRecord(view, {w.xMin, yMin, w.xMax, yMin + h});
  return true;
}

bool PvVistas::PanRight(RenderJob& view) {
  const WorldRect& w = view.window;
  if (w.xMax >= view.extent.xMax) return false;
  const double width = ShownWidth(view);
  double xMax = std::min(w.xMax + 0.9 * width, view.extent.xMax);
  FitAndRecord(view, {xMax - width, w.yMin, xMax, w.yMax});
  return true;
}

bool PvVistas::PanLeft(RenderJob& view) {
  const WorldRect& w = view.window;
  if (w.xMin <= view.extent.xMin) return false;
  const double width = ShownWidth(view);
  double xMin = std::max(w.xMin - 0.9 * width, view.extent.xMin);
  FitAndRecord(view, {xMin, w.yMin, xMin + width, w.yMax});
  return true;
}

void PvVistas::ZoomIn(RenderJob& view) {
  const WorldRect& w = view.window;
  const WorldRect& e = view.extent;
  const double width = ShownWidth(view), h = ShownHeight(view);
  // Centre of the part of the window that lies inside the extent.
  double cx = (std::max(w.xMin, e.xMin) + std::min(w.xMax, e.xMax)) * 0.5;
  double cy = (std::max(w.yMin, e.yMin) + std::min(w.yMax, e.yMax)) * 0.5;
  double xMin = std::max(cx - 0.25 * width, e.xMin);
  double yMin = std::max(cy - 0.25 * h, e.yMin);
  FitAndRecord(view, {xMin, yMin, xMin + 0.5 * width, yMin + 0.5 * h});
}

bool PvVistas::ZoomOut(RenderJob& view) {
  const WorldRect& w = view.window;
  const WorldRect& e = view.extent;
  if (w.xMin <= e.xMin && w.xMax >= e.xMax && w.yMin <= e.yMin && w.yMax >= e.yMax) return false;
  const double width = ShownWidth(view), h = ShownHeight(view);
  double xMin = std::max(w.xMin - 0.5 * width, e.xMin);
  double xMax = std::min(w.xMax + 0.5 * width, e.xMax);
  double yMin = std::max(w.yMin - 0.5 * h, e.yMin);
  double yMax = std::min(w.yMax + 0.5 * h, e.yMax);
  FitAndRecord(view, {xMin, yMin, xMax, yMax});
  return true;
}

bool PvVistas::CentreOn(RenderJob& view, double x, double y) {
  double hw = view.pixelWidth / (view.scaleX * 2);
  double hh = view.pixelHeight / (view.scaleY * 2);
  const WorldRect& e = view.extent;
  // The second clamp wins when the extent is narrower than the window.
  x = std::max(std::min(x, e.xMax - hw), e.xMin + hw);
  y = std::max(std::min(y, e.yMax - hh), e.yMin + hh);
  if (x - hw == view.window.xMin && y - hh == view.window.yMin) return false;
  FitAndRecord(view, {x - hw, y - hh, x + hw, y + hh});
  return true;
}

}  // namespace atacor
