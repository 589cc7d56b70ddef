// The sample data folder a benchmark program works in: its first argument,
// else ATACOR_SAMPLE_DIR, else the build's own (ATACOR_DEFAULT_SAMPLE_DIR,
// which the program's CMake file defines).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace atacor::bench {

// Makes the folder the working directory, as the viewer runs in its data.
// False, after a line naming program and the folder, when it holds no region
// "Chile" (the sample data not built): the program then skips its runs.
inline bool EnterSampleFolder(int argc, char** argv, const char* program) {
  std::string dir = ATACOR_DEFAULT_SAMPLE_DIR;
  if (const char* env = std::getenv("ATACOR_SAMPLE_DIR")) dir = env;
  if (argc > 1) dir = argv[1];
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::path(dir) / "Chile", error)) {
    std::printf("%s: no sample region \"Chile\" under %s; build the sample_data target first. Skipped.\n", program,
                dir.c_str());
    return false;
  }
  std::filesystem::current_path(dir, error);
  return !error;
}

}  // namespace atacor::bench
