// UTM zone 19 south <-> WGS 84, geodesic distances and the degrees-minutes-
// seconds texts. Reference values come from the ellipsoid itself (equator and
// meridian arcs), from the zone's definition (central meridian -69, false
// easting and northing) and from a published geodesic (JFK to LHR).
#include "viewer/query/geographic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace atacor {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Geographic, UtmOfKnownPointsFollowsTheZoneDefinition) {
  struct Case {
    // The tolerance belongs to the quality of the reference value: a millimetre where the zone's
    // definition gives the point exactly, 1500 m for a position taken from maps. One degree south
    // of the equator the scaled arc is 110530.159 m, so y is about 9889469.841.
    double lon, lat, x, y, tolerance;
  } cases[] = {
      {-69, 0, 500000, 10000000, 0.001},                 // central meridian on the equator
      {-69, -1, 500000, 10000000 - 0.9996 * 110574.3886, 0.01},  // scaled meridian arc of 1 degree
      {-70.6483, -33.4503, 346600, 6297500, 1500},       // Santiago, roughly as maps give it
  };
  for (const Case& c : cases) {
    double x = 0, y = 0;
    ASSERT_TRUE(LonLatToUtm(c.lon, c.lat, x, y)) << c.lon << " " << c.lat;
    EXPECT_NEAR(x, c.x, c.tolerance) << c.lon << " " << c.lat;
    EXPECT_NEAR(y, c.y, c.tolerance) << c.lon << " " << c.lat;
  }
  // Symmetric about the central meridian.
  double xw = 0, yw = 0, xe = 0, ye = 0;
  ASSERT_TRUE(LonLatToUtm(-71.5, -30, xw, yw));
  ASSERT_TRUE(LonLatToUtm(-66.5, -30, xe, ye));
  // The two longitudes lie 2.5 degrees on either side of -69, so the eastings are 500000 - d and
  // 500000 + d, and their sum is free of d. The northings must be equal.
  EXPECT_NEAR(xw + xe, 1000000, 0.001);
  EXPECT_NEAR(yw, ye, 0.001);
}

TEST(Geographic, RoundTripAcrossChile) {
  // From Arica to Cape Horn, west and east of the zone too (the map spills over).
  for (double lat = -56; lat <= -17; lat += 3.25) {
    // Both steps are exact in binary, so the loops hit their values without drift: latitudes -56
    // to -17, both included, and longitudes -76 to -67, since the next step would pass -66. The
    // farthest meridian is 7 degrees west of the central one.
    for (double lon = -76; lon <= -66; lon += 1.5) {
      double x = 0, y = 0, lon2 = 0, lat2 = 0;
      ASSERT_TRUE(LonLatToUtm(lon, lat, x, y));
      ASSERT_TRUE(UtmToLonLat(x, y, lon2, lat2));
      // 1e-9 degrees is about 0.1 mm on the ground, so this checks that the two conversions are
      // inverses, not that either is right; the reference points above do that.
      EXPECT_NEAR(lon2, lon, 1e-9);
      EXPECT_NEAR(lat2, lat, 1e-9);
    }
  }
}

TEST(Geographic, BadCoordinatesAreRefusedAndOutputsKept) {
  struct Case {
    // The pair is longitude and latitude in the first table, easting and northing in the second.
    double a, b;
  } lonlat[] = {{kNan, -33}, {-70, kNan}, {kInf, -33}, {-70, -kInf}, {-181, -33}, {-70, 90.5}};
  for (const Case& c : lonlat) {
    // The marks 7 and 8 show whether a refused call wrote to its outputs. NaN needs attention when
    // the range checks change: it compares false with everything, so a test such as "below the
    // minimum or above the maximum" lets it through.
    double x = 7, y = 8;
    EXPECT_FALSE(LonLatToUtm(c.a, c.b, x, y)) << c.a << " " << c.b;
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
  }
  // The last three are finite but far outside the projection, so a check for finite numbers alone
  // would not refuse them.
  Case utm[] = {{kNan, 6e6}, {3e5, kNan}, {kInf, 6e6}, {1e12, 6e6}, {3e5, -1e12}, {3e5, 1e15}};
  for (const Case& c : utm) {
    double lon = 7, lat = 8;
    EXPECT_FALSE(UtmToLonLat(c.a, c.b, lon, lat)) << c.a << " " << c.b;
    EXPECT_EQ(lon, 7);
    EXPECT_EQ(lat, 8);
  }
}

