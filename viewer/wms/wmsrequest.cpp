#include "viewer/wms/wmsrequest.h"

#include <cmath>
#include <cstdint>

#include "common/numbers.h"
#include "viewer/wms/servicelimits.h"

namespace atacor::wms {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// What the reading of one request has: the parameters and the problems found so far.
struct Reader {
  const Parameters& parameters;
  std::vector<ServiceError>& errors;

  void Fail(const char* code, std::string locator, std::string text) {
    errors.push_back({code, std::move(locator), std::move(text)});
  }
  // A mandatory parameter's value; nothing, after the problem, when it is missing or empty.
  std::optional<std::string_view> Mandatory(const char* name) {
    const std::optional<std::string_view> value = parameters.Find(name);
    if (!value || value->empty()) {
      Fail(code::kMissingParameterValue, name, std::string("The parameter ") + name + " is missing");
      return std::nullopt;
    }
    return value;
  }
  std::optional<std::string_view> Optional(const char* name) const { return parameters.Find(name); }

  void ServiceIsWms(bool mandatory) {
    const std::optional<std::string_view> service = mandatory ? Mandatory("SERVICE") : Optional("SERVICE");
    if (service && !SameIgnoringCase(*service, "WMS"))
      Fail(code::kInvalidParameterValue, "SERVICE", "This service is WMS, not " + std::string(*service));
  }
  void VersionIs130(bool mandatory) {
    const std::optional<std::string_view> version = mandatory ? Mandatory("VERSION") : Optional("VERSION");
    if (version && *version != "1.3.0")
      Fail(code::kInvalidParameterValue, "VERSION", "This service speaks WMS 1.3.0, not " + std::string(*version));
  }

  // A pixel count of 1 to limit.
  int Size(const char* name, int limit) {
    const std::optional<std::string_view> text = Mandatory(name);
    if (!text) return 0;
    const std::optional<int> value = WholeInteger(*text);
    if (!value || *value < 1 || *value > limit) {
      Fail(code::kInvalidParameterValue, name,
           std::string(name) + " must be a whole number of pixels from 1 to " + std::to_string(limit));
      return 0;
    }
    return *value;
  }

