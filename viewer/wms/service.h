// The map service without its transport: a request (method, path, query and
// the few headers that matter) in, a response (status, type, headers, body)
// out, the same for the embedded HTTP server and for FastCGI. Paths below
// the service's root:
//   /            the web page (and /static/... its files)
//   /wms         WMS 1.3.0 (also /ows)
//   /tiles/{layer}/{z}/{x}/{y}.png   XYZ tiles, transparent; ?style=
//   /buscar?region=NAME&texto=TEXT   the place search, as JSON
// Everything else is 404, every method but GET and HEAD 405. One MapService
// serves any number of threads at once.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"
#include "viewer/wms/servicedata.h"
#include "viewer/wms/servicelimits.h"
#include "viewer/wms/wmsrequest.h"

namespace atacor::wms {

struct HttpRequest {
  std::string method;  // "GET", "HEAD", ...
  std::string path;    // as sent, without the query
  std::string query;   // after the '?', as sent
  std::string host;    // the Host header
  bool https = false;  // reached through TLS (a proxy's X-Forwarded-Proto or FastCGI's HTTPS)
  std::string ifNoneMatch;
};

struct HttpResponse {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct ServiceOptions {
  // The service's root as clients reach it ("https://mapas.example.cl/etp"),
  // for the URLs of the capabilities; empty: from the request's Host header.
  std::string publicUrl;
  // The path the root lies at ("/etp" behind a proxy that keeps it); empty: "/".
  std::string basePath;
  double timeLimit = kDefaultTimeLimit;  // seconds a request may draw
  int largePictures = 2;                  // large pictures drawn at once
  double largeWait = 2;                   // seconds a large picture waits for its turn
  // Pictures drawn at once (the processors' count, say); 0: no bound. The
  // transport may hold more requests than that, waiting on their clients.
  int drawingThreads = 0;
};

class MapService {
 public:
  MapService(const ServiceData& data, PictureMaker makePicture, ServiceOptions options);

  HttpResponse Handle(const HttpRequest& request) const;

  // The entity tag of a response made from the data and the canonical text of the request.
  std::string EntityTag(const std::string& request) const;

 private:
  HttpResponse Wms(const HttpRequest& request) const;
  // Each answers with the exception report of errors (those of reading the
  // request) and of its own checks when there are any.
  // A tile is cached longer and labelled as its whole zoom level is.
  HttpResponse GetMap(const GetMapRequest& request, const HttpRequest& http, std::optional<TileCell> tile,
                      std::vector<ServiceError> errors) const;
  HttpResponse FeatureInfo(const GetFeatureInfoRequest& request, std::vector<ServiceError> errors) const;
  HttpResponse LegendGraphic(const GetLegendGraphicRequest& request, std::vector<ServiceError> errors) const;
  HttpResponse Capabilities(const GetCapabilitiesRequest& request, const HttpRequest& http,
                            const std::vector<ServiceError>& errors) const;
  HttpResponse Tile(const std::string& rest, const HttpRequest& http) const;
  HttpResponse Search(const HttpRequest& http) const;
  std::string ServiceUrl(const HttpRequest& http) const;

  // Waits for room to draw a large picture; false when none comes in time.
  bool EnterLarge() const;
  void LeaveLarge() const;

  const ServiceData& data_;
  PictureMaker makePicture_;
  ServiceOptions options_;
  std::string sequence_;  // the data's fingerprint in hexadecimal
  std::unique_ptr<std::counting_semaphore<>> drawing_;  // null without a bound
  mutable std::mutex largeMutex_;
  mutable std::condition_variable largeFree_;
  mutable int largeDrawing_ = 0;
};

// A response with the service exception report of the errors (HTTP 400, or status).
HttpResponse ExceptionResponse(const std::vector<ServiceError>& errors, int status = 400);

}  // namespace atacor::wms
