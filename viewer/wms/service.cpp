#include "viewer/wms/service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "common/encoding.h"
#include "common/texttools.h"
#include "viewer/search/placesearch.h"
#include "viewer/wms/capabilities.h"
#include "viewer/wms/catalogue.h"
#include "viewer/wms/featureinfo.h"
#include "viewer/wms/legend.h"
#include "viewer/wms/mapdrawing.h"
#include "viewer/wms/parameters.h"
#include "viewer/wms/projection.h"
#include "viewer/wms/tiles.h"
#include "viewer/wms/webassets.h"
#include "viewer/wms/xmltext.h"

namespace atacor::wms {

namespace {

constexpr const char* kXml = "text/xml; charset=UTF-8";

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

uint64_t Fnv(std::string_view text) {
  uint64_t hash = 1469598103934665603ULL;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return hash;
}

HttpResponse Plain(int status, std::string text) {
  HttpResponse response;
  response.status = status;
  response.contentType = "text/plain; charset=UTF-8";
  response.body = std::move(text) + "\n";
  return response;
}

// A Host header as it may appear in a URL: a name or address and a port, nothing else.
bool PlainHost(const std::string& host) {
  if (host.empty() || host.size() > 255) return false;
  for (const char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// Holds one of the few places for large pictures while it lives.
class LargeGuard {
 public:
  LargeGuard(const std::function<void()>& leave) : leave_(leave) {}
  ~LargeGuard() {
    if (leave_) leave_();
  }
  LargeGuard(const LargeGuard&) = delete;
  LargeGuard& operator=(const LargeGuard&) = delete;

 private:
  std::function<void()> leave_;
};

std::string CanonicalMap(const GetMapRequest& r) {
  std::string text = "map|";
  for (const LayerChoice& l : r.layers) text += l.name + ":" + l.style + ",";
  text += std::string("|") + CrsCode(r.view.crs) + "|" + ShortestNumber(r.view.bbox.minX) + "," +
          ShortestNumber(r.view.bbox.minY) + "," + ShortestNumber(r.view.bbox.maxX) + "," +
          ShortestNumber(r.view.bbox.maxY) + "|" + std::to_string(r.view.width) + "x" + std::to_string(r.view.height) +
          "|" + (r.transparent ? "t" : "o") + std::to_string(r.background);
  return text;
}

}  // namespace

HttpResponse ExceptionResponse(const std::vector<ServiceError>& errors, int status) {
  HttpResponse response;
  response.status = status;
  response.contentType = kXml;
  response.body = ServiceExceptionReport(errors);
  return response;
}

MapService::MapService(const ServiceData& data, PictureMaker makePicture, ServiceOptions options)
    : data_(data), makePicture_(std::move(makePicture)), options_(std::move(options)), sequence_(Hex(data.Fingerprint())) {
  while (!options_.basePath.empty() && options_.basePath.back() == '/') options_.basePath.pop_back();
  while (!options_.publicUrl.empty() && options_.publicUrl.back() == '/') options_.publicUrl.pop_back();
  if (options_.largePictures < 1) options_.largePictures = 1;
  if (options_.drawingThreads > 0) drawing_ = std::make_unique<std::counting_semaphore<>>(options_.drawingThreads);
}

std::string MapService::EntityTag(const std::string& request) const {
  return "\"" + sequence_ + "-" + Hex(Fnv(request)) + "\"";
}

HttpResponse MapService::Handle(const HttpRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") {
    HttpResponse response = Plain(405, "Solo GET y HEAD");
    response.headers.emplace_back("Allow", "GET, HEAD");
    return response;
  }
  std::string_view path = request.path;
  if (!options_.basePath.empty() && path == options_.basePath) {
    // The page's addresses are relative to the root with its slash.
    HttpResponse response = Plain(301, "Movido");
    response.headers.emplace_back("Location", options_.basePath + "/");
    return response;
  }
  if (!options_.basePath.empty()) {
    if (path.substr(0, options_.basePath.size()) != options_.basePath) return Plain(404, "No encontrado");
    path.remove_prefix(options_.basePath.size());
  }
  if (path.empty() || path == "/" || path == "/index.html") path = "/index.html";
  if (path == "/wms" || path == "/wms/" || path == "/ows") return Wms(request);
  if (path.substr(0, 7) == "/tiles/") return Tile(std::string(path.substr(7)), request);
  if (path == "/buscar") return Search(request);
  if (const WebAsset* asset = FindWebAsset(path.substr(1))) {
    HttpResponse response;
    response.contentType = asset->mime;
    response.body.assign(reinterpret_cast<const char*>(asset->bytes), asset->size);
    response.headers.emplace_back("Cache-Control", "public, max-age=3600");
    return response;
  }
  return Plain(404, "No encontrado");
}

std::string MapService::ServiceUrl(const HttpRequest& http) const {
  if (!options_.publicUrl.empty()) return options_.publicUrl + "/wms";
  const std::string host = PlainHost(http.host) ? http.host : "localhost";
  return std::string(http.https ? "https" : "http") + "://" + host + options_.basePath + "/wms";
}

HttpResponse MapService::Wms(const HttpRequest& http) const {
  ParameterProblem problem;
  const std::optional<Parameters> parameters = ParseQuery(http.query, problem);
  if (!parameters) return ExceptionResponse({{code::kInvalidParameterValue, problem.locator, problem.text}});
  ReadRequest read = ReadWmsRequest(*parameters);
  if (!read.request) return ExceptionResponse(read.errors);
  if (const auto* r = std::get_if<GetCapabilitiesRequest>(&*read.request)) return Capabilities(*r, http, read.errors);
  if (const auto* r = std::get_if<GetMapRequest>(&*read.request)) return GetMap(*r, http, std::nullopt, read.errors);
  if (const auto* r = std::get_if<GetFeatureInfoRequest>(&*read.request)) return FeatureInfo(*r, read.errors);
  return LegendGraphic(std::get<GetLegendGraphicRequest>(*read.request), read.errors);
}

HttpResponse MapService::Capabilities(const GetCapabilitiesRequest& request, const HttpRequest& http,
                                      const std::vector<ServiceError>& errors) const {
  if (!errors.empty()) return ExceptionResponse(errors);
  // The update sequence is a fingerprint: equal is current, any other is taken as older.
  if (request.updateSequence && *request.updateSequence == sequence_)
    return ExceptionResponse({{code::kCurrentUpdateSequence, "UPDATESEQUENCE",
                               "The service metadata have not changed since that update sequence"}});
  HttpResponse response;
  response.contentType = kXml;
  response.body = CapabilitiesXml(data_, ServiceUrl(http), sequence_);
  return response;
}

bool MapService::EnterLarge() const {
  std::unique_lock<std::mutex> lock(largeMutex_);
  const auto wait = std::chrono::duration<double>(std::min(options_.timeLimit, options_.largeWait));
  if (!largeFree_.wait_for(lock, wait, [this] { return largeDrawing_ < options_.largePictures; })) return false;
  ++largeDrawing_;
  return true;
}

void MapService::LeaveLarge() const {
  {
    std::lock_guard<std::mutex> lock(largeMutex_);
    --largeDrawing_;
  }
  largeFree_.notify_one();
}

HttpResponse MapService::GetMap(const GetMapRequest& request, const HttpRequest& http, std::optional<TileCell> tile,
                                std::vector<ServiceError> errors) const {
  MapPictureRequest picture;
  picture.layers = ResolveLayers(data_.Catalogue(), request.layers, errors);
  if (!errors.empty()) return ExceptionResponse(errors);
  picture.view = request.view;
  picture.transparent = request.transparent;
  picture.background = request.background;
  picture.tile = tile;
  const std::string tag = EntityTag(CanonicalMap(request));
  HttpResponse response;
  response.headers.emplace_back("ETag", tag);
  response.headers.emplace_back("Cache-Control", tile ? "public, max-age=86400" : "public, max-age=3600");
  if (!http.ifNoneMatch.empty() && http.ifNoneMatch == tag) {
    response.status = 304;
    return response;
  }
  const bool large = static_cast<int64_t>(request.view.width) * request.view.height > kLargePicturePixels;
  if (large && !EnterLarge())
    return ExceptionResponse({{"", "", "The server is drawing other large pictures; ask again in a moment"}}, 503);
  LargeGuard guard(large ? std::function<void()>([this] { LeaveLarge(); }) : std::function<void()>());
  // The time limit counts from here: waiting for a drawing thread is part of it.
  const Deadline deadline(options_.timeLimit);
  if (drawing_ && !drawing_->try_acquire_for(std::chrono::duration<double>(options_.timeLimit)))
    return ExceptionResponse({{"", "", "The server is busy; ask again in a moment"}}, 503);
  LargeGuard drawing(drawing_ ? std::function<void()>([this] { drawing_->release(); }) : std::function<void()>());
  DrawnMap drawn = DrawWmsMap(data_, picture, makePicture_, deadline);
  switch (drawn.outcome) {
    case DrawOutcome::kTooSlow:
      return ExceptionResponse({{"", "", "The picture takes longer than the limit of " + ShortestNumber(options_.timeLimit) +
                                             " s; ask for fewer pixels or less ground"}},
                               503);
    case DrawOutcome::kNoPicture:
      return ExceptionResponse({{"", "", "The picture could not be made"}}, 500);
    case DrawOutcome::kDrawn:
      break;
  }
  response.contentType = "image/png";
  response.body = std::move(drawn.png);
  return response;
}

HttpResponse MapService::FeatureInfo(const GetFeatureInfoRequest& request, std::vector<ServiceError> errors) const {
  const LayerCatalogue& catalogue = data_.Catalogue();
  ResolveLayers(catalogue, request.map.layers, errors);
  const std::vector<const LayerInfo*> layers = ResolveQueryLayers(catalogue, request, errors);
  CropChoice choice;
  CropRequest crop{Utf8ToLatin1(request.crop), Utf8ToLatin1(request.cropStart), Utf8ToLatin1(request.cropMethod)};
  if (!request.crop.empty()) {
    if (!data_.HasCrops()) {
      errors.push_back({code::kInvalidParameterValue, "CULTIVO", "The data hold no crop table"});
    } else {
      const CropRequestProblem problem = ResolveCropRequest(data_.Crops(), crop, choice);
      const char* locator = problem == CropRequestProblem::kBadStart      ? "INICIO"
                            : problem == CropRequestProblem::kUnknownMethod ? "RIEGO"
                                                                            : "CULTIVO";
      if (problem != CropRequestProblem::kNone)
        errors.push_back({code::kInvalidParameterValue, locator, Latin1ToUtf8(CropRequestMessage(problem, crop))});
    }
  }
  // The point: the centre of pixel (I, J), on the ground.
  if (!errors.empty()) return ExceptionResponse(errors);
  const MapView& view = request.map.view;
  const ViewTransform transform(view);
  double xy[2] = {transform.X(request.i + 0.5), transform.Y(view.height - (request.j + 0.5))};
  if (!CrsToUtm(view.crs, xy, 1))
    return ExceptionResponse({{code::kInvalidPoint, "I", "The point lies where the data's CRS has no coordinates"}});

  std::vector<const ServiceRegion*> regions;
  for (const LayerInfo* layer : layers) {
    // The raster's report is the whole country's, or the first region's.
    const ServiceRegion* region = layer->region >= 0 ? &data_.Regions()[static_cast<std::size_t>(layer->region)]
                                                     : data_.FindRegion("Chile");
    if (!region && !data_.Regions().empty()) region = &data_.Regions().front();
    if (region) regions.push_back(region);
  }
  const PointInfo info = ReportPoint(data_, regions, xy[0], xy[1], choice);
  HttpResponse response;
  switch (request.format) {
    case InfoFormat::kText:
      response.contentType = "text/plain; charset=UTF-8";
      response.body = InfoText(info);
      break;
    case InfoFormat::kJson:
      response.contentType = "application/json";
      response.body = InfoJson(info);
      break;
    case InfoFormat::kHtml:
      response.contentType = "text/html; charset=UTF-8";
      response.body = InfoHtml(info);
      break;
  }
  return response;
}

HttpResponse MapService::LegendGraphic(const GetLegendGraphicRequest& request, std::vector<ServiceError> errors) const {
  const LayerInfo* layer = data_.Catalogue().Find(request.layer);
  const StyleInfo* style = layer ? data_.Catalogue().FindStyle(*layer, request.style) : nullptr;
  if (!layer && !request.layer.empty())
    errors.push_back({code::kLayerNotDefined, "LAYER", "No layer is named " + request.layer});
  else if (layer && !style)
    errors.push_back({code::kStyleNotDefined, "STYLE", "The layer " + request.layer + " has no style " + request.style});
  if (!errors.empty()) return ExceptionResponse(errors);
  const LegendSize size = LegendSizeOf(data_, *layer, *style);
  std::unique_ptr<Picture> picture = makePicture_(size.width, size.height, false);
  if (!picture) return ExceptionResponse({{"", "", "The legend could not be made"}}, 500);
  DrawWmsLegend(data_, *layer, *style, picture->Surface());
  HttpResponse response;
  response.contentType = "image/png";
  response.body = picture->EncodePng();
  response.headers.emplace_back("Cache-Control", "public, max-age=86400");
  return response;
}

HttpResponse MapService::Tile(const std::string& rest, const HttpRequest& http) const {
  const std::optional<TileAddress> address = ReadTilePath(rest);
  ParameterProblem problem;
  const std::optional<Parameters> parameters = ParseQuery(http.query, problem);
  if (!address || !parameters) return Plain(404, "No existe esa tesela");
  const LayerInfo* layer = data_.Catalogue().Find(address->layer);
  const std::string style(parameters->Find("STYLE").value_or(""));
  if (!layer || !data_.Catalogue().FindStyle(*layer, style)) return Plain(404, "No existe esa capa o ese estilo");
  GetMapRequest request;
  request.layers = {{address->layer, style}};
  request.view = {CrsId::kWebMercator, TileBounds(address->z, address->x, address->y), kTileSize, kTileSize};
  request.transparent = true;
  return GetMap(request, http, TileCell{address->z, address->x, address->y}, {});
}

HttpResponse MapService::Search(const HttpRequest& http) const {
  ParameterProblem problem;
  const std::optional<Parameters> parameters = ParseQuery(http.query, problem);
  if (!parameters) return Plain(400, problem.text);
  const ServiceRegion* region = data_.FindRegion(std::string(parameters->Find("REGION").value_or("Chile")));
  if (!region) return Plain(404, "No existe esa regi\xC3\xB3n");
  std::string text = Utf8ToLatin1(std::string(parameters->Find("TEXTO").value_or("")));
  if (text.size() > kSearchTextSize - 1) text.resize(kSearchTextSize - 1);  // as the text entry cuts it
  const std::string search = NormalizeSearchText(text);
  std::string places;
  if (!search.empty()) {
    std::lock_guard<std::mutex> lock(*region->searchLock);
    PvMap& map = *region->map;
    const std::vector<PlaceCandidate> candidates = FindPlaceCandidates(map, data_.Comunas(), search);
    constexpr std::size_t kMaxPlaces = 50;
    for (std::size_t k = 0; k < candidates.size() && k < kMaxPlaces; ++k) {
      const PlaceCandidate& candidate = candidates[k];
      const char* kind = candidate.kind == PlaceKind::kToponym ? "Toponimo"
                         : candidate.kind == PlaceKind::kName  ? "Nombre"
                                                               : "Comuna";
      // The entry as the viewer's list shows it, without its blanks.
      std::string entry = candidate.entry;
      Trim(entry);
      Append(places, places.empty() ? "" : ",", "{\"nombre\":", JsonString(Latin1ToUtf8(candidate.name)),
             ",\"entrada\":", JsonString(Latin1ToUtf8(entry)), ",\"tipo\":", JsonString(kind));
      if (const std::optional<WorldRect> v = CandidateView(map, data_.Comunas(), candidate)) {
        const std::optional<CrsRect> lonLat = UtmRectToCrs(
            CrsId::kCrs84, {v->xMin + map.OriginX, v->yMin + map.OriginY, v->xMax + map.OriginX, v->yMax + map.OriginY},
            8);
        if (lonLat)
          Append(places, ",\"vista\":[", ShortestNumber(lonLat->minX), ",", ShortestNumber(lonLat->minY), ",",
                 ShortestNumber(lonLat->maxX), ",", ShortestNumber(lonLat->maxY), "]");
      }
      places += "}";
    }
  }
  HttpResponse response;
  response.contentType = "application/json";
  response.body = "{\"region\":" + JsonString(region->name) + ",\"texto\":" + JsonString(Latin1ToUtf8(search)) +
                  ",\"lugares\":[" + places + "]}\n";
  return response;
}

}  // namespace atacor::wms
