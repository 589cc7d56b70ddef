// Saving a file whole or not at all, the one way every file the system writes
// is saved (reports, exports, pictures, atacor-fields' layers, the installer's
// files and logs): the bytes go to a temporary file beside the destination,
// every write, the flush to the disk and the close are checked, and only then
// is the temporary renamed onto the destination. A failure removes the
// temporary, leaves an earlier file of that name as it was and says why (the
// system's text: "No space left on device").
// Names are native (POSIX, the file system's bytes) and used exactly as given:
// no letter-case lookup, and a backslash is a character of the name.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace atacor {

// Temporaries are named this and six more characters; each holds a lock for
// as long as it exists, so that one an interrupted writer left (no lock) can
// be told from one being written.
inline constexpr const char* kTemporaryPrefix = ".atacor-tmp-";

// The permission bits a new file gets from this process (0666 less the umask).
unsigned NewFileMode();

struct SaveOptions {
  // False: an existing destination is kept, and Commit says kKept.
  bool replace = true;
  // Permission bits of the file saved; -1: an existing destination's, or
  // NewFileMode() for a new one.
  int mode = -1;
  // A destination that is a symbolic link is saved through it, into the file
  // it names (the link stays); false replaces the link itself.
  bool throughLinks = true;
};

enum class SaveOutcome { kSaved, kKept, kFailed };

class FileSave {
 public:
  FileSave() = default;
  ~FileSave();  // a save neither committed nor abandoned is abandoned
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  // Starts saving to path: makes the temporary. False, with Error(), when it
  // cannot be made (no such directory, no permission, a read-only file
  // system) or the destination is a directory. A destination that is a
  // named pipe or a character device (/dev/stdout, /dev/null) cannot be
  // replaced: it is written directly.
  bool Begin(const std::string& path, const SaveOptions& options = {});

  // Buffered writes to the temporary; made on first use. A stream error
  // shows at Commit.
  std::FILE* Stream();
  // The temporary's descriptor and name, for writers of their own. Such a
  // writer tells of a failure it sees with Fail.
  int Descriptor() const { return fd_; }
  const std::string& TemporaryPath() const { return temporary_; }
  // The file that Commit puts in place (a link's target).
  const std::string& Destination() const { return destination_; }

  // Writes all of bytes (through the stream when there is one). False, and
  // the save fails, when they cannot be written.
  bool Write(std::string_view bytes);
  // The save fails with this reason, or with this system error code (the
  // first reason given is kept).
  void Fail(const std::string& why);
  void Fail(int code) { FailWithErrno(code); }
  bool Failed() const { return !error_.empty(); }

  // Flushes, syncs and closes the temporary, each step checked, then renames
  // it onto the destination (or, without replace, links it there unless a
  // file is there already: kKept). kFailed, with Error(), leaves the
  // destination as it was and no temporary behind.
  SaveOutcome Commit();
  // Removes the temporary; the destination stays as it was.
  void Abandon();

  const std::string& Error() const { return error_; }
  // The system's error code behind Error() (an errno value), 0 when the
  // reason is none of the system's; for messages in the users' words.
  int ErrorCode() const { return errorCode_; }

 private:
  bool FailWithErrno(int code);
  bool CloseTemporary();

  std::string destination_;
  std::string temporary_;  // empty when writing directly, or when none is open
  SaveOptions options_;
  int fd_ = -1;
  int lockFd_ = -1;  // a second descriptor, so that the lock outlives the checked close
  std::FILE* stream_ = nullptr;
  bool direct_ = false;
  bool open_ = false;
  std::string error_;
  int errorCode_ = 0;
};

// Saves bytes under path in one call. False, with error (and its code when
// errorCode is given), as FileSave says.
bool SaveFileBytes(const std::string& path, std::string_view bytes, std::string& error,
                   const SaveOptions& options = {}, int* errorCode = nullptr);

// A directory of temporaries beside path, for writers that make several files
// named after it (a shapefile's .shp, .shx, .dbf and .prj) or scratch files
// while they write (a GeoPackage's journal): they write to InsidePath(), of
// path's own name in that directory. Commit syncs every file left there,
// renames them beside path (path's own last) and removes the directory;
// a failure removes the directory with everything in it.
class DirectorySave {
 public:
  DirectorySave() = default;
  ~DirectorySave();
  DirectorySave(const DirectorySave&) = delete;
  DirectorySave& operator=(const DirectorySave&) = delete;

  bool Begin(const std::string& path);
  const std::string& InsidePath() const { return inside_; }
  void Fail(const std::string& why);
  bool Failed() const { return !error_.empty(); }
  // The names the writer left in the directory (sorted), before Commit.
  std::vector<std::string> Names() const;
  bool Commit();
  void Abandon();
  const std::string& Error() const { return error_; }

 private:
  std::string directory_;  // where path lies
  std::string scratch_;    // the directory of temporaries
  std::string name_;       // path's own name
  std::string inside_;
  std::string error_;
};

// Removes the temporaries that an interrupted writer left in a directory
// (regular files named kTemporaryPrefix..., which nobody holds locked); a
// writer at work keeps its own. The number removed.
int RemoveStaleTemporaries(const std::string& directory);

}  // namespace atacor
