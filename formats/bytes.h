// Little-endian fields of the region files, as every reader of them takes
// them from a record's bytes (formats/layouts.h gives the offsets).
#pragma once

#include <cstdint>
#include <cstring>

namespace atacor::formats {

inline int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
inline float GetFloat(const uint8_t* p) {
  uint32_t u = static_cast<uint32_t>(GetInt32(p));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

}  // namespace atacor::formats
