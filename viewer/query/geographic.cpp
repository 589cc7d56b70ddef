// UTM zone 19 south <-> WGS 84 through PROJ, geodesic distances with PROJ's
// geodesic routines, and the degrees-minutes-seconds texts of the viewer.
#include "viewer/query/geographic.h"

#include <geodesic.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/numbers.h"

namespace atacor {
namespace {

// EPSG:32719 written out, so the conversion needs neither PROJ's database
// nor its search paths: the same ellipsoid and zone parameters.
constexpr const char* kUtm19South = "+proj=utm +zone=19 +south +ellps=WGS84 +units=m +no_defs";

// PROJ objects are not shared between threads: each thread makes its own
// context and projection on first use.
class Projection {
 public:
  Projection() {
    context_ = proj_context_create();
    if (context_ != nullptr) {
      proj_log_level(context_, PJ_LOG_NONE);
      projection_ = proj_create(context_, kUtm19South);
    }
  }
  ~Projection() {
    if (projection_ != nullptr) proj_destroy(projection_);
    if (context_ != nullptr) proj_context_destroy(context_);
  }
  Projection(const Projection&) = delete;
  Projection& operator=(const Projection&) = delete;

  // direction PJ_FWD: radians lon/lat -> metres; PJ_INV: metres -> radians.
  bool Transform(PJ_DIRECTION direction, double in_a, double in_b, double& out_a, double& out_b) {
    if (projection_ == nullptr) return false;
    proj_errno_reset(projection_);
    PJ_COORD result = proj_trans(projection_, direction, proj_coord(in_a, in_b, 0, 0));
    if (proj_errno(projection_) != 0) return false;
    if (!std::isfinite(result.xy.x) || !std::isfinite(result.xy.y)) return false;
    out_a = result.xy.x;
    out_b = result.xy.y;
    return true;
  }

 private:
  PJ_CONTEXT* context_ = nullptr;
  PJ* projection_ = nullptr;
};

Projection& ThreadProjection() {
  thread_local Projection projection;
  return projection;
}

const geod_geodesic& Wgs84() {
  static const geod_geodesic geodesic = [] {
    geod_geodesic g;
    geod_init(&g, 6378137.0, 1 / 298.257223563);
    return g;
  }();
  return geodesic;
}

// Points this far from the zone are nonsense typed or read somewhere; the
// inverse series is not asked to make sense of them.
constexpr double kMaxUtmOffset = 10'000'000.0;

std::string FormatDms(double value, char positive, char negative, TextEncoding encoding) {
  if (!std::isfinite(value)) return "";
  long long total = std::llround(std::fabs(value) * 3600.0);
  char hemisphere = (value < 0 && total != 0) ? negative : positive;
  long long degrees = total / 3600;
  int minutes = static_cast<int>((total / 60) % 60);
  int seconds = static_cast<int>(total % 60);
  const char* degree_sign = encoding == TextEncoding::kUtf8 ? "\xC2\xB0" : "\xB0";
  char text[64];
  std::snprintf(text, sizeof text, "%lld%s%02d'%02d\" %c", degrees, degree_sign, minutes, seconds, hemisphere);
  return text;
}

// Bytes that may stand between the numbers of an angle; returns how many
// bytes the separator at i takes, 0 when there is none.
size_t SeparatorLength(const std::string& text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  switch (c) {
    case ' ': case '\t': case '\'': case '"': case ':': case ';': case '`': case '?': case '*':
    case 0xB0: case 0xBA: case 0xB4:  // Latin-1 degree sign, ordinal o, acute accent
      return 1;
    default:
      break;
  }
  // UTF-8: degree sign, ordinal o, acute accent; quotes and primes.
  if (c == 0xC2 && i + 1 < text.size()) {
    unsigned char d = static_cast<unsigned char>(text[i + 1]);
    if (d == 0xB0 || d == 0xBA || d == 0xB4) return 2;
  }
  if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
    unsigned char d = static_cast<unsigned char>(text[i + 2]);
    if (d == 0x98 || d == 0x99 || d == 0x9C || d == 0x9D || d == 0xB2 || d == 0xB3) return 3;
  }
  return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Number {
  double value = 0;
  bool has_fraction = false;
};

// Reads digits with at most one decimal point or comma at i; false when
// there is no digit or the number is absurdly long.
bool ReadNumber(const std::string& text, size_t& i, Number& number) {
  const size_t length = ScanPlainDecimal(std::string_view(text).substr(i), number.value);
  if (length == 0 || length > 24) return false;
  number.has_fraction = text.find_first_of(".,", i) < i + length;
  i += length;
  return true;
}

}  // namespace

bool UtmToLonLat(double x, double y, double& lon, double& lat) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (std::fabs(x - 500000.0) > kMaxUtmOffset || y < -kMaxUtmOffset || y > 2 * kMaxUtmOffset) return false;
  double lon_rad = 0, lat_rad = 0;
  if (!ThreadProjection().Transform(PJ_INV, x, y, lon_rad, lat_rad)) return false;
  double lon_deg = proj_todeg(lon_rad), lat_deg = proj_todeg(lat_rad);
  if (std::fabs(lat_deg) > 90.0 || std::fabs(lon_deg) > 180.0) return false;
  lon = lon_deg;
  lat = lat_deg;
  return true;
}

