// The map description of a region directory (MAPA.DAT): of its 296 bytes the
// system uses only the extent, four little-endian floats at 192
// (formats/layouts.h). Read here for the viewer's map and for atacor-import,
// written by formats/layer_writer. Standard library only.
#pragma once

#include <cstdio>
#include <optional>

namespace atacor::formats {

// Extent of a map in UTM metres, as MAPA.DAT stores it.
struct MapExtent {
  float xMin = 0;
  float yMin = 0;
  float xMax = 0;
  float yMax = 0;
};

// The extent of the map description that file holds from its current
// position on; nullopt when fewer than its 296 bytes can be read. The
// extent is as stored, empty or inverted ones included.
std::optional<MapExtent> ReadMapDescription(std::FILE* file);

}  // namespace atacor::formats
