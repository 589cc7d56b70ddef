// Point query: polygon lookups in "Isoevapo" and "Comunas", the raster's
// annual total and the month order.
#include "viewer/query/pointquery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "viewer/drawing/graphtools.h"

namespace atacor {

const char* const kMonthNames[12] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                     "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};


const char* const kZoneNumerals[16] = {" ",  "I",  "II",  "III",  "IV", "V",   "VI",  "VII",
                                       "VIII", "IX", "X", "XI", "XII", "XIII", "XIV", "XV"};

namespace {


std::optional<float> RasterValue(const QueryContext& query, double X, double Y) {
  if (query.session) return query.session->ValueAt(X, Y, 1);
  if (query.raster) return query.raster->ValueAt(X, Y, 1);
  return std::nullopt;
}


}  // namespace

namespace {

// The value of a layer's polygon truncated toward zero; nothing for no polygon.
std::optional<int> PolygonValue(const PvArcLayer& arcs, int index) {
  if (index < 0) return std::nullopt;
  float value = arcs.ValueAt(index);
  // Converting a float beyond the int range is undefined: saturate instead.
  if (std::isnan(value)) return std::nullopt;
  if (value <= -2147483648.0f) return INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int>(value);
}

const std::string kNoComuna = " ";

const PvArcLayer* LayerNamed(const PvMap& map, const std::string& coverName) {
  PvCover* cover = map.Cover(map.FindCover(coverName));
  return cover ? &cover->Arcs() : nullptr;
}

PointLayers LayersOf(const PvMap& map, const PvArcLayer* zones, const PvArcLayer* comunas) {
  PointLayers layers;
  layers.zones = zones;
  layers.comunas = comunas;
  layers.originX = static_cast<double>(map.OriginX);
  layers.originY = static_cast<double>(map.OriginY);
  return layers;
}

}  // namespace

std::optional<int> PolygonValueAt(PvMap& map, const std::string& coverName, double X, double Y) {
  const PvArcLayer* arcs = LayerNamed(map, coverName);
  if (!arcs) return std::nullopt;
  // Map coordinates are relative to the single-precision origin.
  const double x = X - static_cast<double>(map.OriginX), y = Y - static_cast<double>(map.OriginY);
  return PolygonValue(*arcs, arcs->PolygonAt(x, y));
}

PointLayers FindPointLayers(const QueryContext& query) {
  if (!query.map) return {};
  return LayersOf(*query.map, LayerNamed(*query.map, kZoneCover), LayerNamed(*query.map, kComunaCover));
}

int ComunaRingAt(const PointLayers& layers, double X, double Y) {
  return layers.comunas ? layers.comunas->PolygonAt(X - layers.originX, Y - layers.originY) : -1;
}

const std::string& ComunaNameOfRing(const QueryContext& query, const PointLayers& layers, int ring) {
  if (!query.comunas || !layers.comunas) return kNoComuna;
  std::optional<int> code = PolygonValue(*layers.comunas, ring);
  if (!code || *code < 0) return kNoComuna;
  const ComunaEntry* entry = query.comunas->FindByCode(*code);
  if (!entry || entry->name.empty()) return kNoComuna;
  return entry->name;
}

std::string ZoneTextAt(const QueryContext& query, double X, double Y, const std::string& coverName) {
  if (!query.map) return "No definido";
  std::optional<int> zone = PolygonValueAt(*query.map, coverName, X, Y);
  if (!zone) return "No definido";
  if (*zone < 0 || *zone > 15) return "Zona no definida";
  return std::string("Zona ") + kZoneNumerals[*zone];
}

std::string ZoneNameOf(const PvPaleta& palette, int zone) {
  if (palette.kind != PvPaleta::kClasses) return {};
  for (int i = 0; i < palette.entryCount && i < PvPaleta::kMaxEntries; ++i) {
    if (palette.classValues[i] != zone) continue;
    const std::string& label = palette.entryLabels[i];
    const bool numberOnly = label.size() >= 4 && (label.compare(0, 4, "Zona") == 0 || label.compare(0, 4, "ZONA") == 0);
    return numberOnly ? std::string() : label;
  }
  return {};
}

std::string ZoneNumeralAndName(const PvPaleta& palette, int zone) {
  std::string text = zone >= 0 && zone <= 15 ? kZoneNumerals[zone] : std::to_string(zone);
  const std::string name = ZoneNameOf(palette, zone);
  if (!name.empty()) text += ", " + name;
  return text;
}

void UseZonePalette(PvMap& map) {
  const int index = map.FindCover(kZoneCover);
  if (PvCover* zones = index >= 0 ? map.Cover(index) : nullptr) zones->Arcs().SetPalette("Zonas.clr");
}

std::string ZoneStatusAt(const QueryContext& query, double X, double Y) {
  const PointLayers layers =
      query.map ? LayersOf(*query.map, LayerNamed(*query.map, kZoneCover), nullptr) : PointLayers{};
  if (!layers.zones) return "No definido";
  const std::optional<int> zone =
      PolygonValue(*layers.zones, layers.zones->PolygonAt(X - layers.originX, Y - layers.originY));
  if (!zone) return "No definido";
  if (*zone < 0 || *zone > 15) return "Zona no definida";
  return "Zona " + ZoneNumeralAndName(layers.zones->Palette(), *zone);
}

std::string ComunaNameAt(const QueryContext& query, double X, double Y, const std::string& coverName) {
  if (!query.map || !query.comunas) return kNoComuna;
  const PointLayers layers = LayersOf(*query.map, nullptr, LayerNamed(*query.map, coverName));
  return ComunaNameOfRing(query, layers, ComunaRingAt(layers, X, Y));
}

PointStatus EvaluatePoint(const QueryContext& query, double X, double Y, PointValues& values) {
  const PointLayers layers = FindPointLayers(query);
  PointStatus status = EvaluatePoint(query, layers, X, Y, values, MonthOrder::kSorted);
  if (status == PointStatus::kOk) values.comuna = ComunaNameOfRing(query, layers, values.comunaRing);
  return status;
}

PointStatus EvaluatePoint(const QueryContext& query, const PointLayers& layers, double X, double Y,
                          PointValues& values, MonthOrder order) {
  std::optional<float> annual = RasterValue(query, X, Y);
  if (!annual) return PointStatus::kNoRasterValue;
  values.annual = *annual;
  std::optional<int> zone =
      layers.zones ? PolygonValue(*layers.zones, layers.zones->PolygonAt(X - layers.originX, Y - layers.originY))
                   : std::nullopt;
  values.inZonePolygon = zone.has_value();
  values.zone = zone.value_or(0);
  // Zone 0 and zones above 11 have no row in the zone table.
  if (!zone || *zone < 1 || *zone > kZoneCount || !query.zones) return PointStatus::kZoneUndefined;
  const auto& shares = (*query.zones)[static_cast<size_t>(*zone - 1)];
  // A row of twelve zeros is what a missing or short table leaves: no shares.
  if (std::all_of(shares.begin(), shares.end(), [](float share) { return share == 0.0f; }))
    return PointStatus::kNoMonthlyDistribution;
  if (order == MonthOrder::kSorted) {
    SortIndicesDescending(shares.data(), kMonthCount, values.monthOrder);
    values.zoneText = ZoneNumeralAndName(layers.zones->Palette(), *zone);
  }
  for (int m = 0; m < kMonthCount; ++m) {
    double product = static_cast<double>(values.annual) * static_cast<double>(shares[static_cast<size_t>(m)]);
    values.millimetres[m] = product * 0.01;
    values.cubicMetresPerHectare[m] = product * 0.1;
  }
  values.comunaRing = ComunaRingAt(layers, X, Y);
  return PointStatus::kOk;
}

}  // namespace atacor