TEST(Geographic, GeodesicDistances) {
  struct Case {
    double lon1, lat1, lon2, lat2, metres, tolerance;
  } cases[] = {
      {0, 0, 1, 0, 6378137.0 * M_PI / 180, 0.001},  // along the equator
      {0, 0, 0, 1, 110574.3886, 0.01},              // meridian arc of the first degree
      {-70, -33, -70, -33, 0, 0},                   // the same point
      {-73.8, 40.6, -0.5, 51.6, 5551759.400, 0.01},  // JFK to LHR
  };
  // One degree along the equator is 6378137 x pi / 180, about 111319.491 m. The pair of equal
  // points has tolerance 0, so its distance must be exactly zero.
  for (const Case& c : cases) {
    EXPECT_NEAR(GeodesicDistance(c.lon1, c.lat1, c.lon2, c.lat2), c.metres, c.tolerance)
        << c.lon1 << " " << c.lat1 << " " << c.lon2 << " " << c.lat2;
    // The distance must not depend on which end comes first.
    EXPECT_NEAR(GeodesicDistance(c.lon2, c.lat2, c.lon1, c.lat1), c.metres, c.tolerance);
  }
  // Failure is reported as NaN, for a NaN argument as for a latitude beyond the pole. NaN is
  // unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(GeodesicDistance(kNan, 0, 0, 0)));
  EXPECT_TRUE(std::isnan(GeodesicDistance(0, 0, 0, 91)));
}

TEST(Geographic, DegreesMinutesSecondsTexts) {
  // The arguments are longitude first, the text latitude first. 33.45028 degrees are 120421.008
  // seconds, rounded to 120421, which is 33 degrees, 27 minutes and 1 second. The literals are
  // split after the degree sign because a hex escape would take the digits that follow as part of
  // itself.
  EXPECT_EQ(FormatLatLonDms(-70.64833, -33.45028), "33\xB0" "27'01\" S 70\xB0" "38'54\" W");
  EXPECT_EQ(FormatLatLonDms(-70.64833, -33.45028, TextEncoding::kUtf8),
            "33\xC2\xB0" "27'01\" S 70\xC2\xB0" "38'54\" W");
  struct Case {
    // Each value goes through both formatters. Rounding comes before the choice of letter: -0.0001
    // is -0.36 seconds and becomes a plain zero, while -0.0002 is -0.72 seconds and becomes one
    // second south or west.
    double value;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {0, "0\xB0" "00'00\" N", "0\xB0" "00'00\" E"},
      {-0.0001, "0\xB0" "00'00\" N", "0\xB0" "00'00\" E"},  // rounds to zero: no southern zero
      {-0.0002, "0\xB0" "00'01\" S", "0\xB0" "00'01\" W"},
      {12.99999, "13\xB0" "00'00\" N", "13\xB0" "00'00\" E"},  // seconds carry into degrees
      {-33.5, "33\xB0" "30'00\" S", "33\xB0" "30'00\" W"},
      {-179.99, "179\xB0" "59'24\" S", "179\xB0" "59'24\" W"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatLatitudeDms(c.value), c.latitude) << c.value;
    EXPECT_EQ(FormatLongitudeDms(c.value), c.longitude) << c.value;
  }
  EXPECT_EQ(FormatLatitudeDms(kNan), "");
}

