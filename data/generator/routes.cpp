#include "data/generator/routes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

namespace atacor::sample {

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// "[~][name] lon lat".
bool ParsePoint(std::string text, RoutePoint& point, std::string& error) {
  text = Trim(text);
  point.ferry = !text.empty() && text[0] == '~';
  if (point.ferry) text = Trim(text.substr(1));
  std::istringstream words(text);
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  if (tokens.size() < 2 || !ParseNumber(tokens[tokens.size() - 2], point.lon) ||
      !ParseNumber(tokens.back(), point.lat)) {
    error = "a point needs its longitude and latitude: '" + text + "'";
    return false;
  }
  if (point.lon < -180 || point.lon > 180 || point.lat < -90 || point.lat > 90) {
    error = "coordinates out of range: '" + text + "'";
    return false;
  }
  point.name.clear();
  for (size_t i = 0; i + 2 < tokens.size(); ++i) point.name += (i ? " " : "") + tokens[i];
  return true;
}

using Interval = std::pair<double, double>;  // along the leg, 0 at a and 1 at b

// The intervals of the leg that a geometry (the leg's intersection with a
// polygon: points, lines or a collection of them) covers.
void CollectIntervals(const OGRGeometry& g, double ax, double ay, double dx, double dy, std::vector<Interval>& out) {
  const auto type = wkbFlatten(g.getGeometryType());
  if (type == wkbLineString) {
    const auto* line = g.toLineString();
    if (line->getNumPoints() < 2) return;
    const double denominator = dx * dx + dy * dy;
    auto along = [&](int i) { return ((line->getX(i) - ax) * dx + (line->getY(i) - ay) * dy) / denominator; };
    double lo = along(0), hi = lo;
    for (int i = 1; i < line->getNumPoints(); ++i) lo = std::min(lo, along(i)), hi = std::max(hi, along(i));
    out.emplace_back(std::clamp(lo, 0.0, 1.0), std::clamp(hi, 0.0, 1.0));
  } else if (type == wkbMultiLineString || type == wkbGeometryCollection) {
    for (const auto* part : *g.toGeometryCollection()) CollectIntervals(*part, ax, ay, dx, dy, out);
  }
}

std::vector<Interval> Merge(std::vector<Interval> intervals) {
  std::sort(intervals.begin(), intervals.end());
  std::vector<Interval> merged;
  for (const Interval& i : intervals) {
    if (!merged.empty() && i.first <= merged.back().second + 1e-9) merged.back().second = std::max(merged.back().second, i.second);
    else merged.push_back(i);
  }
  return merged;
}

bool Meet(const OGREnvelope& a, const OGREnvelope& b) {
  return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

}  // namespace

bool ParseRoutes(const std::string& text, std::vector<Route>& routes, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(number) + ": " + reason;
      return false;
    };
    const size_t bar = line.find('|');
    if (bar == std::string::npos || line.find('|', bar + 1) != std::string::npos) return fail("expected NAME|points");
    Route route{Trim(line.substr(0, bar)), {}};
    if (route.name.empty()) return fail("a route needs a name");
    std::istringstream points(line.substr(bar + 1));
    for (std::string item; std::getline(points, item, ';');) {
      RoutePoint point;
      std::string reason;
      if (!ParsePoint(item, point, reason)) return fail(reason);
      if (route.points.empty() && point.ferry) return fail("a route cannot start with a ferry leg");
      route.points.push_back(std::move(point));
    }
    if (route.points.size() < 2) return fail("a route needs two points at least");
    routes.push_back(std::move(route));
  }
  return true;
}

WaterCheck::WaterCheck(const std::vector<const OGRGeometry*>& land, const std::vector<const OGRGeometry*>& lakes) {
  auto add = [](const std::vector<const OGRGeometry*>& from, std::vector<Piece>& to) {
    for (const OGRGeometry* g : from) {
      Piece piece{g, {}};
      g->getEnvelope(&piece.envelope);
      to.push_back(piece);
    }
  };
  add(land, land_);
  add(lakes, lakes_);
}

WetRun WaterCheck::LongestWetRun(double lonA, double latA, double lonB, double latB) const {
  OGRLineString leg;
  leg.addPoint(lonA, latA);
  leg.addPoint(lonB, latB);
  OGREnvelope envelope;
  leg.getEnvelope(&envelope);
  const double dx = lonB - lonA, dy = latB - latA;
  if (dx == 0 && dy == 0) return {};
  auto covered = [&](const std::vector<Piece>& pieces) {
    std::vector<Interval> intervals;
    for (const Piece& piece : pieces) {
      if (!Meet(envelope, piece.envelope)) continue;
      std::unique_ptr<OGRGeometry> common(leg.Intersection(piece.geometry));
      if (common) CollectIntervals(*common, lonA, latA, dx, dy, intervals);
    }
    return Merge(std::move(intervals));
  };
  // Wet: the gaps between the pieces on land, and the pieces over lakes.
  std::vector<Interval> wet = covered(lakes_);
  double from = 0;
  for (const Interval& dry : covered(land_)) {
    if (dry.first > from) wet.emplace_back(from, dry.first);
    from = std::max(from, dry.second);
  }
  if (from < 1) wet.emplace_back(from, 1.0);
  const double kx = std::cos(0.5 * (latA + latB) * M_PI / 180) * 111.32, ky = 110.57;
  const double legKm = std::hypot(dx * kx, dy * ky);
  WetRun longest;
  for (const Interval& i : Merge(std::move(wet))) {
    const double km = (i.second - i.first) * legKm;
    if (km > longest.km) longest = {km, lonA + i.first * dx, latA + i.first * dy};
  }
  return longest;
}

}  // namespace atacor::sample
