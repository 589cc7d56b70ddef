// Fuzz target for the zone table reader: the input is "evapo.txt", read from
// an open stream as the viewer reads the file. A value is never set after the
// first one that could not be read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fixtures/memory_stream.h"
#include "viewer/query/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  atacor::FilePtr file = atacor::fixtures::OpenMemoryStream(data, size);
  if (!file) std::abort();
  atacor::ZoneTable table;
  int read = atacor::ReadZoneTable(table, file.get());
  if (read < 0 || read > atacor::kZoneCount * atacor::kMonthCount) std::abort();
  for (int i = read; i < atacor::kZoneCount * atacor::kMonthCount; ++i) {
    float v = table[i / atacor::kMonthCount][i % atacor::kMonthCount];
    if (v != 0.0f) std::abort();
  }
  return 0;
}
