// A scratch file of the fuzzing process: the readers under test open files by
// name, so each input is written to it first.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace atacor::fuzz {

inline const std::string& ScratchPath(const char* suffix) {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("atacor-fuzz-" + std::to_string(::getpid()) + suffix))
                                      .string();
  return path;
}

inline bool WriteScratch(const std::string& path, const unsigned char* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace atacor::fuzz
