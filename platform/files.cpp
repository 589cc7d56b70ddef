// Path resolution for data written on a case-insensitive file system with
// backslash separators.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/texttools.h"

namespace atacor {
namespace fs = std::filesystem;

namespace {

bool ReadingMode(const char* mode) { return mode[0] == 'r' && !std::strchr(mode, '+'); }

}  // namespace

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

std::string ResolvePath(const std::string& path) {
#ifdef _WIN32
  return path;
#else
  std::vector<std::string> parts = SplitComponents(path);
  std::string result;
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  bool stillResolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) {
      if (i == 0 && absolute) result.assign(1, '/');
      continue;
    }
    std::string base = result.empty() ? std::string(".") : result;
    std::string candidate = result.empty() ? part : (result == "/" ? "/" + part : result + "/" + part);
    std::error_code ec;
    if (stillResolving && part != "." && part != ".." && !fs::exists(candidate, ec)) {
      bool found = false;
      for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (EqualsIgnoringCase(name, part)) {
          candidate = result.empty() ? name : (result == "/" ? "/" + name : result + "/" + name);
          found = true;
          break;
        }
      }
      if (!found) stillResolving = false;
    }
    result = candidate;
  }
  return result;
#endif
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(ResolvePath(path), ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(ResolvePath(path), ec);
}

FilePtr OpenFile(const std::string& path, const char* mode) {
  int error = 0;
  return OpenFile(path, mode, error);
}

FilePtr OpenFile(const std::string& path, const char* mode, int& error) {
  error = ENOENT;
  if (path.empty() || !mode) return nullptr;
  std::string native = ResolvePath(path);
  struct stat st;
  if (!ReadingMode(mode)) {
    if (::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
      return nullptr;
    }
    FilePtr file(std::fopen(native.c_str(), mode));
    error = file ? 0 : errno;
    return file;
  }
  // Opened without waiting (a pipe with no writer would block the open), then
  // kept only when it is a regular file.
  int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      if (std::FILE* file = ::fdopen(fd, mode)) {
        error = 0;
        return FilePtr(file);
      }
    }
    error = errno;
  }
  ::close(fd);
  return nullptr;
}

std::string OpenErrorText(int error) {
  if (error == kNotRegularFile) return "not a regular file";
  return std::strerror(error);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  char last = directory.back();
  if (last == '\\' || last == '/') return directory + name;
  return directory + "\\" + name;
}

}  // namespace atacor
