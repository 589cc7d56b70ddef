// "Zoom Window": the first press sets a corner of the rubber band, which then
// follows the pointer; a second press, or a release away from the first
// corner (press, drag, release), zooms to the rectangle.
#pragma once

#include "viewer/mapview/tool.h"

namespace atacor {

class ZoomWindowTool : public Tool {
 public:
  explicit ZoomWindowTool(ToolHost& host) : host_(host) {}
  InteractionMode Mode() const override {
    return dragging_ ? InteractionMode::kZoomDragging : InteractionMode::kZoomArmed;
  }
  ToolState Press(int x, int y) override;
  ToolState Move(int x, int y) override;
  // At the first corner's pixel (or within a few pixels of it) a release is
  // part of a click, and the band stays for the second click.
  ToolState Release(int x, int y) override;
  void Cancel() override;

 private:
  // The rubber band, normalised, as an inverting focus rectangle: drawing it
  // again removes it.
  void DrawBand();

  ToolHost& host_;
  bool dragging_ = false;
  Rect band_;  // first corner (left, top) and the last drawn second corner (right, bottom)
};

}  // namespace atacor