  // The map request part: LAYERS, STYLES, CRS, BBOX, WIDTH, HEIGHT, FORMAT,
  // TRANSPARENT, BGCOLOR. A GetFeatureInfo may leave out STYLES and FORMAT.
  GetMapRequest MapPart(bool forFeatureInfo) {
    GetMapRequest map;
    if (const std::optional<std::string_view> layers = Mandatory("LAYERS")) {
      const std::vector<std::string> names = SplitList(*layers);
      if (names.size() > static_cast<std::size_t>(kLayerLimit))
        Fail(code::kInvalidParameterValue, "LAYERS",
             "At most " + std::to_string(kLayerLimit) + " layers may be asked for at once");
      for (const std::string& name : names) {
        if (name.empty()) Fail(code::kLayerNotDefined, "LAYERS", "An empty layer name");
        map.layers.push_back({name, ""});
      }
    }
    const std::optional<std::string_view> styles = forFeatureInfo ? Optional("STYLES") : [&] {
      // Mandatory, but "STYLES=" (all default styles) is a value.
      const std::optional<std::string_view> value = Optional("STYLES");
      if (!value) Fail(code::kMissingParameterValue, "STYLES", "The parameter STYLES is missing");
      return value;
    }();
    if (styles && !styles->empty()) {
      const std::vector<std::string> list = SplitList(*styles);
      if (list.size() != map.layers.size() && !map.layers.empty())
        Fail(code::kInvalidParameterValue, "STYLES", "STYLES must name one style for each layer, or be empty");
      else
        for (std::size_t k = 0; k < list.size() && k < map.layers.size(); ++k) map.layers[k].style = list[k];
    }
    std::optional<CrsId> crs;
    if (const std::optional<std::string_view> code = Mandatory("CRS")) {
      crs = FindCrs(*code);
      if (!crs)
        Fail(code::kInvalidCrs, "CRS",
             "The CRS " + std::string(*code) + " is not offered (EPSG:32719, EPSG:4326, CRS:84, EPSG:3857)");
      else
        map.view.crs = *crs;
    }
    if (const std::optional<std::string_view> bbox = Mandatory("BBOX")) {
      const std::vector<std::string> items = SplitList(*bbox);
      std::array<double, 4> values{};
      bool numbers = items.size() == 4;
      for (std::size_t k = 0; numbers && k < 4; ++k) {
        const std::optional<double> v = WholeNumber(items[k]);
        numbers = v.has_value();
        if (numbers) values[k] = *v;
      }
      if (!numbers) {
        Fail(code::kInvalidParameterValue, "BBOX", "BBOX must be four numbers: minx,miny,maxx,maxy");
      } else if (!(values[0] < values[2]) || !(values[1] < values[3])) {
        Fail(code::kInvalidParameterValue, "BBOX", "BBOX must have its minimum below its maximum on both axes");
      } else {
        map.view.bbox = FromAxisOrder(map.view.crs, values);
      }
    }
    map.view.width = Size("WIDTH", kMaxWidth);
    map.view.height = Size("HEIGHT", kMaxHeight);
    const std::optional<std::string_view> format = forFeatureInfo ? Optional("FORMAT") : Mandatory("FORMAT");
    if (format && !forFeatureInfo && !SameIgnoringCase(*format, "image/png"))
      Fail(code::kInvalidFormat, "FORMAT", "The map formats offered are image/png, not " + std::string(*format));
    if (const std::optional<std::string_view> transparent = Optional("TRANSPARENT")) {
      if (SameIgnoringCase(*transparent, "TRUE"))
        map.transparent = true;
      else if (!SameIgnoringCase(*transparent, "FALSE"))
        Fail(code::kInvalidParameterValue, "TRANSPARENT", "TRANSPARENT must be TRUE or FALSE");
    }
    if (const std::optional<std::string_view> colour = Optional("BGCOLOR")) {
      const std::optional<int> value = HexColour(*colour);
      if (value)
        map.background = *value;
      else
        Fail(code::kInvalidParameterValue, "BGCOLOR", "BGCOLOR must be a colour written 0xRRGGBB");
    }
    return map;
  }
};

GetCapabilitiesRequest ReadCapabilities(Reader& r) {
  r.ServiceIsWms(true);
  GetCapabilitiesRequest request;
  // Any version asked for is answered with the only one there is (version negotiation).
  if (const std::optional<std::string_view> format = r.Optional("FORMAT"))
    if (!format->empty() && !SameIgnoringCase(*format, "text/xml"))
      r.Fail(code::kInvalidFormat, "FORMAT", "The service metadata come as text/xml only");
  if (const std::optional<std::string_view> sequence = r.Optional("UPDATESEQUENCE"))
    request.updateSequence = std::string(*sequence);
  return request;
}

GetFeatureInfoRequest ReadFeatureInfo(Reader& r) {
  r.ServiceIsWms(false);
  r.VersionIs130(true);
  GetFeatureInfoRequest request;
  request.map = r.MapPart(true);
  if (const std::optional<std::string_view> layers = r.Mandatory("QUERY_LAYERS")) {
    request.queryLayers = SplitList(*layers);
    if (request.queryLayers.size() > static_cast<std::size_t>(kLayerLimit))
      r.Fail(code::kInvalidParameterValue, "QUERY_LAYERS",
             "At most " + std::to_string(kLayerLimit) + " layers may be queried at once");
    for (const std::string& name : request.queryLayers)
      if (name.empty()) r.Fail(code::kLayerNotDefined, "QUERY_LAYERS", "An empty layer name");
  }
  if (const std::optional<std::string_view> format = r.Mandatory("INFO_FORMAT")) {
    const std::optional<InfoFormat> info = FindInfoFormat(*format);
    if (info)
      request.format = *info;
    else
      r.Fail(code::kInvalidFormat, "INFO_FORMAT",
             "The information formats offered are text/plain, application/json and text/html");
  }
  // The point: the centre of pixel (I, J) of the map, within it.
  auto coordinate = [&](const char* name, int size, int& out) {
    const std::optional<std::string_view> text = r.Optional(name);
    if (!text || text->empty()) {
      r.Fail(code::kMissingParameterValue, name, std::string("The parameter ") + name + " is missing");
      return;
    }
    const std::optional<int> value = WholeInteger(*text);
    if (!value || *value < 0 || (size > 0 && *value >= size)) {
      r.Fail(code::kInvalidPoint, name, std::string(name) + " must be a pixel of the map, from 0 to its size less one");
      return;
    }
    out = *value;
  };
  coordinate("I", request.map.view.width, request.i);
  coordinate("J", request.map.view.height, request.j);
  if (const std::optional<std::string_view> count = r.Optional("FEATURE_COUNT")) {
    const std::optional<int> value = WholeInteger(*count);
    if (!value || *value < 1 || *value > 100)
      r.Fail(code::kInvalidParameterValue, "FEATURE_COUNT", "FEATURE_COUNT must be a whole number from 1 to 100");
    else
      request.featureCount = *value;
  }
  const std::optional<std::string_view> crop = r.Optional("CULTIVO");
  const std::optional<std::string_view> start = r.Optional("INICIO");
  const std::optional<std::string_view> method = r.Optional("RIEGO");
  if ((start || method) && !crop)
    r.Fail(code::kMissingParameterValue, "CULTIVO", "INICIO and RIEGO need the crop they belong to (CULTIVO)");
  if (crop) request.crop = std::string(*crop);
  if (start) request.cropStart = std::string(*start);
  if (method) request.cropMethod = std::string(*method);
  return request;
}

GetLegendGraphicRequest ReadLegendGraphic(Reader& r) {
  r.ServiceIsWms(false);
  r.VersionIs130(false);
  GetLegendGraphicRequest request;
  if (const std::optional<std::string_view> layer = r.Mandatory("LAYER")) request.layer = std::string(*layer);
  if (const std::optional<std::string_view> style = r.Optional("STYLE")) request.style = std::string(*style);
  if (const std::optional<std::string_view> format = r.Optional("FORMAT"))
    if (!SameIgnoringCase(*format, "image/png"))
      r.Fail(code::kInvalidFormat, "FORMAT", "Legends come as image/png only");
  return request;
}

}  // namespace

