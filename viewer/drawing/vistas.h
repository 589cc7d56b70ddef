// Window operations on a render job and the view history PvVistas. Each
// works on the job it is given, at the job's pixel size.
#pragma once

#include <cstdint>

#include "viewer/drawing/renderjob.h"

namespace atacor {

// A view without reference to the picture size: the far corner follows from
// the picture size and the scale when the view is shown again.
struct ViewEntry {
  double xMin = 0;
  double yMin = 0;
  double scaleX = 0;  // pixels per metre
  double scaleY = 0;
  // Shown exactly as recorded, even where it reaches past the extent's edges
  // (a zoom about the pointer keeps the ground under it there too); other
  // views are kept inside the extent as far as their size allows.
  bool exact = false;
};

// Shows at least the requested rectangle (clamped to the map extent) at one
// scale for both axes. A request without positive width or height after the
// clamp, or a job without pixels, leaves the job unchanged.
void FitWindow(RenderJob& job, WorldRect request);
// Shows the view given by its lower-left corner and scale (kept inside the
// extent unless the view is exact). A non-positive scale or a job without
// pixels leaves the job unchanged.
void PlaceWindow(RenderJob& job, const ViewEntry& view);
// FitWindow of the current world window, for a job whose size has changed.
void RefitWindow(RenderJob& job);
// The 8 x 8 cell mask of a window over a frame, in single precision: byte r is
// row r from the south, bit k column k from the west.
void ComputeCellMask(const WorldRect& window, const WorldRect& frame, uint8_t mask[8]);
// ComputeCellMask of the job's world window and cell grid frame into its mask.
void UpdateCellMask(RenderJob& job);

// The views shown on the main map, oldest first, and the one on screen. The
// operations that return bool return true when they changed the window (the
// caller redraws) and false when they left job and history alone.
class PvVistas {
 public:
  static constexpr int kCapacity = 30;

  void Reset();
  bool HasCurrent() const { return current >= 0; }

  bool ShowFullExtent(RenderJob& view);
  // Records the view even when the rectangle cannot be fitted.
  void ZoomToRect(RenderJob& view, const WorldRect& rect);
  // Appends the job's view after the current one, cutting off the views
  // after it; when full, the oldest view is dropped.
  void RecordView(RenderJob& view, bool exact = false);
  // Shows and records an exact view (ViewEntry::exact); false, with job and
  // history left alone, when it cannot be shown (no scale, no pixels).
  bool ShowExactView(RenderJob& view, ViewEntry entry);
  bool PreviousView(RenderJob& view);
  bool NextView(RenderJob& view);
  // Shows the current entry, or the whole extent when there is none or its
  // scale was never set.
  void ApplyCurrentView(RenderJob& view);
  // After the picture changed size (the job holds the new size): refits the
  // window and scales every recorded view so that it shows the same ground
  // at the new size.
  void RescaleViews(RenderJob& view);
  bool PanUp(RenderJob& view);
  bool PanRight(RenderJob& view);
  bool PanDown(RenderJob& view);
  bool PanLeft(RenderJob& view);
  void ZoomIn(RenderJob& view);
  bool ZoomOut(RenderJob& view);
  // Centres the window on a map point, kept so that the window stays inside
  // the extent where it fits.
  bool CentreOn(RenderJob& view, double x, double y);

  int32_t current = -1;  // entry on screen; -1 = empty history
  int32_t count = 0;     // valid entries, 0 .. kCapacity
  ViewEntry entries[kCapacity];

 private:
  void FitAndRecord(RenderJob& view, const WorldRect& rect);
};

}  // namespace atacor
