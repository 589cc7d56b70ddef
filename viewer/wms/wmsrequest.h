// The operations of the map service as typed requests, read from the query
// parameters by the rules of WMS 1.3.0 (OGC 06-042): GetCapabilities, GetMap,
// GetFeatureInfo and the styled-layer extension's GetLegendGraphic. Reading
// checks what the request says on its own (mandatory parameters, numbers,
// the CRS, the BBOX, sizes, formats, the point); whether its layers and
// styles exist is for the layer catalogue (catalogue.h). Every problem found
// is reported, not only the first.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "viewer/wms/crs.h"
#include "viewer/wms/parameters.h"
#include "viewer/wms/serviceerror.h"

namespace atacor::wms {

struct GetCapabilitiesRequest {
  std::optional<std::string> updateSequence;
};

// A layer as asked for, with its style ("" for the default).
struct LayerChoice {
  std::string name;
  std::string style;
  bool operator==(const LayerChoice&) const = default;
};

// The picture a GetMap asks for: the ground of the BBOX in the CRS, at
// width x height pixels.
struct MapView {
  CrsId crs = CrsId::kUtm19South;
  CrsRect bbox;
  int width = 0;
  int height = 0;
};

struct GetMapRequest {
  std::vector<LayerChoice> layers;  // bottom first
  MapView view;
  bool transparent = false;
  // 0xRRGGBB; the standard's default is white.
  int background = 0xFFFFFF;
};

enum class InfoFormat { kText, kJson, kHtml };

struct GetFeatureInfoRequest {
  GetMapRequest map;                    // the map the point lies on
  std::vector<std::string> queryLayers;
  InfoFormat format = InfoFormat::kText;
  int i = 0, j = 0;                     // the pixel, from the top-left corner
  int featureCount = 1;
  // The crop section's choice (UTF-8): CULTIVO, INICIO (DD/MM), RIEGO.
  std::string crop, cropStart, cropMethod;
};

struct GetLegendGraphicRequest {
  std::string layer;
  std::string style;
};

using WmsRequest = std::variant<GetCapabilitiesRequest, GetMapRequest, GetFeatureInfoRequest, GetLegendGraphicRequest>;

// The request as far as it could be read, and the problems found. Without a
// known operation there is no request; with problems, the request holds what
// could be read (so that its layer names can be checked too).
struct ReadRequest {
  std::optional<WmsRequest> request;
  std::vector<ServiceError> errors;
};

ReadRequest ReadWmsRequest(const Parameters& parameters);

// The MIME type of an information format and back ("text/plain",
// "application/json", "text/html").
const char* InfoFormatMime(InfoFormat format);
std::optional<InfoFormat> FindInfoFormat(std::string_view mime);

// Pieces of the reading, for the tile requests and tests: a list split at
// commas (one empty item for an empty text), a whole decimal integer, a
// whole finite number, a 0xRRGGBB colour.
std::vector<std::string> SplitList(std::string_view text);
std::optional<int> WholeInteger(std::string_view text);
std::optional<double> WholeNumber(std::string_view text);
std::optional<int> HexColour(std::string_view text);

}  // namespace atacor::wms
