#include "viewer/wms/crs.h"

#include <algorithm>

namespace atacor::wms {

namespace {

bool SameCode(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != b[i]) return false;
  }
  return true;
}

constexpr double kMercatorHalf = 20037508.342789244;

}  // namespace

CrsRect Intersection(const CrsRect& a, const CrsRect& b) {
  return {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY)};
}

std::optional<CrsId> FindCrs(std::string_view code) {
  for (const CrsId crs : kOfferedCrs)
    if (SameCode(code, CrsCode(crs))) return crs;
  return std::nullopt;
}

const char* CrsCode(CrsId crs) {
  switch (crs) {
    case CrsId::kUtm19South: return "EPSG:32719";
    case CrsId::kWgs84: return "EPSG:4326";
    case CrsId::kCrs84: return "CRS:84";
    case CrsId::kWebMercator: return "EPSG:3857";
  }
  return "";
}

bool LatitudeFirst(CrsId crs) { return crs == CrsId::kWgs84; }

CrsRect ValidArea(CrsId crs) {
  switch (crs) {
    case CrsId::kUtm19South: return {-4'500'000, -1'000'000, 5'500'000, 11'000'000};
    case CrsId::kWgs84:
    case CrsId::kCrs84: return {-180, -90, 180, 90};
    case CrsId::kWebMercator: return {-kMercatorHalf, -kMercatorHalf, kMercatorHalf, kMercatorHalf};
  }
  return {};
}

CrsRect FromAxisOrder(CrsId crs, const std::array<double, 4>& v) {
  if (LatitudeFirst(crs)) return {v[1], v[0], v[3], v[2]};
  return {v[0], v[1], v[2], v[3]};
}

std::array<double, 4> ToAxisOrder(CrsId crs, const CrsRect& r) {
  if (LatitudeFirst(crs)) return {r.minY, r.minX, r.maxY, r.maxX};
  return {r.minX, r.minY, r.maxX, r.maxY};
}

}  // namespace atacor::wms
