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

 private:
  int fd_;
};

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
  FileSave out;
  const SaveOptions options{.replace = overwrite, .mode = static_cast<int>(st.st_mode & 0777), .throughLinks = false};
  if (!out.Begin(destination, options)) {
    error = out.Error();
    return CopyOutcome::Failed;
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out.Fail(ErrnoText(errno));
      break;
    }
    if (got == 0 || !out.Write(std::string_view(buffer.data(), static_cast<size_t>(got)))) break;
  }
  switch (out.Commit()) {
    case SaveOutcome::kSaved: return CopyOutcome::Copied;
    case SaveOutcome::kKept: return CopyOutcome::Kept;
    case SaveOutcome::kFailed: break;
  }
  error = out.Error();
  return CopyOutcome::Failed;
}

bool WriteFileIntoPlace(const std::string& destination, const std::string& bytes, unsigned mode,
                        std::string& error) {
  return SaveFileBytes(destination, bytes, error, {.mode = static_cast<int>(mode & 0777), .throughLinks = false});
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
