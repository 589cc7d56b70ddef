// Reading atacor-install's command line.
#include "installer/commandline.h"

#include <cstdlib>

namespace atacor {

namespace {

bool IsUnattendedOption(const std::string& a) {
  return a == "--server" || a == "--privileged" || a == "--no-data" || a == "--program" || a == "--data";
}

InstallerCommand Error(std::string text) {
  InstallerCommand command;
  command.mode = InstallerMode::Error;
  command.error = std::move(text);
  return command;
}

}  // namespace

const char* InstallerUsage() {
  return "usage: atacor-install\n"
         "       atacor-install --unattended [--server] [--privileged] [--program DIR] [--data DIR] [--no-data]\n"
         "       atacor-install --help | --version\n";
}

const char* InstallerHelp() {
  return "Installs Atacor from the installation medium that holds INSTALL.DAT (the\n"
         "directory of atacor-install, or the current directory).\n"
         "\n"
         "Without options: the installer's window.\n"
         "  --unattended   install without any window; every message goes to standard\n"
         "                 error as 'CAPTION: text' and is answered OK\n"
         "  --server       the computer is the file server (default: a client)\n"
         "  --privileged   a privileged user (default: without privileges)\n"
         "  --program DIR  the program directory (default: the medium's proposal)\n"
         "  --data DIR     the data directory (default: the medium's proposal; a server\n"
         "                 keeps the data in the program directory)\n"
         "  --no-data      answer No to the question whether to install the data\n"
         "  --help         this text\n"
         "  --version      the program's version\n"
         "\n"
         "Exit status with --unattended: 0 installed, 1 something failed (each failure\n"
         "is on standard error), 2 bad options, no INSTALL.DAT, or directories that\n"
         "cannot be installed into.\n";
}

InstallerCommand ParseInstallerArguments(const std::vector<std::string>& arguments) {
  // --help and --version win wherever they stand as an option (not as the
  // directory of --program or --data).
  bool unattended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    InstallerCommand command;
    if (a == "--help" || a == "-h") command.mode = InstallerMode::Help;
    else if (a == "--version") command.mode = InstallerMode::Version;
    if (command.mode != InstallerMode::Window) return command;
    if (a == "--program" || a == "--data") ++i;
    unattended = unattended || a == "--unattended";
  }
  InstallerCommand command;
  if (!unattended) {
    if (arguments.empty()) return command;
    const std::string& first = arguments.front();
    if (IsUnattendedOption(first)) return Error(first + " is an option of --unattended");
    return Error((first.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + first);
  }
  command.mode = InstallerMode::Unattended;
  std::string error;
  if (!ParseUnattendedOptions(arguments, command.options, error)) return Error(error);
  return command;
}

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace atacor
