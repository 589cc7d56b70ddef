#include "viewer/wms/projection.h"

#include <proj.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace atacor::wms {

namespace {

constexpr const char* kToDegrees =
    "+proj=pipeline +step +inv +proj=utm +zone=19 +south +ellps=WGS84 "
    "+step +proj=unitconvert +xy_in=rad +xy_out=deg";
constexpr const char* kToWebMercator =
    "+proj=pipeline +step +inv +proj=utm +zone=19 +south +ellps=WGS84 +step +proj=webmerc +ellps=WGS84";

// One thread's PROJ context and the two pipelines.
class Pipelines {
 public:
  Pipelines() {
    context_ = proj_context_create();
    if (!context_) return;
    proj_log_level(context_, PJ_LOG_NONE);
    degrees_ = proj_create(context_, kToDegrees);
    mercator_ = proj_create(context_, kToWebMercator);
  }
  ~Pipelines() {
    if (degrees_) proj_destroy(degrees_);
    if (mercator_) proj_destroy(mercator_);
    if (context_) proj_context_destroy(context_);
  }
  Pipelines(const Pipelines&) = delete;
  Pipelines& operator=(const Pipelines&) = delete;

  PJ* For(CrsId crs) const { return crs == CrsId::kWebMercator ? mercator_ : degrees_; }

 private:
  PJ_CONTEXT* context_ = nullptr;
  PJ* degrees_ = nullptr;
  PJ* mercator_ = nullptr;
};

Pipelines& ThreadPipelines() {
  thread_local Pipelines pipelines;
  return pipelines;
}

bool Transform(CrsId crs, PJ_DIRECTION direction, double* xy, std::size_t count) {
  if (crs == CrsId::kUtm19South) {
    bool all = true;
    for (std::size_t i = 0; i < 2 * count; ++i) all = all && std::isfinite(xy[i]);
    return all;
  }
  PJ* pipeline = ThreadPipelines().For(crs);
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (!pipeline) {
    std::fill(xy, xy + 2 * count, nan);
    return false;
  }
  // Points far outside the CRS are not handed to PROJ (its series make no
  // sense of them); PROJ marks its own failures with HUGE_VAL.
  const CrsRect valid = ValidArea(direction == PJ_FWD ? CrsId::kUtm19South : crs);
  bool all = true;
  for (std::size_t i = 0; i < count; ++i) {
    double& x = xy[2 * i];
    double& y = xy[2 * i + 1];
    if (!(x >= valid.minX && x <= valid.maxX && y >= valid.minY && y <= valid.maxY)) x = y = HUGE_VAL;
  }
  proj_errno_reset(pipeline);
  proj_trans_generic(pipeline, direction, xy, 2 * sizeof(double), count, xy + 1, 2 * sizeof(double), count, nullptr,
                     0, 0, nullptr, 0, 0);
  for (std::size_t i = 0; i < count; ++i) {
    double& x = xy[2 * i];
    double& y = xy[2 * i + 1];
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) >= 1e30 || std::fabs(y) >= 1e30) {
      x = y = nan;
      all = false;
    }
  }
  return all;
}

std::optional<CrsRect> OutlineEnvelope(CrsId crs, PJ_DIRECTION direction, const CrsRect& rect, int perEdge) {
  perEdge = std::max(perEdge, 2);
  std::vector<double> xy;
  xy.reserve(8 * static_cast<std::size_t>(perEdge));
  for (int k = 0; k < perEdge; ++k) {
    const double t = static_cast<double>(k) / perEdge;
    const double x = rect.minX + t * rect.Width(), y = rect.minY + t * rect.Height();
    const double xBack = rect.maxX - t * rect.Width(), yBack = rect.maxY - t * rect.Height();
    xy.insert(xy.end(), {x, rect.minY, rect.maxX, y, xBack, rect.maxY, rect.minX, yBack});
  }
  if (!Transform(crs, direction, xy.data(), xy.size() / 2)) return std::nullopt;
  CrsRect out{xy[0], xy[1], xy[0], xy[1]};
  for (std::size_t i = 0; i < xy.size(); i += 2) {
    out.minX = std::min(out.minX, xy[i]);
    out.maxX = std::max(out.maxX, xy[i]);
    out.minY = std::min(out.minY, xy[i + 1]);
    out.maxY = std::max(out.maxY, xy[i + 1]);
  }
  return out;
}

}  // namespace

bool UtmToCrs(CrsId crs, double* xy, std::size_t count) { return Transform(crs, PJ_FWD, xy, count); }
bool CrsToUtm(CrsId crs, double* xy, std::size_t count) { return Transform(crs, PJ_INV, xy, count); }

std::optional<CrsRect> UtmRectToCrs(CrsId crs, const CrsRect& utm, int perEdge) {
  return OutlineEnvelope(crs, PJ_FWD, utm, perEdge);
}

std::optional<CrsRect> CrsRectToUtm(CrsId crs, const CrsRect& rect, int perEdge) {
  return OutlineEnvelope(crs, PJ_INV, rect, perEdge);
}

}  // namespace atacor::wms
