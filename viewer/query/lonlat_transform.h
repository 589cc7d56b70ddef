// WGS 84 longitude and latitude to the UTM zone 19 S metres of the maps,
// through PROJ, for points given in geographic degrees.
#pragma once

struct pj_ctx;
struct PJconsts;

namespace atacor {

class LonLatTransform {
 public:
  LonLatTransform();
  ~LonLatTransform();
  LonLatTransform(const LonLatTransform&) = delete;
  LonLatTransform& operator=(const LonLatTransform&) = delete;

  // False when PROJ could not set the transformation up.
  bool Ready() const { return transform_ != nullptr; }
  // Degrees east (negative west) and north (negative south) to metres;
  // false when PROJ gives no finite result.
  bool ToUtm(double lon, double lat, double& x, double& y) const;

 private:
  pj_ctx* context_ = nullptr;
  PJconsts* transform_ = nullptr;
};

}  // namespace atacor
