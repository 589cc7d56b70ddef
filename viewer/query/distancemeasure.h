// "Medir distancia": the points clicked so far on the map and the line
// through them and on to the pointer, drawn by exclusive-or so that drawing
// it a second time removes it without a trace. Lengths are geodesic on the
// WGS 84 ellipsoid between the UTM points, not planar.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"

namespace atacor {

class DistanceMeasure {
 public:
  struct MapPoint {
    double x = 0;  // map coordinates (metres from the map's origin)
    double y = 0;
  };

  // Points and pointer in map coordinates. The pointer is the free end of the
  // line; without one, the line ends at the last point.
  void Clear();
  void AddPoint(double x, double y);
  void SetPointer(double x, double y);
  void ClearPointer() { hasPointer_ = false; }

  const std::vector<MapPoint>& Points() const { return points_; }

  // Draws the line through the points (and to the pointer) in exclusive-or on
  // the canvas of the job's picture; the same call again removes it.
  void Draw(const RenderJob& job, Canvas& canvas) const;

  // Metres along the ellipsoid through the points, and on to the pointer when
  // withPointer; the job gives the origin that turns map into UTM
  // coordinates. A segment whose points cannot be converted counts nothing.
  double LengthMetres(const RenderJob& job, bool withPointer) const;

  // "Distancia: 12.34 km", Latin-1.
  static std::string StatusText(double metres);

 private:
  std::vector<MapPoint> points_;
  MapPoint pointer_;
  bool hasPointer_ = false;
};

}  // namespace atacor
