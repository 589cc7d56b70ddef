// Fuzz target for the comuna table reader: the input is "Comunas.txt", read
// from an open stream as the viewer reads the file. The entries stay within
// the table's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fixtures/memory_stream.h"
#include "viewer/query/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  atacor::FilePtr file = atacor::fixtures::OpenMemoryStream(data, size);
  if (!file) std::abort();
  atacor::ComunaTable table;
  atacor::ReadComunaTable(table, file.get());
  if (table.Count() > atacor::kMaxComunas) std::abort();
  for (const atacor::ComunaEntry& e : table.entries) {
    if (e.name.size() > static_cast<size_t>(atacor::kMaxComunaNameLength)) std::abort();
    if (!e.name.empty() && (e.name[0] == ' ' || e.name[0] == '\t')) std::abort();
    if (e.name.find('\0') != std::string::npos) std::abort();
  }
  return 0;
}
