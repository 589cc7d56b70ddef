// The coordinate reference systems the map service offers: the data's own
// UTM zone 19 south (EPSG:32719), WGS 84 geographic with the latitude first
// as EPSG defines it (EPSG:4326), the same with the longitude first
// (CRS:84), and the web maps' spherical Mercator (EPSG:3857). Rectangles are
// kept with x east (easting or longitude) and y north; only BBOX parameters
// and BoundingBox elements follow the CRS's own axis order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace atacor::wms {

enum class CrsId { kUtm19South, kWgs84, kCrs84, kWebMercator };

inline constexpr std::array<CrsId, 4> kOfferedCrs = {CrsId::kUtm19South, CrsId::kWgs84, CrsId::kCrs84,
                                                     CrsId::kWebMercator};

// x east, y north, in the units of a CRS.
struct CrsRect {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
  bool Empty() const { return !(maxX > minX) || !(maxY > minY); }
  bool operator==(const CrsRect&) const = default;
};

// The smaller rectangle both hold (Empty when they do not meet).
CrsRect Intersection(const CrsRect& a, const CrsRect& b);

// "EPSG:32719", "EPSG:4326", "CRS:84", "EPSG:3857" (the authority in any
// letter case); nothing for others.
std::optional<CrsId> FindCrs(std::string_view code);
const char* CrsCode(CrsId crs);
// EPSG:4326 lists the latitude first.
bool LatitudeFirst(CrsId crs);
// Where the CRS is defined (degrees within ±180 and ±90, the Mercator square
// of ±20037508.34 m, for the UTM zone the band of 5000 km each side of its
// meridian that its series still carry).
CrsRect ValidArea(CrsId crs);

// The four numbers of a BBOX in the CRS's axis order as a rectangle, and back.
CrsRect FromAxisOrder(CrsId crs, const std::array<double, 4>& values);
std::array<double, 4> ToAxisOrder(CrsId crs, const CrsRect& rect);

}  // namespace atacor::wms
