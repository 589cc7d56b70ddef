#include "viewer/wms/etplayer.h"

#include <cmath>
#include <limits>

#include "viewer/wms/gridprojection.h"

namespace atacor::wms {

const std::array<EtpClass, 8> kEtpClasses = {{
    {600, 0xFFFFFFCCu, "menos de 600 mm"},
    {800, 0xFFFFEDA0u, "600 a 800 mm"},
    {1000, 0xFFFED976u, "800 a 1000 mm"},
    {1200, 0xFFFEB24Cu, "1000 a 1200 mm"},
    {1400, 0xFFFD8D3Cu, "1200 a 1400 mm"},
    {1600, 0xFFFC4E2Au, "1400 a 1600 mm"},
    {1800, 0xFFE31A1Cu, "1600 a 1800 mm"},
    {std::numeric_limits<double>::infinity(), 0xFFB10026u, "1800 mm o m\xE1s"},
}};

uint32_t EtpColour(std::optional<float> value) {
  if (!value || !std::isfinite(*value)) return 0;
  for (const EtpClass& c : kEtpClasses)
    if (*value < c.below) return c.argb;
  return kEtpClasses.back().argb;
}

bool DrawEtpPixels(const ServiceData& data, const MapView& view, const Deadline& deadline,
                   std::vector<uint32_t>& pixels) {
  pixels.assign(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height), 0);
  const PixelGround ground(view);
  for (int j = 0; j < view.height; ++j) {
    if (deadline.Passed()) return false;
    uint32_t* row = pixels.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(view.width);
    for (int i = 0; i < view.width; ++i) {
      double X = 0, Y = 0;
      if (ground.At(i, j, X, Y)) row[i] = EtpColour(data.RasterValue(X, Y));
    }
  }
  return true;
}

}  // namespace atacor::wms
