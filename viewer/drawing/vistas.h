// Window operations on a display context and the view history PvVistas.
// W and H are the current pixel width and height of the target image.
#pragma once

#include <cstdint>

#include "viewer/drawing/displaycontext.h"

namespace atacor {

void FitWindow(int W, int H, double xMin, double xMax, double yMin, double yMax, DisplayContext& ctx);
void PlaceWindow(int W, int H, double xMin, double yMin, double scaleX, double scaleY,
                 DisplayContext& ctx);
void RefitWindow(int W, int H, DisplayContext& ctx);
void ComputeCellMask(float windowXMin, float windowXMax, float windowYMin, float windowYMax,
                     float frameXMin, float frameXMax, float frameYMin, float frameYMax,
                     uint8_t mask[8]);

struct ViewEntry {
  double xMin = 0;
  double yMin = 0;
  double scaleX = 0;
  double scaleY = 0;
};

class PvVistas {
 public:
  static constexpr int kCapacity = 30;

  void Reset();
  bool HasCurrent() const { return current >= 0; }

  bool ShowFullExtent(int W, int H, DisplayContext& ctx);
  void ZoomToRect(int W, int H, DisplayContext& ctx, double xMin, double xMax, double yMin,
                  double yMax);
  void RecordView(int W, int H, DisplayContext& ctx);
  bool PreviousView(int W, int H, DisplayContext& ctx);
  bool NextView(int W, int H, DisplayContext& ctx);
  void ApplyCurrentView(int W, int H, DisplayContext& ctx);
  void RescaleViews(int W, int H, DisplayContext& ctx);
  bool PanUp(int W, int H, DisplayContext& ctx);
  bool PanRight(int W, int H, DisplayContext& ctx);
  bool PanDown(int W, int H, DisplayContext& ctx);
  bool PanLeft(int W, int H, DisplayContext& ctx);
  void ZoomIn(int W, int H, DisplayContext& ctx);
  bool ZoomOut(int W, int H, DisplayContext& ctx);
  bool CentreOn(int W, int H, DisplayContext& ctx, double x, double y);

  int32_t current = -1;
  int32_t count = 0;
  ViewEntry entries[kCapacity];
};

}  // namespace atacor
