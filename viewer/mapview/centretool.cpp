// The centre tool.
#include "viewer/mapview/centretool.h"

#include "viewer/drawing/graphtools.h"

namespace atacor {

ToolState CentreTool::Press(int x, int y) {
  double wx = 0, wy = 0;
  PixelToWorld(x, y, host_.View(), wx, wy);
  host_.CentreOn(wx, wy);
  return ToolState::kDone;
}

}  // namespace atacor
