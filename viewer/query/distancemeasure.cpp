// The measuring line and its geodesic length.
#include "viewer/query/distancemeasure.h"

#include <cmath>
#include <cstdio>

#include "viewer/drawing/graphtools.h"
#include "viewer/query/geographic.h"

namespace atacor {

namespace {

// White under exclusive-or inverts what lies below: black on the white map.
constexpr Colour kLineColour = 0xFFFFFF;

double SegmentMetres(const RenderJob& job, const DistanceMeasure::MapPoint& a,
                     const DistanceMeasure::MapPoint& b) {
  double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
  if (!UtmToLonLat(a.x + job.originX, a.y + job.originY, lon1, lat1)) return 0;
  if (!UtmToLonLat(b.x + job.originX, b.y + job.originY, lon2, lat2)) return 0;
  double metres = GeodesicDistance(lon1, lat1, lon2, lat2);
  return std::isfinite(metres) ? metres : 0;
}

}  // namespace

void DistanceMeasure::Clear() {
  points_.clear();
  hasPointer_ = false;
}

void DistanceMeasure::AddPoint(double x, double y) { points_.push_back({x, y}); }

void DistanceMeasure::SetPointer(double x, double y) {
  pointer_ = {x, y};
  hasPointer_ = true;
}

void DistanceMeasure::Draw(const RenderJob& job, Canvas& c) const {
  if (points_.empty()) return;
  std::vector<Point> pixels;
  pixels.reserve(points_.size() + 1);
  for (const MapPoint& p : points_) pixels.push_back(WorldToPixel(p.x, p.y, job));
  if (hasPointer_) pixels.push_back(WorldToPixel(pointer_.x, pointer_.y, job));
  // Repeated pixels would draw nothing between them anyway; dropping them
  // keeps every drawn pixel painted exactly once per call.
  std::vector<Point> path;
  for (const Point& p : pixels)
    if (path.empty() || p.x != path.back().x || p.y != path.back().y) path.push_back(p);
  if (path.size() < 2) return;
  c.SetPenColour(kLineColour);
  c.SetPenWidth(1);
  c.SetPenStyle(PenStyle::Solid);
  c.SetPenMode(PenMode::Xor);
  c.Polyline(path.data(), static_cast<int>(path.size()));
  c.SetPenMode(PenMode::Copy);
}

double DistanceMeasure::LengthMetres(const RenderJob& job, bool withPointer) const {
  double metres = 0;
  for (size_t i = 1; i < points_.size(); ++i) metres += SegmentMetres(job, points_[i - 1], points_[i]);
  if (withPointer && hasPointer_ && !points_.empty()) metres += SegmentMetres(job, points_.back(), pointer_);
  return metres;
}

std::string DistanceMeasure::StatusText(double metres) {
  char text[64];
  std::snprintf(text, sizeof text, "Distancia: %.2f km", metres / 1000);
  return text;
}

}  // namespace atacor
