// Fuzz target for the data-location setting: the input is the text of an
// atacor.conf; its last DATA_DIRECTORY= value is taken and the no-data
// message is written for a lookup that names it, all in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/location/datadirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string value = atacor::LastDataDirectoryValue(text);
  // A value is one line of the input, never longer than the longest kept.
  if (value.find('\n') != std::string::npos || value.size() > 8192 || value.size() > size) std::abort();

  atacor::DataSearch search;
  search.workingDirectory = "/nonexistent/work";
  search.programDirectory = "/nonexistent/bin";
  search.xdgDataHome = value;  // any bytes, relative or not
  search.home = "/nonexistent/home";
  atacor::DataLookup lookup;
  lookup.looked.push_back({atacor::DataPlace::WorkingDirectory, search.workingDirectory});
  if (!value.empty()) lookup.looked.push_back({atacor::DataPlace::Setting, value});
  std::string message = atacor::NoDataMessage(lookup, search);
  if (message.find("/nonexistent/bin/atacor.conf") == std::string::npos) std::abort();
  return 0;
}
