// Fuzz target for the map service's request reading. The input is a query
// string (and, read again, a tile path). Whatever it holds, reading ends
// with a request or with problems; a request read without problems stays
// within the service's limits; every problem has a text; the exception
// report holds one element per problem and none of the input's markup; the
// layers and styles are checked against a small catalogue without harm.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/wms/catalogue.h"
#include "viewer/wms/parameters.h"
#include "viewer/wms/serviceerror.h"
#include "viewer/wms/servicelimits.h"
#include "viewer/wms/tiles.h"
#include "viewer/wms/wmsrequest.h"

using namespace atacor;
using namespace atacor::wms;

namespace {

const LayerCatalogue& Catalogue() {
  static const LayerCatalogue catalogue = [] {
    RegionSummary chile{"Chile", "Todo Chile", {}, {}};
    chile.covers.set();
    RasterSummary raster;
    raster.present = true;
    return LayerCatalogue({chile}, raster);
  }();
  return catalogue;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

void CheckMap(const GetMapRequest& map, bool featureInfo) {
  Check(!map.layers.empty() && map.layers.size() <= static_cast<std::size_t>(kLayerLimit));
  Check(map.view.width >= 1 && map.view.width <= kMaxWidth && map.view.height >= 1 && map.view.height <= kMaxHeight);
  Check(map.view.bbox.minX < map.view.bbox.maxX && map.view.bbox.minY < map.view.bbox.maxY);
  Check(map.background >= 0 && map.background <= 0xFFFFFF);
  (void)featureInfo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const std::optional<TileAddress> tile = ReadTilePath(input)) {
    Check(tile->z >= 0 && tile->z <= kMaxTileZoom && tile->x < (1 << tile->z) && tile->y < (1 << tile->z));
    Check(!TileBounds(tile->z, tile->x, tile->y).Empty());
  }
  if (const std::optional<std::string> decoded = PercentDecode(input, false))
    Check(PercentDecode(PercentEncode(*decoded), false) == *decoded);

  ParameterProblem problem;
  const std::optional<Parameters> parameters = ParseQuery(input, problem);
  if (!parameters) {
    Check(!problem.text.empty());
    return 0;
  }
  Check(parameters->Count() <= kMaxParameters);
  ReadRequest read = ReadWmsRequest(*parameters);
  Check(read.request.has_value() || !read.errors.empty());
  if (read.request) {
    std::vector<ServiceError> errors = read.errors;
    if (const auto* map = std::get_if<GetMapRequest>(&*read.request)) {
      if (read.errors.empty()) CheckMap(*map, false);
      ResolveLayers(Catalogue(), map->layers, errors);
    } else if (const auto* info = std::get_if<GetFeatureInfoRequest>(&*read.request)) {
      if (read.errors.empty()) {
        CheckMap(info->map, true);
        Check(info->i >= 0 && info->i < info->map.view.width && info->j >= 0 && info->j < info->map.view.height);
      }
      ResolveLayers(Catalogue(), info->map.layers, errors);
      ResolveQueryLayers(Catalogue(), *info, errors);
    }
    read.errors = errors;
  }
  for (const ServiceError& e : read.errors) Check(!e.text.empty());
  const std::string report = ServiceExceptionReport(read.errors);
  Check(Count(report, "<ServiceException ") + Count(report, "<ServiceException>") == read.errors.size());
  Check(Count(report, "<") == 2 * read.errors.size() + 3);
  return 0;
}
