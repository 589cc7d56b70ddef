// Which of its notations the coordinate dialog's two boxes hold: the breaks
// between latitude, kilometres and metres, and the hemisphere letters.
#include "viewer/query/typedcoordinates.h"

#include <gtest/gtest.h>

namespace atacor {
namespace {

// A plain number counts as both a number and an angle, with the same value in each field, so the
// box does not say whether 345 means degrees, kilometres or metres. That choice is left to
// ResolveTypedCoordinates.
TypedBox Number(double value) {
  TypedBox box;
  box.isNumber = box.isAngle = true;
  box.number = box.degrees = value;
  return box;
}

// Fills in the angle side only; isNumber and number keep the defaults of TypedBox. The rows below
// expect such a box to be refused where kilometres are needed.
TypedBox Angle(double degrees, AngleAxis axis) {
  TypedBox box;
  box.isAngle = true;
  box.degrees = degrees;
  box.axis = axis;
  return box;
}

TEST(TypedCoordinates, TheNorthingDecidesTheNotation) {
  double lonLatX = 0, lonLatY = 0;
  ASSERT_TRUE(LonLatToUtm(-70.5, -90, lonLatX, lonLatY));
  // Up to 90 the northing is a latitude, from 1000 to 10000 inclusive it is kilometres, and from
  // 1000000 it is metres. The gaps between are refused as northing errors. So 345.5 with 10000
  // gives 345500 and 10000000, while -1500 with 8000000 passes through unscaled.
  const struct {
    double easting, northing;
    TypedCoordinatesError error;
    double X, Y;
  } cases[] = {
      {-70.5, -90, TypedCoordinatesError::kNone, lonLatX, lonLatY},  // the pole is still a latitude
      {345, 90.001, TypedCoordinatesError::kNorthing, 0, 0},
      {345, 999.999, TypedCoordinatesError::kNorthing, 0, 0},
      {345, 1000, TypedCoordinatesError::kNone, 345000, 1000000},
      {345.5, 10000, TypedCoordinatesError::kNone, 345500, 10000000},
      {345, 10000.001, TypedCoordinatesError::kNorthing, 0, 0},
      {345000, 999999.9, TypedCoordinatesError::kNorthing, 0, 0},
      {345000, 1000000, TypedCoordinatesError::kNone, 345000, 1000000},
      {-1500, 8000000, TypedCoordinatesError::kNone, -1500, 8000000},
      {-180.5, -33, TypedCoordinatesError::kEasting, 0, 0},
      {345, -1000, TypedCoordinatesError::kNorthing, 0, 0},
  };
  for (const auto& k : cases) {
    double X = 0, Y = 0;
    EXPECT_EQ(ResolveTypedCoordinates(Number(k.easting), Number(k.northing), X, Y), k.error)
        << k.easting << " " << k.northing;
    EXPECT_DOUBLE_EQ(X, k.X) << k.easting << " " << k.northing;
    EXPECT_DOUBLE_EQ(Y, k.Y) << k.easting << " " << k.northing;
  }
}

TEST(TypedCoordinates, HemisphereLettersNameTheAxis) {
  double expectX = 0, expectY = 0;
  ASSERT_TRUE(LonLatToUtm(-70.6, -33.4, expectX, expectY));
  const TypedBox latitude = Angle(-33.4, AngleAxis::kLatitude), longitude = Angle(-70.6, AngleAxis::kLongitude);
  // One lettered box is enough to settle the order, since the plain number beside it takes the
  // other axis. When both boxes claim the same axis, the error falls on the box out of its usual
  // place: the first for two latitudes, the second for two longitudes.
  const struct {
    const char* name;
    TypedBox easting, northing;
    TypedCoordinatesError error;
  } cases[] = {
      {"in order", longitude, latitude, TypedCoordinatesError::kNone},
      {"swapped", latitude, longitude, TypedCoordinatesError::kNone},
      {"latitude first, plain longitude", latitude, Number(-70.6), TypedCoordinatesError::kNone},
      {"plain latitude, longitude second", Number(-33.4), longitude, TypedCoordinatesError::kNone},
      {"two latitudes", latitude, latitude, TypedCoordinatesError::kEasting},
      {"two longitudes", longitude, longitude, TypedCoordinatesError::kNorthing},
      {"angle where kilometres go", longitude, Number(6300), TypedCoordinatesError::kEasting},
      {"lettered kilometres", Number(345), Angle(6300, AngleAxis::kLatitude), TypedCoordinatesError::kNorthing},
      {"empty first box", TypedBox{}, latitude, TypedCoordinatesError::kEasting},
      {"empty second box", longitude, TypedBox{}, TypedCoordinatesError::kNorthing},
  };
  for (const auto& k : cases) {
    // Distinct non-zero starting values let the error rows prove that a refusal leaves both
    // outputs untouched, which zeros could not tell from a reset.
    double X = 1, Y = 2;
    TypedCoordinatesError error = ResolveTypedCoordinates(k.easting, k.northing, X, Y);
    EXPECT_EQ(error, k.error) << k.name;
    if (k.error == TypedCoordinatesError::kNone) {
      EXPECT_NEAR(X, expectX, 1e-6) << k.name;
      EXPECT_NEAR(Y, expectY, 1e-6) << k.name;
    } else {
      EXPECT_EQ(X, 1) << k.name;
      EXPECT_EQ(Y, 2) << k.name;
    }
  }
}

}  // namespace
}  // namespace atacor
