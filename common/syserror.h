// The system's error codes (errno) in the words of the program's users:
// Spanish, Latin-1, for the messages that say why a file could not be
// written or read.
#pragma once

#include <string>

namespace atacor {

// "Permiso denegado" for EACCES and the like; a code without a Spanish text
// gives "error del sistema N".
std::string SystemErrorText(int code);

}  // namespace atacor
