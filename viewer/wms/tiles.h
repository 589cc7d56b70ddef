// XYZ tiles for web maps: /tiles/{layer}/{z}/{x}/{y}.png, 256-pixel squares
// of the web maps' Mercator (EPSG:3857) numbered from the north-west corner
// of the world, zoom z from 0 (the world in one tile) to kMaxTileZoom.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "viewer/wms/crs.h"

namespace atacor::wms {

// Half the side of web Mercator's square world, metres.
inline constexpr double kMercatorHalf = 20037508.342789244;

struct TileAddress {
  std::string layer;
  int z = 0, x = 0, y = 0;
};

// The address of a path below /tiles/ ("Chile/5/9/18.png"); nothing for any
// other form, a zoom beyond kMaxTileZoom or a tile beyond the zoom's grid.
std::optional<TileAddress> ReadTilePath(std::string_view path);

// The tile's square in EPSG:3857 metres.
CrsRect TileBounds(int z, int x, int y);

}  // namespace atacor::wms