bool LonLatToUtm(double lon, double lat, double& x, double& y) {
  if (!std::isfinite(lon) || !std::isfinite(lat)) return false;
  if (std::fabs(lon) > 180.0 || std::fabs(lat) > 90.0) return false;
  return ThreadProjection().Transform(PJ_FWD, proj_torad(lon), proj_torad(lat), x, y);
}

double GeodesicDistance(double lon1, double lat1, double lon2, double lat2) {
  if (!std::isfinite(lon1) || !std::isfinite(lat1) || !std::isfinite(lon2) || !std::isfinite(lat2) ||
      std::fabs(lat1) > 90.0 || std::fabs(lat2) > 90.0) {
    return std::nan("");
  }
  double distance = 0, azimuth1 = 0, azimuth2 = 0;
  geod_inverse(&Wgs84(), lat1, lon1, lat2, lon2, &distance, &azimuth1, &azimuth2);
  return distance;
}

std::string FormatLatitudeDms(double lat, TextEncoding encoding) { return FormatDms(lat, 'N', 'S', encoding); }

std::string FormatLongitudeDms(double lon, TextEncoding encoding) { return FormatDms(lon, 'E', 'W', encoding); }

std::string FormatLatLonDms(double lon, double lat, TextEncoding encoding) {
  return FormatLatitudeDms(lat, encoding) + " " + FormatLongitudeDms(lon, encoding);
}

bool ParseAngle(const std::string& text, double& degrees, AngleAxis& axis) {
  std::vector<Number> numbers;
  char sign = 0;
  char letter = 0;
  bool numbers_closed = false;  // a letter after the numbers ends them
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (size_t length = SeparatorLength(text, i)) {
      i += length;
    } else if (c == '+' || c == '-') {
      if (sign != 0 || !numbers.empty() || letter != 0) return false;
      if (i + 1 >= text.size() || !IsDigit(text[i + 1])) return false;
      sign = c;
      ++i;
    } else if (IsDigit(c)) {
      if (numbers_closed || numbers.size() == 3) return false;
      Number number;
      if (!ReadNumber(text, i, number)) return false;
      numbers.push_back(number);
    } else {
      char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      if (upper != 'N' && upper != 'S' && upper != 'E' && upper != 'W' && upper != 'O') return false;
      if (letter != 0) return false;
      letter = upper;
      if (!numbers.empty()) numbers_closed = true;
      ++i;
      // The letter stands alone: "33S" yes, "SUR" no.
      if (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) return false;
    }
  }
  if (numbers.empty()) return false;
  if (sign != 0 && letter != 0) return false;
  for (size_t k = 0; k + 1 < numbers.size(); ++k) {
    if (numbers[k].has_fraction) return false;
  }
  for (size_t k = 1; k < numbers.size(); ++k) {
    if (numbers[k].value >= 60.0) return false;
  }
  double value = numbers[0].value;
  if (numbers.size() > 1) value += numbers[1].value / 60.0;
  if (numbers.size() > 2) value += numbers[2].value / 3600.0;
  if (!std::isfinite(value)) return false;
  bool negative = sign == '-' || letter == 'S' || letter == 'W' || letter == 'O';
  degrees = negative ? -value : value;
  axis = letter == 0 ? AngleAxis::kNone
         : (letter == 'N' || letter == 'S') ? AngleAxis::kLatitude
                                            : AngleAxis::kLongitude;
  return true;
}

}  // namespace atacor
