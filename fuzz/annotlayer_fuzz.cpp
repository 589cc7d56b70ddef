// Fuzz target: an annotation file (ANO, either record size) loaded from an
// open stream, as a coverage loads the file it opens, and drawn.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/mapdata_fuzz_support.h"
#include "tests/fixtures/memory_stream.h"
#include "viewer/mapdata/annotlayer.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  FilePtr file = fixtures::OpenMemoryStream(data, size);
  PvAnnotLayer layer(file.get(), "F", 64);
  layer.Draw(view.job, view.canvas);
  for (int i = 0; i < layer.Count(); ++i) {
    // Texts are terminated within their fields.
    if (std::strlen(layer.Item(i).Text) > 100 || std::strlen(layer.Item(i).Tail) > 21) std::abort();
  }
  return 0;
}
