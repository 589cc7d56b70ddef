// Fuzz target for the record splitter: the first byte chooses how many
// bracketed fields are wanted and how long the two directories are; the rest
// is a record line. Its fields go through the copy specification splitter,
// both placeholder substitutions, the options reader, the file name pattern
// and the system path split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/installdat.h"
#include "installer/procedure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int count = data[0] % 7;
  std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  // Directories of up to 300 characters, taken from the line itself.
  size_t programLength = std::min<size_t>(line.size(), (data[0] >> 3) * 10);
  atacor::PlaceholderTable table{line.substr(0, programLength), line.substr(line.size() / 2)};
  std::vector<std::string> fields;
  int n = atacor::SplitBracketFields(line, fields, count);
  if (n < 0 || n > count || fields.size() != static_cast<size_t>(n)) __builtin_trap();
  size_t total = 0;
  std::vector<std::string> parts;
  for (const std::string& field : fields) {
    int p = atacor::SplitCopySpec(field, parts, 3);
    if (p < 0 || p > 3) __builtin_trap();
    for (const std::string& part : parts) {
      auto path = atacor::SubstitutePathPlaceholders(part, table);
      auto text = atacor::SubstituteLinePlaceholders(part, table);
      if (path && path->size() > atacor::kSubstitutionResultLength) __builtin_trap();
      if (text && text->size() > atacor::kSubstitutionResultLength) __builtin_trap();
      std::string directory, name;
      atacor::SplitSystemPath(part, directory, name);
      total += directory.size() + name.size();
      total += atacor::MatchesPattern(name, field) ? 1 : 0;
    }
    total += atacor::OptionsForSubdirectories(atacor::ReadCopyOptions(field)).size();
  }
  volatile size_t sink = total;
  (void)sink;
  return 0;
}
