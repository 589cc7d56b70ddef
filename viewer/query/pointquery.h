// What lies under a point of the map: the zone and comuna texts of the status
// bar, and the numbers of the evapotranspiration report of a point.
// Points are UTM zone 19 metres (X easting, Y northing).
#pragma once

#include <optional>
#include <string>

#include "platform/ui.h"
#include "viewer/mapdata/map.h"
#include "viewer/query/tables.h"
#include "viewer/raster/tiff.h"

namespace atacor {

inline constexpr const char* kZoneCover = "Isoevapo";
inline constexpr const char* kComunaCover = "Comunas";

// The data a query reads; nothing is owned. session, when set, answers the
// raster lookups instead of raster (batch queries keep the file open).
struct QueryContext {
  PvMap* map = nullptr;
  const PeTiffFile* raster = nullptr;
  PeTiffSession* session = nullptr;
  const ZoneTable* zones = nullptr;
  const ComunaTable* comunas = nullptr;
};

// The value of the first polygon of the named coverage that contains the
// point, truncated toward zero; nothing when there is no such coverage or polygon.
std::optional<int> PolygonValueAt(PvMap& map, const std::string& coverName, double X, double Y);

// "Zona III" and the like, "Zona no definida" for a negative zone (or one
// without a numeral, above 15), "No definido" outside every zone polygon.
std::string ZoneTextAt(const QueryContext& query, double X, double Y, const std::string& coverName = kZoneCover);
// The name the zone palette gives zone z: the label of its class, as
// "Zonas.clr" names the zones ("verano marcado"); empty when the palette is
// no class palette, has no class z, or labels it "Zona" and a number (a
// palette that only repeats the zone's number).
std::string ZoneNameOf(const PvPaleta& palette, int zone);
// The zone's numeral ("III"), and ", " and its name when the palette names
// it: what the status bar and the report show of a zone.
std::string ZoneNumeralAndName(const PvPaleta& palette, int zone);
// Gives the zone coverage of a loaded map its palette "Zonas.clr", whose
// classes name the zones and give their fill colours.
void UseZonePalette(PvMap& map);
// ZoneTextAt with the zone's name: "Zona III, verano leve" (the status bar).
std::string ZoneStatusAt(const QueryContext& query, double X, double Y);

// The comuna's name, or " " when there is none; never empty.
std::string ComunaNameAt(const QueryContext& query, double X, double Y,
                         const std::string& coverName = kComunaCover);

// The numbers behind a report.
struct PointValues {
  float annual = 0;               // mm, from the raster
  int zone = 0;                   // 1 to 11; for kZoneUndefined the zone polygon's value, if there is one
  std::string zoneText;           // ZoneNumeralAndName (kOk with the month order only)
  bool inZonePolygon = false;     // a zone polygon holds the point (set for every status but kNoRasterValue)
  std::string comuna;             // as ComunaNameAt
  double millimetres[12] = {};    // annual x share, January first
  double cubicMetresPerHectare[12] = {};
  int monthOrder[12] = {};        // months by decreasing share
  int comunaRing = -1;            // the comuna polygon's index in its layer, -1 none
};

// kNoMonthlyDistribution: the zone's row of the zone table holds no shares
// (the table file is missing or ends before that row), so there is nothing to
// spread the annual total over; values.zone is set.
enum class PointStatus { kOk, kNoRasterValue, kZoneUndefined, kNoMonthlyDistribution };

// The report's numbers for a point. kZoneUndefined also covers a zone that
// has no row in the zone table (0 or above 11). values.annual is set for
// every status but kNoRasterValue.
PointStatus EvaluatePoint(const QueryContext& query, double X, double Y, PointValues& values);

// The zone and comuna layers of a query's map, found once for callers that
// ask about very many points (a batch); null where the coverage is missing.
struct PointLayers {
  const PvArcLayer* zones = nullptr;
  const PvArcLayer* comunas = nullptr;
  double originX = 0, originY = 0;  // the map's origin: map points are relative to it
};
PointLayers FindPointLayers(const QueryContext& query);

// The index of the comuna polygon under the point, or -1.
int ComunaRingAt(const PointLayers& layers, double X, double Y);
// The comuna's name for that polygon, as ComunaNameAt gives it (" " for none).
const std::string& ComunaNameOfRing(const QueryContext& query, const PointLayers& layers, int ring);

// EvaluatePoint over found layers. Without the month order, values.monthOrder
// stays as it was (rows of numbers need no order); values.comuna is not
// filled but values.comunaRing is (ComunaNameOfRing gives the name).
enum class MonthOrder { kSorted, kNotNeeded };
PointStatus EvaluatePoint(const QueryContext& query, const PointLayers& layers, double X, double Y,
                          PointValues& values, MonthOrder order);

extern const char* const kMonthNames[12];
// The zones' numerals, 0 to 15: " " and "I" to "XV".
extern const char* const kZoneNumerals[16];

}  // namespace atacor
