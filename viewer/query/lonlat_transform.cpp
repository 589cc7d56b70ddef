// The transformation is built once: EPSG:4326 to EPSG:32719 with the axes in
// the order GIS tools write (longitude first).
#include "viewer/query/lonlat_transform.h"

#include <proj.h>

#include <cmath>

namespace atacor {

LonLatTransform::LonLatTransform() {
  context_ = proj_context_create();
  if (!context_) return;
  proj_log_level(context_, PJ_LOG_NONE);
  PJ* raw = proj_create_crs_to_crs(context_, "EPSG:4326", "EPSG:32719", nullptr);
  if (!raw) return;
  transform_ = proj_normalize_for_visualization(context_, raw);
  proj_destroy(raw);
}

LonLatTransform::~LonLatTransform() {
  if (transform_) proj_destroy(transform_);
  if (context_) proj_context_destroy(context_);
}

bool LonLatTransform::ToUtm(double lon, double lat, double& x, double& y) const {
  if (!transform_ || !std::isfinite(lon) || !std::isfinite(lat)) return false;
  PJ_COORD out = proj_trans(transform_, PJ_FWD, proj_coord(lon, lat, 0, 0));
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return false;
  x = out.xy.x;
  y = out.xy.y;
  return true;
}

}  // namespace atacor
