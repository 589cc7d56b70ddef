// Fuzz target: an arc index file (LIN) and its vertex file (CAD) from one
// input, split by its first two bytes, as open streams (as a coverage loads
// the files it opens). Loads the layer, draws, fills, looks up bounds, and
// checks that the indexed ring lookup answers as the plain rule.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/mapdata_fuzz_support.h"
#include "tests/fixtures/memory_stream.h"
#include "viewer/mapdata/arclayer.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  if (size < 2) return 0;
  size_t linSize = (static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8));
  data += 2;
  size -= 2;
  if (linSize > size) linSize = size;
  FilePtr index = fixtures::OpenMemoryStream(data, linSize);
  FilePtr vertices = fixtures::OpenMemoryStream(data + linSize, size - linSize);

  PvArcLayer layer(index.get(), vertices.get(), "F", 64);
  layer.Draw(view.job, view.canvas, 0x0000FF);
  layer.FillByPalette(view.job, view.canvas);
  layer.Fill(view.job, view.canvas, -1);
  layer.FillWhereValue(view.job, view.canvas, 0xFF0000, 7, 9);
  WorldRect bounds;
  for (int i = 0; i < layer.Count(); ++i) {
    layer.Bounds(&layer.Item(i), bounds);
    layer.FindById(layer.Item(i).Id);
    layer.FindByValue(layer.Item(i).Value);
  }
  // Probe points taken from the vertex bytes themselves, so that vertices,
  // edges and shared northings are hit often.
  const uint8_t* cad = data + linSize;
  size_t cadSize = size - linSize;
  for (size_t off = 0; off + 8 <= cadSize && off < 8 * 16; off += 8) {
    float px, py;
    std::memcpy(&px, cad + off, 4);
    std::memcpy(&py, cad + off + 4, 4);
    if (layer.PolygonAt(px, py) != layer.PolygonAtPlain(px, py)) std::abort();
    if (layer.PolygonAt(px + 0.5, py) != layer.PolygonAtPlain(px + 0.5, py)) std::abort();
  }
  return 0;
}
