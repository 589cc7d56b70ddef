// POSIX saving through a temporary file and a rename.
#include "platform/savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace atacor {

namespace fs = std::filesystem;

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a link names, followed to the end; the path itself for anything else.
std::string LinkTarget(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const fs::path target = fs::weakly_canonical(path, ec);
  return ec ? path : target.string();
}

bool WriteAll(int fd, const char* data, size_t size, int& code) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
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

bool RemoveTree(const std::string& directory) {
  std::error_code ec;
  fs::remove_all(directory, ec);
  return !ec;
}

}  // namespace

unsigned NewFileMode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

FileSave::~FileSave() {
  if (open_) Abandon();
}

bool FileSave::FailWithErrno(int code) {
  if (code == 0) code = EIO;
  if (error_.empty()) errorCode_ = code;
  Fail(std::strerror(code));
  return false;
}

void FileSave::Fail(const std::string& why) {
  if (error_.empty()) error_ = why.empty() ? std::string("failed") : why;
}

bool FileSave::Begin(const std::string& path, const SaveOptions& options) {
  if (open_) Abandon();
  error_.clear();
  errorCode_ = 0;
  options_ = options;
  direct_ = false;
  if (path.empty() || path.back() == '/') return FailWithErrno(ENOENT);
  destination_ = options.throughLinks ? LinkTarget(path) : path;
  struct stat existing;
  const bool exists = ::lstat(destination_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return FailWithErrno(EISDIR);
  if (exists && options.replace && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
    if (!S_ISFIFO(existing.st_mode) && !S_ISCHR(existing.st_mode)) return FailWithErrno(EINVAL);
    // Nothing to replace: written directly, without waiting for a reader of a pipe.
    fd_ = ::open(destination_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return FailWithErrno(errno);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    direct_ = true;
    open_ = true;
    return true;
  }
  std::string pattern = DirectoryOf(destination_) + "/" + kTemporaryPrefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return FailWithErrno(errno);
  temporary_.assign(name.data());
  open_ = true;
  ::flock(fd_, LOCK_EX | LOCK_NB);
  lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  unsigned mode = options.mode >= 0 ? static_cast<unsigned>(options.mode) : NewFileMode();
  if (options.mode < 0 && exists && S_ISREG(existing.st_mode)) mode = existing.st_mode & 07777;
  if (::fchmod(fd_, mode & 07777) != 0) {
    const int code = errno;
    Abandon();
    return FailWithErrno(code);
  }
  // Root replacing another user's file leaves it theirs (or root's, when the
  // file system will not say otherwise: the contents matter more).
  if (exists && S_ISREG(existing.st_mode) && ::geteuid() == 0 &&
      (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
      ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
    errno = 0;
  }
  return true;
}

std::FILE* FileSave::Stream() {
  if (!stream_ && fd_ >= 0) {
    stream_ = ::fdopen(fd_, "wb");
    if (!stream_) FailWithErrno(errno);
  }
  return stream_;
}

bool FileSave::Write(std::string_view bytes) {
  if (!open_ || Failed()) return false;
  if (stream_) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return true;
    return FailWithErrno(errno);
  }
  int code = 0;
  if (WriteAll(fd_, bytes.data(), bytes.size(), code)) return true;
  return FailWithErrno(code);
}

bool FileSave::CloseTemporary() {
  bool ok = true;
  int code = 0;
  if (stream_) {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
      ok = false;
      code = errno;
    }
  }
  // Data that a full disk or a lost connection kept from the disk shows at
  // the latest here. Pipes and devices cannot be synced.
  if (ok && ::fsync(fd_) != 0 && !(direct_ && (errno == EINVAL || errno == EROFS || errno == ENOTSUP))) {
    ok = false;
    code = errno;
  }
  const int closed = stream_ ? std::fclose(stream_) : ::close(fd_);
  if (closed != 0 && ok) {
    ok = false;
    code = errno;
  }
  stream_ = nullptr;
  fd_ = -1;
  if (!ok) FailWithErrno(code);
  return ok;
}

SaveOutcome FileSave::Commit() {
  if (!open_) {
    if (!Failed()) FailWithErrno(EBADF);
    return SaveOutcome::kFailed;
  }
  if (Failed() || !CloseTemporary()) {
    Abandon();
    return SaveOutcome::kFailed;
  }
  if (direct_) {
    open_ = false;
    return SaveOutcome::kSaved;
  }
  SaveOutcome outcome = SaveOutcome::kSaved;
  bool renamed = false;
  if (options_.replace) {
    renamed = ::rename(temporary_.c_str(), destination_.c_str()) == 0;
    if (!renamed) {
      FailWithErrno(errno);
      outcome = SaveOutcome::kFailed;
    }
  } else if (::link(temporary_.c_str(), destination_.c_str()) == 0) {
    // A hard link never replaces a name, so a file that appeared meanwhile is kept.
  } else if (errno == EEXIST) {
    outcome = SaveOutcome::kKept;
  } else {
    // File systems without hard links: look, then rename.
    struct stat st;
    if (::lstat(destination_.c_str(), &st) == 0) {
      outcome = SaveOutcome::kKept;
    } else {
      renamed = ::rename(temporary_.c_str(), destination_.c_str()) == 0;
      if (!renamed) {
        FailWithErrno(errno);
        outcome = SaveOutcome::kFailed;
      }
    }
  }
  if (!renamed) ::unlink(temporary_.c_str());
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  temporary_.clear();
  open_ = false;
  return outcome;
}

void FileSave::Abandon() {
  if (stream_) std::fclose(stream_);
  else if (fd_ >= 0) ::close(fd_);
  stream_ = nullptr;
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  temporary_.clear();
  open_ = false;
}

bool SaveFileBytes(const std::string& path, std::string_view bytes, std::string& error, const SaveOptions& options,
                   int* errorCode) {
  FileSave save;
  if (save.Begin(path, options) && save.Write(bytes) && save.Commit() != SaveOutcome::kFailed) return true;
  error = save.Error();
  if (errorCode) *errorCode = save.ErrorCode();
  return false;
}

DirectorySave::~DirectorySave() {
  if (!scratch_.empty()) Abandon();
}

void DirectorySave::Fail(const std::string& why) {
  if (error_.empty()) error_ = why.empty() ? std::string("failed") : why;
}

bool DirectorySave::Begin(const std::string& path) {
  if (!scratch_.empty()) Abandon();
  error_.clear();
  name_ = NameOf(path);
  if (name_.empty() || name_ == "." || name_ == "..") {
    Fail("no file name");
    return false;
  }
  directory_ = DirectoryOf(path);
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    Fail(std::strerror(EISDIR));
    return false;
  }
  std::string pattern = directory_ + "/" + kTemporaryPrefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    Fail(std::strerror(errno));
    return false;
  }
  scratch_.assign(name.data());
  inside_ = scratch_ + "/" + name_;
  return true;
}

