// The bounds of what one request may ask of the map service. The service
// metadata advertises the first three; the time limit and the share of large
// pictures keep one heavy request from holding the others.
#pragma once

#include <cstdint>

namespace atacor::wms {

inline constexpr int kMaxWidth = 4096;
inline constexpr int kMaxHeight = 4096;
inline constexpr int kLayerLimit = 16;
// Tiles: 256 pixels square, zoom levels 0 to 20 (some 15 cm a pixel at Chile's latitudes).
inline constexpr int kTileSize = 256;
inline constexpr int kMaxTileZoom = 20;
// Pictures of more pixels than this are large: only a few are drawn at once.
inline constexpr int64_t kLargePicturePixels = 1024 * 1024;
// Seconds a request may take by default before it is abandoned.
inline constexpr double kDefaultTimeLimit = 10.0;

}  // namespace atacor::wms
