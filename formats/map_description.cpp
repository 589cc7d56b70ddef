// The map description reader; see map_description.h.
#include "formats/map_description.h"

#include <cstdint>

#include "formats/bytes.h"
#include "formats/layouts.h"

namespace atacor::formats {

std::optional<MapExtent> ReadMapDescription(std::FILE* file) {
  using L = layout::MapDescription;
  uint8_t bytes[L::kSize];
  if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return std::nullopt;
  return MapExtent{GetFloat(bytes + L::kXMin), GetFloat(bytes + L::kYMin), GetFloat(bytes + L::kXMax),
                   GetFloat(bytes + L::kYMax)};
}

}  // namespace atacor::formats
