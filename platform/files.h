// Every file the system opens goes through these functions. Paths are written
// with backslashes as the data set names them ("REGIONES\1ERA\MAPA.DAT"); on
// POSIX a backslash is a separator, and a component that does not exist with
// exactly that spelling is matched against the directory's entries without
// regard to letter case (the data come from a case-insensitive file system).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace atacor {

// The native path for a system path: separators converted and each missing
// component replaced by the existing entry that differs only in letter case.
// Components that match nothing are kept as written.
std::string ResolvePath(const std::string& path);

// True when a file or directory of that name exists.
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);

// Closes its file when it goes out of scope.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// fopen through ResolvePath; empty when the file cannot be opened. The
// handle closes the file. For reading ("r", "rb") only regular files open: a
// directory, a device such as /dev/zero, a pipe or a socket (or a link to
// one) gives an empty handle at once, so no reader ever waits on a pipe or
// reads without end. Writing refuses an existing entry that is not a regular
// file.
FilePtr OpenFile(const std::string& path, const char* mode);

// Joins a directory and a name with the system separator (a backslash).
std::string JoinPath(const std::string& directory, const std::string& name);

// Files held in memory. While a buffer is mounted under a path, OpenFile
// opens that path (for reading only) as a stream over the buffer, and
// PathExists and IsDirectory answer for it, without the disk being
// touched; the directories above it must exist on disk if a reader checks
// them. Paths match as OpenFile resolves them: either separator, letters in
// any case. The buffer is not copied and must outlive its mount and every
// stream opened on it. Used to feed the readers many inputs quickly.
void MountMemoryFile(const std::string& path, const void* data, std::size_t size);
void UnmountMemoryFiles();

// Opens a read-only stream over a buffer (which must outlive the stream);
// an empty buffer gives a stream that is at its end.
FilePtr OpenMemoryStream(const void* data, std::size_t size);

}  // namespace atacor
