// Every file the system opens goes through these functions. Paths are written
// with backslashes as the data set names them ("REGIONES\1ERA\MAPA.DAT"); on
// POSIX a backslash is a separator, and a component that does not exist with
// exactly that spelling is matched against the directory's entries without
// regard to letter case (the data come from a case-insensitive file system).
#pragma once

#include <cstdio>
#include <string>

namespace atacor {

// The native path for a system path: separators converted and each missing
// component replaced by the existing entry that differs only in letter case.
// Components that match nothing are kept as written.
std::string ResolvePath(const std::string& path);

// True when a file or directory of that name exists.
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);

// fopen through ResolvePath; nullptr when the file cannot be opened.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Size of a file in bytes, -1 when it cannot be read.
long long FileSize(const std::string& path);

// Joins a directory and a name with the system separator (a backslash).
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace atacor
