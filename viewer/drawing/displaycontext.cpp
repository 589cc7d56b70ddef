#include "viewer/drawing/displaycontext.h"

namespace atacor {

void InitDisplayContext(DisplayContext& ctx, Canvas* canvas, int width, int height) {
  ctx = DisplayContext{};
  ctx.canvas = canvas;
  ctx.pixelWidth = width;
  ctx.pixelHeight = height;
}

}  // namespace atacor
