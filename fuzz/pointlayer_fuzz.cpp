// Fuzz target: a point file (PTS) loaded and drawn.
#include <cstdint>

#include "fuzz/mapdata_fuzz_support.h"
#include "viewer/mapdata/pointlayer.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  fuzzing::WriteInput("F.PTS", data, size);
  PvPointLayer layer(fuzzing::InputDirectory(), "F", 64);
  layer.Draw(view.job, view.canvas);
  RenderJob close = view.job;
  close.scaleX = close.scaleY = 1e30;  // radius far beyond the canvas
  layer.Draw(close, view.canvas);
  return 0;
}
