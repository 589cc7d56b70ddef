// Every file the system opens goes through these functions. Paths are written
// with backslashes as the data set names them ("REGIONES\1ERA\MAPA.DAT"); on
// POSIX a backslash is a separator, and a component that does not exist with
// exactly that spelling is matched against the directory's entries without
// regard to letter case (the data come from a case-insensitive file system).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace atacor {

// The native path for a system path: separators converted and each missing
// component replaced by the existing entry that differs only in letter case.
// Components that match nothing are kept as written.
std::string ResolvePath(const std::string& path);

// The components of a path split at every backslash and slash (empty ones kept).
std::vector<std::string> SplitComponents(const std::string& path);

// True when a file or directory of that name exists.
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);

// Calls fclose on the file it holds.
struct FcloseDeleter {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
// A FILE that closes itself when the handle goes out of scope.
using FilePtr = std::unique_ptr<std::FILE, FcloseDeleter>;

// fopen through ResolvePath; empty when the file cannot be opened. The
// handle closes the file. For reading ("r", "rb") only regular files open: a
// directory, a device such as /dev/zero, a pipe or a socket (or a link to
// one) gives an empty handle at once, so no reader ever waits on a pipe or
// reads without end. Writing refuses an existing entry that is not a regular
// file.
FilePtr OpenFile(const std::string& path, const char* mode);

// The same, and when the file does not open, error receives why: an errno
// value (ENOENT, EACCES, EISDIR for a directory, ...) or kNotRegularFile.
inline constexpr int kNotRegularFile = -1;
FilePtr OpenFile(const std::string& path, const char* mode, int& error);

// An error of OpenFile as text: the system's for an errno value, "not a
// regular file" for kNotRegularFile.
std::string OpenErrorText(int error);

// Joins a directory and a name with the system separator (a backslash).
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace atacor
