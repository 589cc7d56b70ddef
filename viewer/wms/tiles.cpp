#include "viewer/wms/tiles.h"

#include "viewer/wms/parameters.h"
#include "viewer/wms/servicelimits.h"
#include "viewer/wms/wmsrequest.h"

namespace atacor::wms {

namespace {

// A tile number: digits only, no sign.
std::optional<int> TileNumber(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return WholeInteger(text);
}

}  // namespace

std::optional<TileAddress> ReadTilePath(std::string_view path) {
  std::string_view parts[4];
  for (int k = 0; k < 4; ++k) {
    const std::size_t slash = path.find('/');
    if ((k < 3) != (slash != std::string_view::npos)) return std::nullopt;
    parts[k] = path.substr(0, slash);
    path = k < 3 ? path.substr(slash + 1) : std::string_view();
  }
  if (parts[3].size() < 5 || parts[3].substr(parts[3].size() - 4) != ".png") return std::nullopt;
  parts[3].remove_suffix(4);
  const std::optional<std::string> layer = PercentDecode(parts[0], false);
  const std::optional<int> z = TileNumber(parts[1]), x = TileNumber(parts[2]), y = TileNumber(parts[3]);
  if (!layer || layer->empty() || !z || !x || !y || *z > kMaxTileZoom) return std::nullopt;
  const int side = 1 << *z;
  if (*x >= side || *y >= side) return std::nullopt;
  return TileAddress{*layer, *z, *x, *y};
}

CrsRect TileBounds(int z, int x, int y) {
  const double size = 2 * kMercatorHalf / static_cast<double>(1 << z);
  return {-kMercatorHalf + x * size, kMercatorHalf - (y + 1) * size, -kMercatorHalf + (x + 1) * size, kMercatorHalf - y * size};
}

}  // namespace atacor::wms
