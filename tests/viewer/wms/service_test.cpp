// The service without its transport over the query region: what each path
// and method gets, exception reports with their codes for bad requests,
// entity tags and the not-modified answer, tiles, the place search, and the
// few places for large pictures.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <future>
#include <thread>

#include "platform/qt/qt_picture.h"
#include "tests/viewer/wms/service_fixture.h"
#include "viewer/wms/projection.h"
#include "viewer/wms/service.h"

namespace atacor::wms::testing {
namespace {

class Service : public ::testing::Test {
 protected:
  HttpResponse Get(const std::string& target, const std::string& ifNoneMatch = "") const {
    HttpRequest request;
    request.method = "GET";
    const std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.query = target.substr(question + 1);
    request.host = "127.0.0.1:8080";
    request.ifNoneMatch = ifNoneMatch;
    return service.Handle(request);
  }
  static std::string Header(const HttpResponse& r, const std::string& name) {
    for (const auto& [n, v] : r.headers)
      if (n == name) return v;
    return "";
  }

  ServiceFixture fixture;
  MapService service{*fixture.data, MakeQtPicture, ServiceOptions{}};
};

const char kMap[] =
    "/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=1ERA&STYLES=&CRS=EPSG:32719"
    "&BBOX=0,8000000,100000,8060000&WIDTH=200&HEIGHT=120&FORMAT=image/png";

TEST_F(Service, PathsAndMethods) {
  const struct {
    const char* method;
    const char* target;
    int status;
    const char* type;  // start of the content type
  } cases[] = {
      {"GET", "/", 200, "text/html"},
      {"GET", "/index.html", 200, "text/html"},
      {"GET", "/static/app.js", 200, "text/javascript"},
      {"GET", "/static/leaflet/leaflet.js", 200, "text/javascript"},
      {"GET", "/static/leaflet/images/layers.png", 200, "image/png"},
      {"GET", "/static/../servicedata.cpp", 404, "text/plain"},
      {"GET", "/etc/passwd", 404, "text/plain"},
      {"GET", "/wms?SERVICE=WMS&REQUEST=GetCapabilities", 200, "text/xml"},
      {"GET", "/ows?SERVICE=WMS&REQUEST=GetCapabilities", 200, "text/xml"},
      {"GET", kMap, 200, "image/png"},
      {"HEAD", kMap, 200, "image/png"},
      {"POST", kMap, 405, "text/plain"},
      {"DELETE", "/", 405, "text/plain"},
      {"GET", "/tiles/1ERA/8/62/137.png", 200, "image/png"},
      {"GET", "/tiles/nada/8/62/137.png", 404, "text/plain"},
      {"GET", "/tiles/1ERA/8/62/137.png?style=nada", 404, "text/plain"},
      {"GET", "/tiles/1ERA/8/256/0.png", 404, "text/plain"},
      {"GET", "/buscar?region=1ERA&texto=putre", 200, "application/json"},
      {"GET", "/buscar?region=nada&texto=putre", 404, "text/plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.target);
    HttpRequest request;
    request.method = c.method;
    const std::string target = c.target;
    request.path = target.substr(0, target.find('?'));
    if (target.find('?') != std::string::npos) request.query = target.substr(target.find('?') + 1);
    const HttpResponse response = service.Handle(request);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.contentType.rfind(c.type, 0), 0u) << response.contentType;
    if (c.status == 405) {
      EXPECT_EQ(Header(response, "Allow"), "GET, HEAD");
    }
  }
}

TEST_F(Service, BadRequestsGetTheExceptionReportWithTheStandardsCodes) {
  const struct {
    std::string target;
    std::vector<std::string> codes;
  } cases[] = {
      {"/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=nada&CRS=EPSG:32719&BBOX=1,2&WIDTH=99999&HEIGHT=-1"
       "&FORMAT=image/png",
       {"MissingParameterValue", "InvalidParameterValue", "InvalidParameterValue", "InvalidParameterValue",
        "LayerNotDefined"}},
      {std::string(kMap) + "&x=%zz", {"InvalidParameterValue"}},
      {"/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=1ERA&STYLES=etp&CRS=EPSG:32719&BBOX=0,0,1,1&WIDTH=9"
       "&HEIGHT=9&FORMAT=image/png",
       {"StyleNotDefined"}},
      {"/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetFeatureInfo&LAYERS=1ERA.Hidro&QUERY_LAYERS=1ERA.Hidro"
       "&CRS=EPSG:32719&BBOX=0,8000000,100000,8060000&WIDTH=100&HEIGHT=60&I=50&J=30&INFO_FORMAT=text/plain",
       {"LayerNotQueryable"}},
      {"/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetFeatureInfo&LAYERS=1ERA&QUERY_LAYERS=1ERA&CRS=EPSG:32719"
       "&BBOX=0,8000000,100000,8060000&WIDTH=100&HEIGHT=60&I=50&J=30&INFO_FORMAT=text/plain&CULTIVO=nada",
       {"InvalidParameterValue"}},
      {"/wms?SERVICE=WMS&REQUEST=GetLegendGraphic&LAYER=etp&STYLE=zonas", {"StyleNotDefined"}},
      {"/wms?SERVICE=WMS&REQUEST=GetStyles", {"OperationNotSupported"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const HttpResponse response = Get(c.target);
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(response.contentType, "text/xml; charset=UTF-8");
    std::vector<std::string> codes;
    for (std::size_t at = response.body.find("code=\""); at != std::string::npos;
         at = response.body.find("code=\"", at + 1))
      codes.push_back(response.body.substr(at + 6, response.body.find('"', at + 6) - at - 6));
    EXPECT_EQ(codes, c.codes) << response.body;
    EXPECT_NE(response.body.find("<ServiceExceptionReport version=\"1.3.0\""), std::string::npos);
  }
}

TEST_F(Service, PicturesCarryAnEntityTagThatAnswersNotModified) {
  const HttpResponse first = Get(kMap);
  ASSERT_EQ(first.status, 200);
  const std::string tag = Header(first, "ETag");
  EXPECT_EQ(tag.front(), '"');
  EXPECT_EQ(Header(first, "Cache-Control"), "public, max-age=3600");
  const HttpResponse again = Get(kMap, tag);
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  // The same request written otherwise has the same tag; another picture has another.
  EXPECT_EQ(Header(Get(std::string(kMap) + "&TRANSPARENT=false&EXCEPTIONS=XML"), "ETag"), tag);
  EXPECT_NE(Header(Get(std::string(kMap).replace(std::string(kMap).find("WIDTH=200"), 9, "WIDTH=201")), "ETag"), tag);
  const HttpResponse tile = Get("/tiles/1ERA/8/62/137.png");
  EXPECT_EQ(Header(tile, "Cache-Control"), "public, max-age=86400");
  EXPECT_EQ(Get("/tiles/1ERA/8/62/137.png", Header(tile, "ETag")).status, 304);
}

TEST_F(Service, TheCapabilitiesNameTheUrlTheyWereAskedAtAndTheirUpdateSequence) {
  const HttpResponse response = Get("/wms?SERVICE=WMS&REQUEST=GetCapabilities");
  EXPECT_NE(response.body.find("xlink:href=\"http://127.0.0.1:8080/wms?\""), std::string::npos);
  const std::size_t at = response.body.find("updateSequence=\"") + 16;
  const std::string sequence = response.body.substr(at, response.body.find('"', at) - at);
  EXPECT_EQ(sequence.size(), 16u);
  const HttpResponse current = Get("/wms?SERVICE=WMS&REQUEST=GetCapabilities&UPDATESEQUENCE=" + sequence);
  EXPECT_NE(current.body.find("code=\"CurrentUpdateSequence\""), std::string::npos);
  EXPECT_EQ(Get("/wms?SERVICE=WMS&REQUEST=GetCapabilities&UPDATESEQUENCE=0").status, 200);
  // A Host header that is not a host is not written into the document.
  HttpRequest odd;
  odd.method = "GET";
  odd.path = "/wms";
  odd.query = "SERVICE=WMS&REQUEST=GetCapabilities";
  odd.host = "evil\"><x";
  EXPECT_EQ(service.Handle(odd).body.find("evil"), std::string::npos);
  const MapService behind(*fixture.data, MakeQtPicture, {"https://mapas.example.cl/etp/", "/etp"});
  odd.path = "/etp/wms";
  EXPECT_NE(behind.Handle(odd).body.find("xlink:href=\"https://mapas.example.cl/etp/wms?\""), std::string::npos);
  odd.path = "/wms";
  EXPECT_EQ(behind.Handle(odd).status, 404) << "outside the base path";
  odd.path = "/etp";
  const HttpResponse moved = behind.Handle(odd);
  EXPECT_EQ(moved.status, 301);
  EXPECT_EQ(Header(moved, "Location"), "/etp/");
}

TEST_F(Service, ThePlaceSearchGivesNamesKindsAndWhereToLook) {
  // Putre stands at two places: among the rivers' labels at (60 km, 30 km)
  // of the region, in GENERAL LAGOS, and as a place name at (20 km, 20 km),
  // in ARICA; each entry shows 40 km around its own place.
  const HttpResponse response = Get("/buscar?region=1ERA&texto=putre");
  const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(response.body)).object();
  EXPECT_EQ(answer["texto"].toString(), "PUTRE");
  const QJsonArray places = answer["lugares"].toArray();
  ASSERT_EQ(places.size(), 2) << response.body;
  const struct {
    const char* comuna;
    double x, y;  // map metres
  } expected[] = {{"GENERAL LAGOS", 60000, 30000}, {"ARICA", 20000, 20000}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(expected[k].comuna);
    const QJsonObject place = places[k].toObject();
    EXPECT_EQ(place["nombre"].toString(), "PUTRE");
    EXPECT_EQ(place["tipo"].toString(), "Toponimo");
    EXPECT_TRUE(place["entrada"].toString().endsWith(expected[k].comuna)) << place["entrada"].toString().toStdString();
    double centre[2] = {querytest::kOriginX + expected[k].x, querytest::kOriginY + expected[k].y};
    ASSERT_TRUE(UtmToCrs(CrsId::kCrs84, centre, 1));
    const QJsonArray view = place["vista"].toArray();
    ASSERT_EQ(view.size(), 4);
    EXPECT_NEAR((view[0].toDouble() + view[2].toDouble()) / 2, centre[0], 0.01);
    EXPECT_NEAR((view[1].toDouble() + view[3].toDouble()) / 2, centre[1], 0.01);
    EXPECT_NEAR(view[3].toDouble() - view[1].toDouble(), 40000 / 111000.0, 0.01) << "40 km north to south";
  }
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(Get("/buscar?region=1ERA&texto=").body))
                .object()["lugares"].toArray().size(),
            0);
}

TEST_F(Service, OnlyAFewLargePicturesAreDrawnAtOnce) {
  // The first large picture holds the only place until the test lets it go.
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> made = 0;
  const PictureMaker slow = [&](int w, int h, bool transparent) {
    if (made++ == 0) {
      started.set_value();
      released.wait();
    }
    return MakeQtPicture(w, h, transparent);
  };
  const MapService gated(*fixture.data, slow, {"", "", 10, 1, 0.2});
  const std::string large =
      "SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=1ERA.Hidro&STYLES=&CRS=EPSG:32719&BBOX=0,8000000,100000,8060000"
      "&WIDTH=1100&HEIGHT=1000&FORMAT=image/png";
  HttpRequest request;
  request.method = "GET";
  request.path = "/wms";
  request.query = large;
  std::future<HttpResponse> first = std::async(std::launch::async, [&] { return gated.Handle(request); });
  started.get_future().wait();
  const HttpResponse second = gated.Handle(request);
  EXPECT_EQ(second.status, 503);
  EXPECT_NE(second.body.find("ServiceException"), std::string::npos);
  HttpRequest small = request;
  small.query = std::string(kMap).substr(5);
  EXPECT_EQ(gated.Handle(small).status, 200) << "small pictures do not wait";
  release.set_value();
  EXPECT_EQ(first.get().status, 200);
  EXPECT_EQ(gated.Handle(request).status, 200) << "the place is free again";
}

}  // namespace
}  // namespace atacor::wms::testing
