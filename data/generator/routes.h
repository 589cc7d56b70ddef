// The main roads of the sample data set: routes read as the points they
// pass (towns and waypoints), and the check that keeps them off the water.
// A route is drawn leg by leg, a straight line from point to point; a leg
// marked as a ferry crossing is left out, and any other leg must stay on
// land: the longest piece of it that runs over the sea (outside every land
// polygon) or over a lake is measured, and the generator refuses a leg
// whose piece is longer than kMaxWetRunKm.
#pragma once

#include <string>
#include <vector>

#include <ogr_geometry.h>

namespace atacor::sample {

struct RoutePoint {
  std::string name;  // may be empty (a plain waypoint)
  double lon = 0, lat = 0;
  bool ferry = false;  // the leg that ends here is a ferry crossing
};

struct Route {
  std::string name;
  std::vector<RoutePoint> points;
};

// Parses the route list: one route a line, "NAME|point;point;...", where a
// point is "[~][name] lon lat" in WGS 84 degrees; blank lines and lines
// starting with '#' are skipped. On a malformed line returns false with the
// line number and the reason in error.
bool ParseRoutes(const std::string& text, std::vector<Route>& routes, std::string& error);

// Longer pieces over water than this (bridges, a shore drawn at 100 m) are
// a road drawn across a lake or the sea.
inline constexpr double kMaxWetRunKm = 0.25;

struct WetRun {
  double km = 0;              // length of the longest piece over water
  double lon = 0, lat = 0;    // where that piece starts
};

// Land polygons (everything outside them is sea) and lakes, in WGS 84
// degrees. The geometries must outlive the check.
class WaterCheck {
 public:
  WaterCheck(const std::vector<const OGRGeometry*>& land, const std::vector<const OGRGeometry*>& lakes);
  // The longest piece of the straight leg from a to b that lies over the
  // sea or a lake (touching pieces of sea and lake count as one).
  WetRun LongestWetRun(double lonA, double latA, double lonB, double latB) const;

 private:
  struct Piece {
    const OGRGeometry* geometry;
    OGREnvelope envelope;
  };
  std::vector<Piece> land_, lakes_;
};

}  // namespace atacor::sample
