// Unpacking a ZIP archive into a directory, keeping the archive's folders and
// overwriting files that exist. Entries whose names are absolute, carry a
// drive letter or climb out of the directory with ".." are refused, and so are
// symbolic links; a refused or damaged entry is described in problems and the
// other entries are still unpacked. Paths are native.
#pragma once

#include <string>
#include <vector>

namespace atacor {

struct UnpackResult {
  bool opened = false;            // the archive could be read at all
  int filesWritten = 0;
  std::vector<std::string> problems;
};

UnpackResult UnpackZip(const std::string& archive, const std::string& directory);

// The entry name as a relative path of plain components ("a/b/c"), or empty
// when the name is absolute, has a drive letter or a ".." component.
std::string SafeEntryPath(const std::string& name);

}  // namespace atacor
