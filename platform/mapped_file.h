// A read-only memory mapping of a whole regular file, for readers that pick
// scattered bytes out of a large file (the raster's cells for a batch of
// points): a mapped byte costs a memory read where a buffered read costs a
// seek and a system call. Opening fails quietly (IsOpen false) for anything
// that is not a regular file, an empty file or a file the system cannot map;
// callers then fall back to ordinary reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace atacor {

class MappedFile {
 public:
  MappedFile() = default;
  // Maps the file at the system path (resolved like OpenFile's).
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;

  bool IsOpen() const { return data_ != nullptr; }
  const unsigned char* Data() const { return data_; }
  std::int64_t Size() const { return size_; }

  // Copies count bytes from position; false (nothing copied) when any of
  // them lies outside the file.
  bool Read(std::int64_t position, std::size_t count, unsigned char* out) const;

 private:
  void Release();

  const unsigned char* data_ = nullptr;
  std::int64_t size_ = 0;
};

}  // namespace atacor
