// The messages of a point without a report.
#include "viewer/query/offregion.h"

#include "viewer/query/geographic.h"
#include "viewer/query/regions.h"

namespace atacor {

namespace {

const char kOutsideTheRegion[] = "El punto est\xE1 fuera de la regi\xF3n cargada";
const char kChooseIt[] = " (Archivo, Seleccionar Region).";

std::string Loaded(const QueryContext& query) { return query.map ? query.map->Directory : std::string(); }

bool WholeCountryLoaded(const QueryContext& query) { return Loaded(query) == kRegionTable.back().directory; }

std::optional<std::string> InAnotherRegion(const QueryContext& query, double X, double Y) {
  // The whole country holds every region's comunas.
  if (WholeCountryLoaded(query)) return std::nullopt;
  std::optional<size_t> other = RegionHolding(TwelveRegions(), X, Y, Loaded(query));
  if (!other) return std::nullopt;
  std::string name = TwelveRegions()[*other].menuCaption;
  if (!name.empty() && name.front() == ' ') name.erase(0, 1);
  return std::string(kOutsideTheRegion) + "; est\xE1 en la regi\xF3n " + name + kChooseIt;
}

}  // namespace

std::optional<std::string> WhyNoReportAt(const QueryContext& query, double X, double Y) {
  const PointLayers layers = FindPointLayers(query);
  const bool hasValue = query.raster && query.raster->ValueAt(X, Y, 1).has_value();
  if (layers.comunas && ComunaRingAt(layers, X, Y) < 0) {
    if (std::optional<std::string> other = InAnotherRegion(query, X, Y)) return other;
    if (!hasValue) return std::string("El punto est\xE1 en el mar o fuera de Chile: all\xED no hay valor de ETp.");
  }
  if (!hasValue) return std::string("No hay valor de ETp en este punto.");
  return std::nullopt;
}

std::string WhyOffTheMap(const QueryContext& query, double X, double Y) {
  if (std::optional<std::string> other = InAnotherRegion(query, X, Y)) return *other;
  std::string text = "El punto est\xE1 fuera de Chile";
  if (!WholeCountryLoaded(query)) text = std::string(kOutsideTheRegion) + " y fuera de Chile";
  double lon = 0, lat = 0, swappedX = 0, swappedY = 0;
  if (UtmToLonLat(X, Y, lon, lat) && LonLatToUtm(lat, lon, swappedX, swappedY) &&
      RegionHolding(TwelveRegions(), swappedX, swappedY))
    return text + ". \xBF" "Escribi\xF3 la latitud y la longitud al rev\xE9s?";
  return text + ".";
}

}  // namespace atacor
