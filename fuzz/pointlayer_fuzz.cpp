// Fuzz target: a point file (PTS) loaded from an open stream, as a coverage
// loads the file it opens, and drawn.
#include <cstdint>

#include "fuzz/mapdata_fuzz_support.h"
#include "tests/fixtures/memory_stream.h"
#include "viewer/mapdata/pointlayer.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  FilePtr file = fixtures::OpenMemoryStream(data, size);
  PvPointLayer layer(file.get(), "F", 64);
  layer.Draw(view.job, view.canvas);
  RenderJob close = view.job;
  close.scaleX = close.scaleY = 1e30;  // radius far beyond the canvas
  layer.Draw(close, view.canvas);
  return 0;
}
