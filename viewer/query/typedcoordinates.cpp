// Recognising what the coordinate dialog's boxes hold.
#include "viewer/query/typedcoordinates.h"

#include <cmath>
#include <utility>

namespace atacor {

namespace {

// The size of the northing alone decides the unit. The gaps between 90 and 1000 and between 10000
// and 1000000 belong to no unit, so a value there is refused, not guessed.
constexpr double kLowestKilometres = 1000;
constexpr double kHighestKilometres = 10000;
constexpr double kLowestMetres = 1000000;

bool HasValue(const TypedBox& box) { return box.isNumber || box.isAngle; }
// A box with both flags set gives its number, and its degrees are ignored.
double ValueOf(const TypedBox& box) { return box.isNumber ? box.number : box.degrees; }

}  // namespace

TypedCoordinatesError ResolveTypedCoordinates(const TypedBox& eastingBox, const TypedBox& northingBox, double& X,
                                              double& Y) {
  const TypedBox* easting = &eastingBox;
  const TypedBox* northing = &northingBox;
  // Letters that put the latitude in the first box swap the boxes' roles.
  const bool firstIsLatitude = easting->isAngle && easting->axis == AngleAxis::kLatitude;
  const bool secondIsLongitude = northing->isAngle && northing->axis == AngleAxis::kLongitude;
  // Two latitudes or two longitudes are not swapped, so the axis checks below can report the box
  // that contradicts its role.
  if ((firstIsLatitude && !(northing->isAngle && northing->axis == AngleAxis::kLatitude)) ||
      (secondIsLongitude && !(easting->isAngle && easting->axis == AngleAxis::kLongitude)))
    std::swap(easting, northing);
  // Compares with the original parameter, not the role, so after a swap the error still names the
  // box the user typed in.
  const auto fault = [&](const TypedBox* box) {
    return box == &eastingBox ? TypedCoordinatesError::kEasting : TypedCoordinatesError::kNorthing;
  };

  if (!HasValue(*easting)) return fault(easting);
  if (!HasValue(*northing)) return fault(northing);
  const double north = ValueOf(*northing);
  if (!std::isfinite(north)) return fault(northing);

  // For example, 19.5 is read as degrees, 7850 as kilometres and 7850000 as metres.
  if (std::fabs(north) <= 90) {
    if (northing->isAngle && northing->axis == AngleAxis::kLongitude) return fault(northing);
    if (easting->isAngle && easting->axis == AngleAxis::kLatitude) return fault(easting);
    const double lon = ValueOf(*easting);
    if (!std::isfinite(lon) || std::fabs(lon) > 180) return fault(easting);
    double x = 0, y = 0;
    if (!LonLatToUtm(lon, north, x, y)) return fault(northing);
    // X and Y are written only on success; every error return leaves them untouched.
    X = x;
    Y = y;
    return TypedCoordinatesError::kNone;
  }
  // Kilometres and metres are plain numbers in their boxes, never angles.
  if (!northing->isNumber || northing->axis != AngleAxis::kNone) return fault(northing);
  if (!easting->isNumber || !std::isfinite(easting->number)) return fault(easting);
  if (north >= kLowestKilometres && north <= kHighestKilometres) {
    X = easting->number * 1000;
    Y = north * 1000;
    return TypedCoordinatesError::kNone;
  }
  if (north >= kLowestMetres) {
    X = easting->number;
    Y = north;
    return TypedCoordinatesError::kNone;
  }
  // Reached by northings such as 500, 50000 or -200.
  return fault(northing);
}

}  // namespace atacor
