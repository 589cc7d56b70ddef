// The two boxes of the coordinate dialog turned into a UTM point. The boxes
// take UTM metres, UTM kilometres as the status bar shows them, or latitude
// and longitude in decimal degrees or degrees-minutes-seconds; the northing
// box decides which: a value within +-90 is a latitude (the easting box then
// holds the longitude), 1 000 to 10 000 are kilometres, a million or more
// metres. Hemisphere letters name the axis, so a latitude typed in the first
// box and a longitude in the second are taken the right way round.
#pragma once

#include "viewer/query/geographic.h"

namespace atacor {

// One box as read both ways by the dialog: as a number in the user's regional
// settings, and as an angle (ParseAngle).
struct TypedBox {
  bool isNumber = false;
  double number = 0;
  bool isAngle = false;
  double degrees = 0;
  AngleAxis axis = AngleAxis::kNone;
};

enum class TypedCoordinatesError { kNone, kEasting, kNorthing };

// X, Y receive UTM metres on kNone and stay untouched otherwise; the error
// names the box whose text does not fit.
TypedCoordinatesError ResolveTypedCoordinates(const TypedBox& easting, const TypedBox& northing, double& X,
                                              double& Y);

}  // namespace atacor
