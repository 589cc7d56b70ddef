// A scratch directory for tests and benchmarks that write region files and
// rasters.
#pragma once

#include <string>

namespace atacor::formats {

// A fresh directory under the system's temporary directory, removed with its
// contents when the object goes away.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with a relative native path; creates the directory named.
  std::string MakeDirectory(const std::string& relative) const;
  std::string File(const std::string& relative) const;

 private:
  std::string path_;
};

}  // namespace atacor::formats
