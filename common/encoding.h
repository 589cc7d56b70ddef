// Conversions between the Latin-1 bytes the data files hold and UTF-8, used
// only at the edges (widgets, standard output, command-line arguments).
#pragma once

#include <string>

namespace atacor {

std::string Latin1ToUtf8(const std::string& latin1);
// Characters outside Latin-1 become '?'; invalid UTF-8 bytes are taken as Latin-1.
std::string Utf8ToLatin1(const std::string& utf8);

}  // namespace atacor
