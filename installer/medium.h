// Where the installation medium is: the directory that holds INSTALL.DAT.
// The installer runs in it (every relative path of INSTALL.DAT is taken from
// there); it is the current directory when that holds INSTALL.DAT, else the
// directory of the installer's own executable, so that the medium installs
// from wherever the installer is started.
#pragma once

#include <string>
#include <vector>

namespace atacor {

struct MediumSearch {
  std::string directory;            // the medium; empty when none was found
  std::vector<std::string> looked;  // the directories tried, in order
};

MediumSearch FindMedium(const std::string& workingDirectory, const std::string& programDirectory);

// Finds the medium and makes it the current directory. False when there is
// none (or it cannot be entered), with the sentence to show, in UTF-8, that
// says where INSTALL.DAT was looked for.
bool EnterMedium(const std::string& workingDirectory, const std::string& programDirectory,
                 std::string& message);

}  // namespace atacor
