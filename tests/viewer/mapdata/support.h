// Shared set-up of the map engine tests: a temporary region directory, a
// display context over a recording canvas, and loaders for one layer kind.
#pragma once

#include <memory>
#include <string>

#include "platform/recording_ui.h"
#include "formats/layer_writer.h"
#include "formats/temp_directory.h"
#include "tests/fixtures/recording_canvas.h"
#include "viewer/drawing/displaycontext.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/pointlayer.h"

namespace atacor::testing {

namespace fx = atacor::formats;

// A context showing the map rectangle 0..width x 0..height at the given
// scale, every cell visible, drawing into its own recording canvas.
struct TestView {
  explicit TestView(double scale = 1.0, int pixelWidth = 1000, int pixelHeight = 1000)
      : canvas(pixelWidth, pixelHeight) {
    ctx.canvas = &canvas;
    ctx.pixelWidth = pixelWidth;
    ctx.pixelHeight = pixelHeight;
    ctx.windowXMax = pixelWidth / scale;
    ctx.windowYMax = pixelHeight / scale;
    ctx.extentXMax = ctx.gridXMax = ctx.windowXMax;
    ctx.extentYMax = ctx.gridYMax = ctx.windowYMax;
    ctx.scaleX = ctx.scaleY = scale;
    for (auto& b : ctx.cellMask) b = 0xFF;
  }
  RecordingCanvas canvas;
  DisplayContext ctx;
  DrawingSettings settings;
};

}  // namespace atacor::testing
