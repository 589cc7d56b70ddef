// Fuzz target: a point file (PTS) loaded and drawn.
#include <cstdint>

#include "fuzz/mapdata_fuzz_support.h"
#include "viewer/mapdata/pointlayer.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  fuzzing::MountInput("F.PTS", data, size);
  PvPointLayer layer(view.ctx, view.settings, fuzzing::InputDirectory(), "F", 64);
  layer.Draw(0);
  view.ctx.scaleX = view.ctx.scaleY = 1e30;  // radius far beyond the canvas
  layer.Draw(0);
  view.ctx.scaleX = view.ctx.scaleY = 0.0064;
  return 0;
}