std::vector<std::string> DirectorySave::Names() const {
  std::vector<std::string> names;
  if (DIR* dir = scratch_.empty() ? nullptr : ::opendir(scratch_.c_str())) {
    while (dirent* d = ::readdir(dir))
      if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.emplace_back(d->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool DirectorySave::Commit() {
  if (scratch_.empty()) {
    Fail("nothing to save");
    return false;
  }
  std::vector<std::string> names = Names();
  if (!Failed() && names.empty()) Fail("nothing was written");
  // Every file synced before any is put in place; the named one goes last,
  // so that its companions are there when it is.
  for (const std::string& name : names) {
    if (Failed()) break;
    const std::string file = scratch_ + "/" + name;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      Fail(fd < 0 ? std::strerror(errno) : name + " is not a regular file");
    } else if (::fsync(fd) != 0) {
      Fail(std::strerror(errno));
    }
    if (fd >= 0 && ::close(fd) != 0) Fail(std::strerror(errno));
  }
  std::stable_partition(names.begin(), names.end(), [&](const std::string& n) { return n != name_; });
  for (const std::string& name : names) {
    if (Failed()) break;
    const std::string from = scratch_ + "/" + name, to = directory_ + "/" + name;
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(to + ": " + std::strerror(errno));
  }
  const bool ok = !Failed();
  Abandon();
  return ok;
}

void DirectorySave::Abandon() {
  if (!scratch_.empty()) RemoveTree(scratch_);
  scratch_.clear();
  inside_.clear();
}

int RemoveStaleTemporaries(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return 0;
  const std::string prefix = kTemporaryPrefix;
  int removed = 0;
  while (dirent* d = ::readdir(dir)) {
    if (std::strncmp(d->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    const std::string path = directory + "/" + d->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Held by a writer at work: not stale. The lock is kept while the name
    // goes, so that no writer can take the name in between.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

}  // namespace atacor
