// The fuzz targets hand each input to the readers as a memory file: the
// readers open it by name through the files layer as they open data on disk,
// but nothing is written, so a target runs many thousands of inputs a second.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace atacor::fuzzing {

// An empty directory of this process on disk: readers that check a
// directory find it; the files in it are mounted from memory.
inline const std::string& InputDirectory() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/atacor-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made);
  }();
  return dir;
}

// The path under InputDirectory at which name is served.
inline std::string InputPath(const std::string& name) { return InputDirectory() + "/" + name; }

// Serves the bytes under name; the bytes must stay alive while they are read.
inline std::string MountInput(const std::string& name, const void* data, size_t size) {
  std::string path = InputPath(name);
  MountMemoryFile(path, data, size);
  return path;
}

}  // namespace atacor::fuzzing
