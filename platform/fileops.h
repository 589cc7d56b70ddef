// The file-system and process operations the installer needs beyond reading
// files: directory listing, directory creation, copying into place, file
// modes, appending lines, deleting, and starting a program and waiting for it.
// Paths here are native (POSIX, UTF-8 bytes), already resolved; every
// operation that fails says why in error.
#pragma once

#include <string>
#include <vector>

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

// Files are written to a temporary name beside their destination that starts
// with this, and renamed into place; the writer holds a lock on the
// temporary for as long as it exists.
inline constexpr const char* kTemporaryPrefix = ".atacor-install-";

// Copies a regular file to a temporary name beside the destination and renames
// it into place, so the destination is either the old file or the whole new
// one. Without overwrite an existing destination is kept (Kept). The copy gets
// the source's permission bits.
CopyOutcome CopyFileIntoPlace(const std::string& source, const std::string& destination,
                              bool overwrite, std::string& error);

// Writes bytes to a file through a temporary name and a rename (replacing).
bool WriteFileIntoPlace(const std::string& destination, const std::string& bytes, unsigned mode,
                        std::string& error);

// Removes the temporaries that an interrupted writer left in a directory
// (regular files named kTemporaryPrefix..., which nobody holds locked); a
// writer at work keeps its own. The number removed.
int RemoveStaleTemporaries(const std::string& directory);

// The permission bits a new file gets from this process (0666 less the umask).
unsigned NewFileMode();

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

// Appends text to a file, creating it when it does not exist.
bool AppendToFile(const std::string& path, const std::string& text, std::string& error);

// Deletes a file (not a directory).
bool DeleteFile(const std::string& path, std::string& error);

// Starts program with arguments (arguments[0] is what the program sees as its
// name) in the current directory and waits for its end. The exit status, or
// -1 when it could not be started or did not end normally.
int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                      std::string& error);

}  // namespace atacor
