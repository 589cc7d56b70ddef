// The rules of the installer dialog that keep its directories and controls
// consistent, without the widgets: the forms and the unattended mode apply
// them to their own state.
#pragma once

#include <string>

namespace atacor {

// The design text of both directory edits.
inline constexpr const char* kDirectoryEditDesignText = "C:\\";

struct RefreshedState {
  std::string dataEdit;          // what the data-directory edit shows now
  std::string dataDirectory;     // @DATA_DIRECTORY
  std::string programDirectory;  // @PROGRAMM_DIRECTORY
  bool dataControlsEnabled = true;  // data edit and its "Buscar"
  bool continueEnabled = false;     // "Continuar Instalacion"
};

// A server's data edit takes the program edit's text; the data directory is
// the data edit's text; the data controls are for clients only; continuing
// needs both directories; one trailing separator leaves each directory.
RefreshedState RefreshDirectories(const std::string& programEdit, const std::string& dataEdit,
                                  const std::string& programDirectory, bool server);

// One trailing backslash (or slash) removed.
std::string WithoutOneTrailingSeparator(const std::string& directory);

// The directory the browser opens at for a directory: its drive and directory
// part, without the trailing separator unless that is all there is ("C:\\SISTEMA"
// gives "C:\\", "/home/u/atacor" gives "/home/u").
std::string BrowserDirectoryFor(const std::string& directory);

}  // namespace atacor
