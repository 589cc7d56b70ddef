// WorldRect: a rectangle in map coordinates (metres from the map's origin),
// the one type every world window, extent, bounding box and zoom request is.
#pragma once

namespace atacor {

struct WorldRect {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;

  double Width() const { return xMax - xMin; }
  double Height() const { return yMax - yMin; }
  // Edges included.
  bool Contains(double x, double y) const { return xMin <= x && x <= xMax && yMin <= y && y <= yMax; }
  // The rectangle grown by margin on every side.
  WorldRect Grown(double margin) const { return {xMin - margin, yMin - margin, xMax + margin, yMax + margin}; }
  bool operator==(const WorldRect&) const = default;

  // The square of half side halfSide centred on (x, y).
  static WorldRect Around(double x, double y, double halfSide) {
    return {x - halfSide, y - halfSide, x + halfSide, y + halfSide};
  }
};

}  // namespace atacor
