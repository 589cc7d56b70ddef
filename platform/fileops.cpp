// POSIX implementation of the installer's file and process operations.
#include "platform/fileops.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace atacor {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int code) { return std::strerror(code); }

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Closes a descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t size, int& code) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      code = errno;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A new, empty file beside destination that nobody else can have opened,
// locked for as long as its descriptor is open: a temporary without a lock
// was left by a writer that ended before renaming it.
int CreateTemporaryBeside(const std::string& destination, std::string& temporary) {
  std::string pattern = DirectoryOf(destination) + "/" + kTemporaryPrefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) {
    temporary.assign(name.data());
    ::flock(fd, LOCK_EX | LOCK_NB);
  }
  return fd;
}

// Moves the finished temporary file onto destination; without overwrite an
// existing destination is kept. The temporary file is gone afterwards.
CopyOutcome PutIntoPlace(const std::string& temporary, const std::string& destination,
                         bool overwrite, std::string& error) {
  if (overwrite) {
    if (::rename(temporary.c_str(), destination.c_str()) == 0) return CopyOutcome::Copied;
    error = ErrnoText(errno);
    ::unlink(temporary.c_str());
    return CopyOutcome::Failed;
  }
  // A hard link never replaces an existing name, so a file that appeared in
  // the meantime is kept as well.
  if (::link(temporary.c_str(), destination.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return CopyOutcome::Copied;
  }
  int code = errno;
  if (code == EEXIST) {
    ::unlink(temporary.c_str());
    return CopyOutcome::Kept;
  }
  // File systems without hard links: check, then rename.
  struct stat st;
  if (::lstat(destination.c_str(), &st) == 0) {
    ::unlink(temporary.c_str());
    return CopyOutcome::Kept;
  }
  if (::rename(temporary.c_str(), destination.c_str()) == 0) return CopyOutcome::Copied;
  error = ErrnoText(errno);
  ::unlink(temporary.c_str());
  return CopyOutcome::Failed;
}

}  // namespace

bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries,
                   std::string& error) {
  entries.clear();
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) {
    error = ErrnoText(errno);
    return false;
  }
  while (dirent* d = ::readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    std::string full = directory + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      entry.symbolicLink = true;
      if (::stat(full.c_str(), &st) != 0) {
        entries.push_back(entry);
        continue;
      }
    }
    if (S_ISREG(st.st_mode)) entry.kind = DirectoryEntry::Kind::File;
    else if (S_ISDIR(st.st_mode)) entry.kind = DirectoryEntry::Kind::Directory;
    entry.ownerWritable = (st.st_mode & S_IWUSR) != 0;
    entries.push_back(entry);
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return true;
}

bool MakeDirectory(const std::string& directory, std::string& error) {
  if (::mkdir(directory.c_str(), 0777) == 0) return true;
  int code = errno;
  if (code == EEXIST) {
    if (IsRealDirectory(directory)) return true;
    struct stat st;
    error = (::lstat(directory.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                ? "es un enlace simbolico"
                : "existe y no es un directorio";
    return false;
  }
  error = ErrnoText(code);
  return false;
}

bool IsRealDirectory(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsInsideDirectory(const std::string& path, const std::string& root) {
  std::error_code ec;
  fs::path target = fs::canonical(path, ec);
  if (ec) return false;
  fs::path base = fs::canonical(root, ec);
  if (ec) return false;
  auto [rootEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  (void)targetAt;
  return rootEnd == base.end();
}

CopyOutcome CopyFileIntoPlace(const std::string& source, const std::string& destination,
                              bool overwrite, std::string& error) {
  struct stat existing;
  bool destinationExists = ::lstat(destination.c_str(), &existing) == 0;
  if (destinationExists && !overwrite) return CopyOutcome::Kept;
  if (destinationExists && S_ISDIR(existing.st_mode)) {
    error = "el destino es un directorio";
    return CopyOutcome::Failed;
  }
  // Non-blocking, so that a pipe put in place of the file cannot stall the
  // copy; it is then refused as not a regular file.
  Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) {
    error = ErrnoText(errno);
    return CopyOutcome::Failed;
  }
  struct stat st;
  if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "no es un archivo regular";
    return CopyOutcome::Failed;
  }
  std::string temporary;
  Descriptor out(CreateTemporaryBeside(destination, temporary));
  if (out.get() < 0) {
    error = ErrnoText(errno);
    return CopyOutcome::Failed;
  }
  auto fail = [&](int code) {
    error = ErrnoText(code);
    ::unlink(temporary.c_str());
    return CopyOutcome::Failed;
  };
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (got == 0) break;
    int code = 0;
    if (!WriteAll(out.get(), buffer.data(), static_cast<size_t>(got), code)) return fail(code);
  }
  if (::fchmod(out.get(), st.st_mode & 0777) != 0) return fail(errno);
  if (::fsync(out.get()) != 0) return fail(errno);
  // Renamed while still open, so that it is never without its lock.
  return PutIntoPlace(temporary, destination, overwrite, error);
}

bool WriteFileIntoPlace(const std::string& destination, const std::string& bytes, unsigned mode,
                        std::string& error) {
  std::string temporary;
  Descriptor out(CreateTemporaryBeside(destination, temporary));
  if (out.get() < 0) {
    error = ErrnoText(errno);
    return false;
  }
  int code = 0;
  if (!WriteAll(out.get(), bytes.data(), bytes.size(), code) ||
      ::fchmod(out.get(), mode & 0777) != 0 || ::fsync(out.get()) != 0) {
    if (code == 0) code = errno;
    error = ErrnoText(code);
    ::unlink(temporary.c_str());
    return false;
  }
  return PutIntoPlace(temporary, destination, true, error) == CopyOutcome::Copied;
}

int RemoveStaleTemporaries(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return 0;
  const std::string prefix = kTemporaryPrefix;
  int removed = 0;
  while (dirent* d = ::readdir(dir)) {
    if (std::strncmp(d->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    std::string path = directory + "/" + d->d_name;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Held by a writer at work: not stale. The lock is kept while the name
    // goes, so that no writer can take the name in between.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

unsigned NewFileMode() {
  mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

bool MakeOwnerWritable(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string ExecutableDirectory() {
  std::error_code ec;
  fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : executable.parent_path().string();
}

bool CanWriteInDirectory(const std::string& directory) {
  struct stat st;
  return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(directory.c_str(), W_OK | X_OK) == 0;
}

bool AppendToFile(const std::string& path, const std::string& text, std::string& error) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    error = ErrnoText(errno);
    return false;
  }
  int code = 0;
  if (!WriteAll(fd.get(), text.data(), text.size(), code)) {
    error = ErrnoText(code);
    return false;
  }
  if (::close(fd.release()) != 0) {
    error = ErrnoText(errno);
    return false;
  }
  return true;
}

bool DeleteFile(const std::string& path, std::string& error) {
  if (::unlink(path.c_str()) == 0) return true;
  error = ErrnoText(errno);
  return false;
}

int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                      std::string& error) {
  std::vector<char*> argv;
  std::vector<std::string> copies = arguments;
  if (copies.empty()) copies.push_back(program);
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int code = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (code != 0) {
    error = ErrnoText(code);
    return -1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = ErrnoText(errno);
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  error = "terminado por la senal " + std::to_string(WTERMSIG(status));
  return -1;
}

}  // namespace atacor
