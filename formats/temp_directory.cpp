#include "formats/temp_directory.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>

namespace atacor::formats {

TempDirectory::TempDirectory() {
  namespace fs = std::filesystem;
  std::random_device rd;
  std::mt19937_64 rng(rd() ^ static_cast<uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "atacor-%016llx", static_cast<unsigned long long>(rng()));
    fs::path p = fs::temp_directory_path() / name;
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
  }
}

TempDirectory::~TempDirectory() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDirectory::MakeDirectory(const std::string& relative) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p.string();
}

std::string TempDirectory::File(const std::string& relative) const {
  return (std::filesystem::path(path_) / relative).string();
}

}  // namespace atacor::formats
