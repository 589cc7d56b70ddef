// POSIX mapping of a regular file; elsewhere no mapping (callers read instead).
#include "platform/mapped_file.h"

#include <cstring>
#include <utility>

#include "platform/files.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ATACOR_HAVE_MMAP 1
#endif

namespace atacor {

MappedFile::MappedFile(const std::string& path) {
#ifdef ATACOR_HAVE_MMAP
  if (path.empty()) return;
  // Opened without waiting: a named pipe in the file's place would otherwise
  // block the open until something writes to it. It is then refused below.
  int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat info {};
  // Only regular files have a size that holds still; a device or a pipe is
  // read the ordinary way (or refused by the caller).
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) <= SIZE_MAX) {
    void* mapping = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping != MAP_FAILED) {
      data_ = static_cast<const unsigned char*>(mapping);
      size_ = static_cast<std::int64_t>(info.st_size);
    }
  }
  ::close(fd);  // the mapping keeps the file's pages
#else
  (void)path;
#endif
}

MappedFile::~MappedFile() { Release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void MappedFile::Release() {
#ifdef ATACOR_HAVE_MMAP
  if (data_) ::munmap(const_cast<unsigned char*>(data_), static_cast<std::size_t>(size_));
#endif
  data_ = nullptr;
  size_ = 0;
}

bool MappedFile::Read(std::int64_t position, std::size_t count, unsigned char* out) const {
  if (!data_ || position < 0 || position > size_ || count > static_cast<std::uint64_t>(size_ - position))
    return false;
  const unsigned char* from = data_ + position;
  for (std::size_t i = 0; i < count; ++i) out[i] = from[i];  // a few bytes: no call
  return true;
}

}  // namespace atacor
