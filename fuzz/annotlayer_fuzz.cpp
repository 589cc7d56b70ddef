// Fuzz target: an annotation file (ANO, either record size) loaded and drawn.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/mapdata_fuzz_support.h"
#include "viewer/mapdata/annotlayer.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  fuzzing::WriteInput("F.ANO", data, size);
  PvAnnotLayer layer(fuzzing::InputDirectory(), "F", 64);
  layer.Draw(view.job, view.canvas);
  for (int i = 0; i < layer.Count(); ++i) {
    // Texts are terminated within their fields.
    if (std::strlen(layer.Item(i).Text) > 100 || std::strlen(layer.Item(i).Tail) > 21) std::abort();
  }
  return 0;
}
