// The fuzz targets hand each input to the readers as a file: the bytes are
// written into a scratch directory of the run, and the readers open them by
// name through the files layer, exactly as they open the data set. Each name
// keeps one open descriptor for the whole run, so that an input costs a write
// and a truncation rather than the creation of a file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/fixtures/temp_directory.h"

namespace atacor::fuzzing {

// The scratch directory of this run, removed when the run ends. Set TMPDIR to
// a memory file system (such as a tmpfs) to keep the inputs off the disk.
inline const std::string& InputDirectory() {
  static const fixtures::TempDirectory directory;
  if (directory.path().empty()) std::abort();
  return directory.path();
}

// Makes the file name of InputDirectory hold exactly these bytes; returns its path.
inline std::string WriteInput(const std::string& name, const void* data, size_t size) {
  static std::map<std::string, int> descriptors;
  const std::string path = InputDirectory() + "/" + name;
  auto [entry, added] = descriptors.try_emplace(name, -1);
  if (added) entry->second = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int fd = entry->second;
  if (fd < 0) std::abort();
  const char* bytes = static_cast<const char*>(data);
  for (size_t written = 0; written < size;) {
    const ssize_t n = ::pwrite(fd, bytes + written, size - written, static_cast<off_t>(written));
    if (n <= 0) std::abort();
    written += static_cast<size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
  return path;
}

}  // namespace atacor::fuzzing
