// Fuzz target for the INSTALL.DAT reader: every setting of the input, then
// the record lines as the copy and configuration passes read them (pieces of
// 199 characters, trimmed, split into fields, copy specifications split and
// their placeholders substituted). Nothing touches the file system.
#include <stdio.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/texttools.h"
#include "installer/installdat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen takes no empty buffer
  std::vector<char> bytes(data, data + size);
  FILE* stream = fmemopen(bytes.data(), size, "r");
  if (!stream) return 0;
  atacor::InstallSettings settings = atacor::ReadInstallSettings(stream, "/home/fuzz");
  atacor::PlaceholderTable table{settings.systemDefDirectory, settings.dataDefDirectory};
  std::rewind(stream);
  std::string line;
  std::vector<std::string> fields;
  std::vector<std::string> parts;
  size_t total = 0;
  while (atacor::ReadLinePiece(stream, atacor::kRecordLineLength, line)) {
    atacor::Trim(line);
    atacor::RecordKind kind = atacor::KindOfRecord(line);
    int wanted = atacor::FieldsOfRecord(kind);
    if (wanted == 0) continue;
    if (atacor::SplitBracketFields(line, fields, wanted) != wanted) continue;
    total += atacor::RoleCode(fields[0] == "SE-WP", fields[1].empty()).size();
    if (kind == atacor::RecordKind::Config) {
      auto file = atacor::SubstituteLinePlaceholders(fields[2], table);
      auto text = atacor::SubstituteLinePlaceholders(fields[3], table);
      total += (file ? file->size() : 0) + (text ? text->size() : 0);
    } else if (atacor::SplitCopySpec(fields[4], parts, 3) >= 2) {
      auto source = atacor::SubstitutePathPlaceholders(parts[0], table);
      auto destination = atacor::SubstitutePathPlaceholders(parts[1], table);
      total += (source ? source->size() : 0) + (destination ? destination->size() : 0);
    }
  }
  fclose(stream);
  volatile size_t sink = total;
  (void)sink;
  return 0;
}
