// The save dialogs' starting folder.
#include "viewer/report/savefolder.h"

#include <filesystem>
#include <system_error>

namespace atacor {

namespace {

bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::string SaveFolder::Start(const std::string& documents, const std::string& home) const {
  for (const std::string* folder : {&last_, &documents, &home})
    if (IsFolder(*folder)) return *folder;
  return {};
}

void SaveFolder::Remember(const std::string& savedFile) {
  const std::filesystem::path folder = std::filesystem::path(savedFile).parent_path();
  if (!folder.empty()) last_ = folder.string();
}

}  // namespace atacor
