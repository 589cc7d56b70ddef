// Fuzz target for the comuna table reader: the input is "Comunas.txt".
// Reading it from text and from the file must give the same entries, within
// the table's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/memory_input.h"
#include "viewer/query/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  atacor::ComunaTable fromText;
  atacor::ParseComunaTable(text, fromText);
  if (fromText.Count() > atacor::kMaxComunas) std::abort();
  for (const atacor::ComunaEntry& e : fromText.entries) {
    if (e.name.size() > static_cast<size_t>(atacor::kMaxComunaNameLength)) std::abort();
    if (!e.name.empty() && (e.name[0] == ' ' || e.name[0] == '\t')) std::abort();
    if (e.name.find('\0') != std::string::npos) std::abort();
  }
  const std::string path = atacor::fuzzing::MountInput("INPUT.txt", data, size);
  atacor::ComunaTable fromFile;
  if (!atacor::ReadComunaTable(fromFile, path)) std::abort();
  if (fromFile.Count() != fromText.Count()) std::abort();
  for (int i = 0; i < fromText.Count(); ++i) {
    if (fromFile.entries[i].code != fromText.entries[i].code) std::abort();
    if (fromFile.entries[i].name != fromText.entries[i].name) std::abort();
  }
  return 0;
}
