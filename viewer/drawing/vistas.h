// Window operations on a display context and the view history PvVistas.
// W and H are the current pixel width and height of the target image (the
// image control's size, not the context's pixel fields).
#pragma once

#include <cstdint>

#include "viewer/drawing/displaycontext.h"

namespace atacor {

// Shows at least the requested rectangle (clamped to the map extent) at one
// scale for both axes. A request without positive width or height after the
// clamp, or a canvas without pixels, leaves the context unchanged.
void FitWindow(int W, int H, double xMin, double xMax, double yMin, double yMax, DisplayContext& ctx);
// Shows the view given by its lower-left corner and scale (pixels per metre).
// A non-positive scale or a canvas without pixels leaves the context unchanged.
void PlaceWindow(int W, int H, double xMin, double yMin, double scaleX, double scaleY,
                 DisplayContext& ctx);
// FitWindow of the current world window into a canvas of the new size.
void RefitWindow(int W, int H, DisplayContext& ctx);
// The 8 x 8 cell mask of a window over a frame, in single precision: byte r is
// row r from the south, bit k column k from the west.
void ComputeCellMask(float windowXMin, float windowXMax, float windowYMin, float windowYMax,
                     float frameXMin, float frameXMax, float frameYMin, float frameYMax,
                     uint8_t mask[8]);
// ComputeCellMask of the context's world window and cell grid frame into its mask.
void UpdateCellMask(DisplayContext& ctx);

// A view without reference to the canvas size: the far corner follows from
// the canvas size and the scale when the view is shown again.
struct ViewEntry {
  double xMin = 0;
  double yMin = 0;
  double scaleX = 0;
  double scaleY = 0;
};

// The views shown on the main map, oldest first, and the one on screen. The
// operations that return bool return true when they changed the window (the
// caller redraws) and false when they left context and history alone.
class PvVistas {
 public:
  static constexpr int kCapacity = 30;

  void Reset();
  bool HasCurrent() const { return current >= 0; }

  bool ShowFullExtent(int W, int H, DisplayContext& ctx);
  // Records the view even when the rectangle cannot be fitted.
  void ZoomToRect(int W, int H, DisplayContext& ctx, double xMin, double xMax, double yMin,
                  double yMax);
  // Appends the context's view after the current one, cutting off the views
  // after it; when full, the oldest view is dropped.
  void RecordView(int W, int H, DisplayContext& ctx);
  bool PreviousView(int W, int H, DisplayContext& ctx);
  bool NextView(int W, int H, DisplayContext& ctx);
  // Shows the current entry, or the whole extent when there is none or its
  // scale was never set.
  void ApplyCurrentView(int W, int H, DisplayContext& ctx);
  // After the image changed size: refits the window and scales every recorded
  // view so that it shows the same ground at the new size.
  void RescaleViews(int W, int H, DisplayContext& ctx);
  bool PanUp(int W, int H, DisplayContext& ctx);
  bool PanRight(int W, int H, DisplayContext& ctx);
  bool PanDown(int W, int H, DisplayContext& ctx);
  bool PanLeft(int W, int H, DisplayContext& ctx);
  void ZoomIn(int W, int H, DisplayContext& ctx);
  bool ZoomOut(int W, int H, DisplayContext& ctx);
  // Centres the window on a map point, kept so that the window stays inside
  // the extent where it fits.
  bool CentreOn(int W, int H, DisplayContext& ctx, double x, double y);

  int32_t current = -1;  // entry on screen; -1 = empty history
  int32_t count = 0;     // valid entries, 0 .. kCapacity
  ViewEntry entries[kCapacity];

 private:
  void FitAndRecord(int W, int H, DisplayContext& ctx, double xMin, double xMax, double yMin,
                    double yMax);
};

}  // namespace atacor
