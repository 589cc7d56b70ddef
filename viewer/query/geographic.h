// Geographic coordinates for the map's UTM grid: conversions between UTM zone
// 19 south (EPSG:32719, metres) and WGS 84 longitude/latitude (degrees),
// degrees-minutes-seconds texts, and geodesic distances on the WGS 84
// ellipsoid. The projection and the geodesic come from PROJ.
//
// Texts are Latin-1 bytes like every engine text (the degree sign is the
// single byte 0xB0); pass TextEncoding::kUtf8 for UTF-8 (0xC2 0xB0). The
// parser reads either.
#pragma once

#include <string>

namespace atacor {

// Both false when an input is not finite or lies outside what the projection
// can map (lon/lat beyond ±180/±90, eastings and northings far off the zone).
bool UtmToLonLat(double x, double y, double& lon, double& lat);
bool LonLatToUtm(double lon, double lat, double& x, double& y);

// Metres along the WGS 84 ellipsoid between two points given in degrees;
// NaN when a value is not finite or a latitude lies outside ±90.
double GeodesicDistance(double lon1, double lat1, double lon2, double lat2);

enum class TextEncoding { kLatin1, kUtf8 };

// 33°27'01" S, 70°38'54" W: whole degrees, two-digit minutes and seconds
// rounded to the nearest second, hemisphere letter N/S or E/W (zero is N, E).
std::string FormatLatitudeDms(double lat, TextEncoding encoding = TextEncoding::kLatin1);
std::string FormatLongitudeDms(double lon, TextEncoding encoding = TextEncoding::kLatin1);
// Latitude first, then longitude, separated by a space.
std::string FormatLatLonDms(double lon, double lat, TextEncoding encoding = TextEncoding::kLatin1);

// Which axis a hemisphere letter named: N or S a latitude; E, W or O (oeste)
// a longitude; none when the text has no letter.
enum class AngleAxis { kNone, kLatitude, kLongitude };

// Reads an angle typed by a user: decimal degrees ("-70.648", "-70,648"), or
// degrees, minutes and seconds with any separators ("33°27'01\" S",
// "33 27 1.5 S", "S 33 27 01", "-33:27:01", "70º38'54''W"); degrees and
// decimal minutes too ("33 27.02"). Only the last number may have a fraction;
// minutes and seconds lie below 60. A hemisphere letter sets the sign (S and
// W/O negative) and may not be combined with a sign. False for anything else,
// degrees stay untouched then. No range check beyond that: the caller decides
// whether the value is a latitude or a longitude.
bool ParseAngle(const std::string& text, double& degrees, AngleAxis& axis);

}  // namespace atacor
