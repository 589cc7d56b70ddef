// The display context every drawing routine receives, and the drawing settings
// that travel with it. Plain data: the window operations in vistas.h set it.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace atacor {

struct DisplayContext {
  Canvas* canvas = nullptr;  // not owned
  int32_t pixelHeight = 0;
  int32_t pixelWidth = 0;
  // World window: the map rectangle shown, map coordinates (metres from the map origin).
  double windowXMin = 0, windowXMax = 0, windowYMin = 0, windowYMax = 0;
  // Limits of the loaded map.
  double extentXMin = 0, extentXMax = 0, extentYMin = 0, extentYMax = 0;
  // Rectangle that the 8 x 8 cell mask divides.
  double gridXMin = 0, gridXMax = 0, gridYMin = 0, gridYMax = 0;
  // Added to map coordinates to give UTM zone 19 coordinates.
  double originX = 0, originY = 0;
  // Pixels per metre; 0 until a window is set.
  double scaleX = 0, scaleY = 0;
  // One byte per cell row (southernmost first), bit k = column k from the west.
  uint8_t cellMask[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

struct DrawingSettings {
  float closureTolerance = 0.01f;
  float squaredClosureTolerance = 0.01f * 0.01f;
};

// True when any byte of mask shares a bit with the same byte of the context's mask.
inline bool CellMaskVisible(const uint8_t mask[8], const DisplayContext& ctx) {
  for (int i = 0; i < 8; ++i)
    if (mask[i] & ctx.cellMask[i]) return true;
  return false;
}

// Start-up state of both contexts: canvas and pixel size from the image, the
// rest zero.
void InitDisplayContext(DisplayContext& ctx, Canvas* canvas, int width, int height);

}  // namespace atacor
