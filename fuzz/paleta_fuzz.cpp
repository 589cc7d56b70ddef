// Fuzz target for the colour palette reader: the first byte gives the length of
// a palette name taken from the following bytes, the rest is the palette file.
// Every load is followed by lookups over numbers drawn from the input.
#include <stdio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/quiet_ui.h"
#include "platform/ui.h"
#include "viewer/drawing/paleta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static atacor::fuzzing::QuietUi ui;
  atacor::SetCurrentUi(&ui);
  if (size == 0) return 0;
  size_t nameLength = std::min<size_t>(data[0] % 32, size - 1);
  std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
  if (name.empty()) name = "FUZZ";
  const uint8_t* file = data + 1 + nameLength;
  size_t fileSize = size - 1 - nameLength;

  if (fileSize == 0) return 0;  // fmemopen takes no empty buffer; the unit tests read empty files
  std::vector<char> bytes(file, file + fileSize);
  FILE* stream = fmemopen(bytes.data(), fileSize, "r");
  if (!stream) return 0;
  atacor::PvPaleta palette("DEFAULT", true);
  palette.LoadFromStream(stream, name);
  fclose(stream);

  float values[] = {0.0f, 1.0f, -2.5f, 100.0f, 1e30f, -1e30f};
  for (float v : values) {
    volatile atacor::Colour c = palette.ColourFor(1, 2, v);
    volatile int32_t w = palette.WidthFor(1, 2, v);
    (void)c;
    (void)w;
  }
  // Numbers of the input itself as element values.
  for (size_t i = 0; i + 4 <= fileSize && i < 64; i += 4) {
    float v;
    int32_t t;
    std::memcpy(&v, file + i, 4);
    std::memcpy(&t, file + i, 4);
    volatile atacor::Colour c = palette.ColourFor(t, t, v);
    volatile int32_t w = palette.WidthFor(t, t, v);
    (void)c;
    (void)w;
  }
  return 0;
}
