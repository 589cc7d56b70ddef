// The zoom window tool and its rubber band.
#include "viewer/mapview/zoomwindowtool.h"

#include <cstdlib>

#include "viewer/drawing/graphtools.h"

namespace atacor {

namespace {

constexpr Colour kBandBrush = 0xFFFFFF;
constexpr int kDragPixels = 3;  // a release this close to the press is part of a click

Rect Normalized(int x1, int y1, int x2, int y2) {
  Rect r;
  InitRect(r, x1, y1, x2, y2);
  return r;
}

}  // namespace

void ZoomWindowTool::DrawBand() {
  Canvas& canvas = host_.MapCanvas();
  canvas.SetBrushColour(kBandBrush);
  canvas.DrawFocusRect(Normalized(band_.left, band_.top, band_.right, band_.bottom));
}

ToolState ZoomWindowTool::Press(int x, int y) {
  if (!dragging_) {
    band_ = {x, y, x, y};
    dragging_ = true;
    DrawBand();
    return ToolState::kArmed;
  }
  DrawBand();
  // The rectangle's lower-left and upper-right pixels, wherever they lie.
  const Rect r = Normalized(band_.left, band_.top, x, y);
  WorldRect rect;
  PixelToWorld(r.left, r.bottom, host_.View(), rect.xMin, rect.yMin);
  PixelToWorld(r.right, r.top, host_.View(), rect.xMax, rect.yMax);
  host_.ZoomTo(rect);
  return ToolState::kDone;
}

ToolState ZoomWindowTool::Move(int x, int y) {
  if (!dragging_) return ToolState::kArmed;
  DrawBand();
  band_.right = x;
  band_.bottom = y;
  DrawBand();
  return ToolState::kArmed;
}

ToolState ZoomWindowTool::Release(int x, int y) {
  if (!dragging_ || (std::abs(x - band_.left) <= kDragPixels && std::abs(y - band_.top) <= kDragPixels))
    return ToolState::kArmed;
  return Press(x, y);
}

void ZoomWindowTool::Cancel() {
  if (dragging_) DrawBand();
}

}  // namespace atacor
