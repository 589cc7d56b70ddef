// The file-system and process operations the installer needs beyond reading
// files: directory listing, directory creation, copying into place, file
// modes, deleting, and starting a program and waiting for it.
// Paths here are native (POSIX, UTF-8 bytes), already resolved; every
// operation that fails says why in error.
#pragma once

#include <string>
#include <vector>

#include "platform/savefile.h"

namespace atacor {

struct DirectoryEntry {
  enum class Kind { File, Directory, Other };
  std::string name;
  Kind kind = Kind::Other;  // of the entry itself, or of its target for a link
  bool symbolicLink = false;
  bool ownerWritable = false;
};

// Entries of a directory except "." and "..", sorted by name.
bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries,
                   std::string& error);

// Creates one directory level. True when the directory exists afterwards as a
// real directory (not a symbolic link to one).
bool MakeDirectory(const std::string& directory, std::string& error);

// True for a real directory (a symbolic link to one does not count).
bool IsRealDirectory(const std::string& path);

// True when path, with every link resolved, lies inside root (also resolved).
bool IsInsideDirectory(const std::string& path, const std::string& root);

enum class CopyOutcome { Copied, Kept, Failed };

// Copies a regular file into place as FileSave saves (savefile.h), so the
// destination is either the old file or the whole new one; a link at the
// destination is replaced, not written through. Without overwrite an
// existing destination is kept (Kept). The copy gets the source's
// permission bits.
CopyOutcome CopyFileIntoPlace(const std::string& source, const std::string& destination,
                              bool overwrite, std::string& error);

// Writes bytes to a file as SaveFileBytes does, with these permission bits.
bool WriteFileIntoPlace(const std::string& destination, const std::string& bytes, unsigned mode,
                        std::string& error);

// Gives a regular file its owner's write permission; false for anything else.
bool MakeOwnerWritable(const std::string& path);

// A regular file that this user may execute.
bool IsExecutableFile(const std::string& path);

// The directory of the running program's executable (links resolved);
// empty when the system does not say.
std::string ExecutableDirectory();

// Whether this user may create and replace files in a directory (false on a
// read-only file system, too).
bool CanWriteInDirectory(const std::string& directory);

// Deletes a file (not a directory).
bool DeleteFile(const std::string& path, std::string& error);

// Starts program with arguments (arguments[0] is what the program sees as its
// name) in the current directory and waits for its end. The exit status, or
// -1 when it could not be started or did not end normally.
int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                      std::string& error);

}  // namespace atacor
