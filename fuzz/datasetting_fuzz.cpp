// Fuzz target for the data-location setting: the input is the atacor.conf
// beside a scratch program directory; the setting is read, the lookup run
// over a scratch machine and the no-data message written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_temp_file.h"
#include "platform/datadirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const std::string root = atacor::fuzz::ScratchPath("-machine");
  static const bool made = fs::create_directories(root + "/bin") || fs::is_directory(root + "/bin");
  if (!made) return 0;
  const std::string conf = root + "/bin/atacor.conf";
  if (!atacor::fuzz::WriteScratch(conf, data, size)) return 0;

  std::string value = atacor::ReadDataDirectorySetting(conf);
  // A value is one path: no line break, no backslash left, never relative.
  if (value.find('\n') != std::string::npos || value.find('\\') != std::string::npos ||
      (!value.empty() && value[0] != '/'))
    std::abort();

  atacor::DataSearch search;
  search.workingDirectory = root + "/bin";
  search.programDirectory = root + "/bin";
  search.home = root + "/home";
  atacor::DataLookup lookup = atacor::FindDataDirectory(search);
  std::string message = atacor::NoDataMessage(lookup, search);
  if (lookup.looked.empty() || message.empty()) std::abort();
  return 0;
}