ReadRequest ReadWmsRequest(const Parameters& parameters) {
  ReadRequest read;
  Reader r{parameters, read.errors};
  const std::optional<std::string_view> operation = r.Mandatory("REQUEST");
  if (!operation) return read;
  if (SameIgnoringCase(*operation, "GetCapabilities")) {
    read.request = ReadCapabilities(r);
  } else if (SameIgnoringCase(*operation, "GetMap")) {
    r.ServiceIsWms(false);
    r.VersionIs130(true);
    read.request = r.MapPart(false);
  } else if (SameIgnoringCase(*operation, "GetFeatureInfo")) {
    read.request = ReadFeatureInfo(r);
  } else if (SameIgnoringCase(*operation, "GetLegendGraphic")) {
    read.request = ReadLegendGraphic(r);
  } else {
    r.Fail(code::kOperationNotSupported, "REQUEST",
           "The operations are GetCapabilities, GetMap, GetFeatureInfo and GetLegendGraphic");
  }
  return read;
}

const char* InfoFormatMime(InfoFormat format) {
  switch (format) {
    case InfoFormat::kText: return "text/plain";
    case InfoFormat::kJson: return "application/json";
    case InfoFormat::kHtml: return "text/html";
  }
  return "";
}

std::optional<InfoFormat> FindInfoFormat(std::string_view mime) {
  for (const InfoFormat f : {InfoFormat::kText, InfoFormat::kJson, InfoFormat::kHtml})
    if (SameIgnoringCase(mime, InfoFormatMime(f))) return f;
  return std::nullopt;
}

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    items.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

std::optional<int> WholeInteger(std::string_view text) {
  // Digits only, with one optional sign: no blanks, no fraction.
  if (text.empty() || text.size() > 12 || IsCSpace(text[0])) return std::nullopt;
  int32_t value = 0;
  if (ScanInt(text, value) != text.size()) return std::nullopt;
  // ScanInt saturates; twelve characters cannot reach past the range unnoticed
  // when the saturated ends are refused.
  if (value == INT32_MAX || value == INT32_MIN) return std::nullopt;
  return value;
}

std::optional<double> WholeNumber(std::string_view text) {
  if (text.empty() || IsCSpace(text[0])) return std::nullopt;
  double value = 0;
  if (ScanDouble(text, value) != text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> HexColour(std::string_view text) {
  if (text.size() != 8 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
  int value = 0;
  for (std::size_t k = 2; k < 8; ++k) {
    const char c = text[k];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace atacor::wms
