// Fuzz target for the TIFF raster reader: the input is the raster file,
// written to disk and opened by name as the viewer opens MODETP.tif. Lookups
// at cells and points drawn from the input must never crash, and the three
// ways of reading must give the same answers: the session over a mapping of
// the file (the batch's), the session over its block cache (where no mapping
// can be made), and the per-call reader (a click's report), which opens the
// file for each lookup and so is asked only at the cell the input names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "fuzz/input_files.h"
#include "viewer/raster/tiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = atacor::fuzzing::WriteInput("INPUT.tif", data, size);
  atacor::PeTiffFile raster(path);
  atacor::SetViewerGeoreference(raster);
  const atacor::TiffHeader& h = raster.Header();
  if (!h.usable || !h.layoutSupported || h.compression != 1) {
    // Nothing to look up: every lookup answers "no value". (The sessions,
    // whose mapping and block cache are costly to set up, are compared on the rest.)
    for (int band : {1, 4})
      if (raster.ReadCell(0, 0, band) || raster.ReadCell(h.imageWidth - 1, h.imageLength - 1, band)) std::abort();
    return 0;
  }
  atacor::PeTiffSession session(raster);
  atacor::PeTiffSession blocks(raster, atacor::PeTiffSession::kNoMapping);

  auto same = [](std::optional<float> a, std::optional<float> b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(float)) == 0;
  };
  // Cells at the corners of the image, and some taken from the input's last bytes.
  int columns[] = {0, h.imageWidth - 1, h.imageWidth, -1, 0, 0};
  int rows[] = {0, h.imageLength - 1, h.imageLength, -1, 0, 0};
  if (size >= 8) {
    int32_t c = 0, r = 0;
    std::memcpy(&c, data + size - 8, 4);
    std::memcpy(&r, data + size - 4, 4);
    columns[4] = c;
    rows[4] = r;
    columns[5] = h.imageWidth > 0 ? static_cast<int>(static_cast<uint32_t>(c) % static_cast<uint32_t>(h.imageWidth)) : 0;
    rows[5] = h.imageLength > 0 ? static_cast<int>(static_cast<uint32_t>(r) % static_cast<uint32_t>(h.imageLength)) : 0;
  }
  for (int band : {1, 2, 3, 4, 5}) {
    for (int i = 0; i < 6; ++i) {
      if (!same(session.ReadCell(columns[i], rows[i], band), blocks.ReadCell(columns[i], rows[i], band))) std::abort();
    }
  }
  if (!same(raster.ReadCell(columns[5], rows[5], 1), session.ReadCell(columns[5], rows[5], 1))) std::abort();
  if (size >= 16) {
    double x = 0, y = 0;
    std::memcpy(&x, data, 8);
    std::memcpy(&y, data + 8, 8);
    const std::optional<float> value = session.ValueAt(x, y, 1);
    if (!same(raster.ValueAt(x, y, 1), value) || !same(blocks.ValueAt(x, y, 1), value)) std::abort();
  }
  return 0;
}
