// Finding the installation medium.
#include "installer/medium.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "installer/installdat.h"

namespace atacor {

MediumSearch FindMedium(const std::string& workingDirectory, const std::string& programDirectory) {
  MediumSearch search;
  for (const std::string& directory : {workingDirectory, programDirectory}) {
    if (directory.empty()) continue;
    bool seen = false;
    for (const std::string& looked : search.looked) seen = seen || looked == directory;
    if (seen) continue;
    search.looked.push_back(directory);
    if (IsRegularFile(directory + "/" + kInstallFileName)) {
      search.directory = directory;
      break;
    }
  }
  return search;
}

bool EnterMedium(const std::string& workingDirectory, const std::string& programDirectory,
                 std::string& message) {
  MediumSearch search = FindMedium(workingDirectory, programDirectory);
  if (search.directory.empty()) {
    message = std::string("No se encontr\xC3\xB3 ") + kInstallFileName +
              ", la descripci\xC3\xB3n de la instalaci\xC3\xB3n. Se busc\xC3\xB3 en:\n";
    for (const std::string& looked : search.looked) message += "  " + looked + "\n";
    message += "Inicie atacor-install desde el medio de instalaci\xC3\xB3n (el directorio que contiene ";
    message += kInstallFileName;
    message += ").";
    return false;
  }
  if (::chdir(search.directory.c_str()) != 0) {
    message = "No se pudo entrar en el medio de instalaci\xC3\xB3n " + search.directory + ": " +
              std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace atacor
