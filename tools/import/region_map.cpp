// Reads back the extent of a region directory's map description.
#include "tools/import/region_map.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace atacor::import {

std::optional<RegionFrame> ReadRegionFrame(const std::string& directory, std::string& error) {
  const std::string path = directory + "/MAPA.DAT";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path + " (run 'atacor-import map' first)";
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The record is 296 bytes; the extent is four little-endian floats at 192.
  if (bytes.size() < 296) {
    error = path + " is shorter than 296 bytes";
    return std::nullopt;
  }
  float values[4];
  for (int i = 0; i < 4; ++i) {
    uint32_t bits = 0;
    for (int b = 3; b >= 0; --b) bits = (bits << 8) | static_cast<uint8_t>(bytes[192 + 4 * i + b]);
    std::memcpy(&values[i], &bits, 4);
  }
  RegionFrame frame;
  frame.extent = {values[0], values[1], values[2], values[3]};
  if (!(frame.extent.xMax > frame.extent.xMin) || !(frame.extent.yMax > frame.extent.yMin)) {
    error = path + " holds an empty extent";
    return std::nullopt;
  }
  return frame;
}

}  // namespace atacor::import
