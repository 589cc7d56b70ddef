// atacor-install --unattended: the installation that "Continuar Instalacion"
// carries out, with the dialog's state taken from the command line and every
// message box written to stderr as "CAPTION: text" and answered OK.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace atacor {

struct UnattendedOptions {
  bool server = false;      // --server: "Servidor de archivos" instead of "Cliente"
  bool privileged = false;  // --privileged: "Con privilegios" instead of "Sin privilegios"
  bool noData = false;      // --no-data: "No" to the data question
  std::optional<std::string> program;  // --program DIR
  std::optional<std::string> data;     // --data DIR
};

// Parses the arguments that follow --unattended.
bool ParseUnattendedOptions(const std::vector<std::string>& arguments, UnattendedOptions& options,
                            std::string& error);

// The directories as the dialog would hold them: the edit texts (the options,
// else the proposed directories, else the data edit's design text), the data
// edit taking the program edit's text for a server, then one trailing
// separator removed from each.
struct UnattendedDirectories {
  std::string program;
  std::string data;
};
UnattendedDirectories DirectoriesFor(const UnattendedOptions& options,
                                     const std::string& proposedProgram,
                                     const std::string& proposedData);

// Runs the installation in the current directory (the medium); relative
// directories are taken from launchDirectory. Exit status: 0 done, 1 done but
// some operation failed (each one was reported on stderr), 2 no INSTALL.DAT,
// or no program or data directory.
int RunUnattended(const UnattendedOptions& options, const std::string& home,
                  const std::string& launchDirectory);

}  // namespace atacor
