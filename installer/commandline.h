// The command line of atacor-install: the window (no options), the unattended
// installation and its options, --help and --version. Read before any window
// system is touched, so that every answer but the window's works anywhere.
#pragma once

#include <string>
#include <vector>

#include "installer/unattended.h"

namespace atacor {

enum class InstallerMode { Window, Unattended, Help, Version, Error };

struct InstallerCommand {
  InstallerMode mode = InstallerMode::Window;
  UnattendedOptions options;  // for Unattended
  std::string error;          // for Error
};

InstallerCommand ParseInstallerArguments(const std::vector<std::string>& arguments);

// The usage lines printed with every argument error, and what --help adds
// after them (UTF-8, each ends in a line break).
const char* InstallerUsage();
const char* InstallerHelp();

// Whether the window can be shown here: some display or a Qt platform is
// named by the environment. Without one Qt would abort.
bool HasDisplay();

}  // namespace atacor