TEST(Geographic, ParsesTypedAngles) {
  const double santiago_lat = -(33 + 27 / 60.0 + 1 / 3600.0);
  struct Case {
    const char* text;
    double degrees;
    // A hemisphere letter sets the axis and the sign; without one the axis is kNone and only a
    // typed minus makes the angle negative. O counts as west, like W, and letters work in either
    // case.
    AngleAxis axis;
  } cases[] = {
      {"-70.648", -70.648, AngleAxis::kNone},
      {"-70,648", -70.648, AngleAxis::kNone},
      {"+33.457", 33.457, AngleAxis::kNone},
      {"  33  ", 33, AngleAxis::kNone},
      {"33\xB0" "27'01\" S", santiago_lat, AngleAxis::kLatitude},          // Latin-1
      {"33\xC2\xB0" "27'01\" S", santiago_lat, AngleAxis::kLatitude},      // UTF-8
      {"33\xC2\xBA" "27\xE2\x80\xB2" "01\xE2\x80\xB3" "s", santiago_lat, AngleAxis::kLatitude},
      {"33 27 01 S", santiago_lat, AngleAxis::kLatitude},
      {"S 33 27 01", santiago_lat, AngleAxis::kLatitude},
      {"33S", -33, AngleAxis::kLatitude},
      {"-33:27:01", santiago_lat, AngleAxis::kNone},
      {"33 27 01 N", -santiago_lat, AngleAxis::kLatitude},
      {"70\xBA" "38'54''W", -(70 + 38 / 60.0 + 54 / 3600.0), AngleAxis::kLongitude},
      {"70 38 54 O", -(70 + 38 / 60.0 + 54 / 3600.0), AngleAxis::kLongitude},
      {"70 38 54 e", 70 + 38 / 60.0 + 54 / 3600.0, AngleAxis::kLongitude},
      {"33 27.5", 33 + 27.5 / 60, AngleAxis::kNone},
      {"33 27 1.5", 33 + 27 / 60.0 + 1.5 / 3600, AngleAxis::kNone},
      {"33 27 59.999", 33 + 27 / 60.0 + 59.999 / 3600, AngleAxis::kNone},
      {"345678.9", 345678.9, AngleAxis::kNone},  // no range check here
  };
  for (const Case& c : cases) {
    // Both outputs are reset for each text, so a result left by the previous case cannot satisfy
    // the checks.
    double degrees = 0;
    AngleAxis axis = AngleAxis::kNone;
    ASSERT_TRUE(ParseAngle(c.text, degrees, axis)) << c.text;
    EXPECT_NEAR(degrees, c.degrees, 1e-12) << c.text;
    EXPECT_EQ(axis, c.axis) << c.text;
  }
}

TEST(Geographic, RefusesMalformedAngles) {
  // The texts break one rule or another: a sign together with a letter, two letters, minutes or
  // seconds of 60, a fraction anywhere but in the last number, more than three numbers, or a
  // degree sign cut off in the middle of its UTF-8 bytes.
  const char* texts[] = {
      "", "   ", "\xB0", "S", "abc", "33x27", "33 SUR", "33 27 01 S N", "33 S 27", "-33 S",
      "+33 N", "--33", "- 33", "33-27", "33 60", "33 27 60", "33.5 27", "33 27.5 10", "1 2 3 4",
      "33..5", "33 27 01 S\xE9", "33\xC2", "12345678901234567890123456789", "33\xE2\x80", "N33S",
  };
  for (const char* text : texts) {
    // 42 must survive the refusal, so a caller can keep its old value when the typed text is bad.
    double degrees = 42;
    AngleAxis axis = AngleAxis::kLongitude;
    EXPECT_FALSE(ParseAngle(text, degrees, axis)) << text;
    EXPECT_EQ(degrees, 42) << text;
  }
}

TEST(Geographic, FormattedTextParsesBack) {
  for (double lat : {-17.5, -33.45028, -55.98, 0.0, 12.25}) {
    double degrees = 0;
    AngleAxis axis = AngleAxis::kNone;
    for (TextEncoding encoding : {TextEncoding::kLatin1, TextEncoding::kUtf8}) {
      ASSERT_TRUE(ParseAngle(FormatLatitudeDms(lat, encoding), degrees, axis)) << lat;
      // The text holds whole seconds, so up to half a second, about 0.000139 degrees, is lost; the
      // small extra term allows for floating-point rounding.
      EXPECT_NEAR(degrees, lat, 0.5 / 3600 + 1e-12);
      EXPECT_EQ(axis, AngleAxis::kLatitude);
    }
  }
}

}  // namespace
}  // namespace atacor
