// Fuzz target for the zone table reader: the input is "evapo.txt". Reading it
// from text and from the file must fill the same values, and a value is never
// set after the first one that could not be read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz/memory_input.h"
#include "viewer/query/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  atacor::ZoneTable fromText;
  int read = atacor::ParseZoneTable(text, fromText);
  if (read < 0 || read > atacor::kZoneCount * atacor::kMonthCount) std::abort();
  for (int i = read; i < atacor::kZoneCount * atacor::kMonthCount; ++i) {
    float v = fromText[i / atacor::kMonthCount][i % atacor::kMonthCount];
    if (v != 0.0f) std::abort();
  }
  const std::string path = atacor::fuzzing::MountInput("INPUT.txt", data, size);
  atacor::ZoneTable fromFile;
  if (!atacor::ReadZoneTable(fromFile, path)) std::abort();
  if (std::memcmp(&fromText, &fromFile, sizeof fromText) != 0) std::abort();
  return 0;
}
