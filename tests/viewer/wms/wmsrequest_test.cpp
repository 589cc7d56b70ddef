// Reading the operations of WMS 1.3.0: what a well-formed request gives, and
// for each mistake the standard's exception code and the parameter named.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "viewer/wms/wmsrequest.h"

namespace atacor::wms {
namespace {

ReadRequest Read(const std::string& query) {
  ParameterProblem problem;
  const std::optional<Parameters> p = ParseQuery(query, problem);
  EXPECT_TRUE(p) << problem.text;
  return p ? ReadWmsRequest(*p) : ReadRequest{};
}

// The query with the parameter's value replaced (or the parameter added);
// value null takes it out.
std::string With(const std::string& query, const std::string& name, const char* value) {
  std::string out;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    if (pair.compare(0, name.size() + 1, name + "=") != 0) out += (out.empty() ? "" : "&") + pair;
    start = end + 1;
  }
  if (value) out += "&" + name + "=" + value;
  return out;
}

// The (code, locator) pairs of the problems.
std::set<std::pair<std::string, std::string>> Problems(const ReadRequest& read) {
  std::set<std::pair<std::string, std::string>> out;
  for (const ServiceError& e : read.errors) out.insert({e.code, e.locator});
  return out;
}

const std::string kMap =
    "SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=Chile,etp&STYLES=zonas,&CRS=EPSG:32719"
    "&BBOX=250000,6200000,420000,6400000&WIDTH=512&HEIGHT=384&FORMAT=image/png";

TEST(ReadWmsRequest, AGetMapGivesLayersStylesViewAndBackground) {
  const ReadRequest read = Read(With(With(kMap, "TRANSPARENT", "true"), "BGCOLOR", "0x10A0fF"));
  ASSERT_TRUE(read.errors.empty());
  const auto& map = std::get<GetMapRequest>(*read.request);
  EXPECT_EQ(map.layers, (std::vector<LayerChoice>{{"Chile", "zonas"}, {"etp", ""}}));
  EXPECT_EQ(map.view.crs, CrsId::kUtm19South);
  EXPECT_EQ(map.view.bbox, (CrsRect{250000, 6200000, 420000, 6400000}));
  EXPECT_EQ(map.view.width, 512);
  EXPECT_EQ(map.view.height, 384);
  EXPECT_TRUE(map.transparent);
  EXPECT_EQ(map.background, 0x10A0FF);
  // Defaults: opaque on white; "STYLES=" is every layer's default style.
  const ReadRequest plain = Read(
      "VERSION=1.3.0&REQUEST=GetMap&LAYERS=a,b&STYLES=&CRS=CRS:84&BBOX=-72,-34,-70,-32&WIDTH=1&HEIGHT=1&FORMAT=image/png");
  ASSERT_TRUE(plain.errors.empty());
  const auto& p = std::get<GetMapRequest>(*plain.request);
  EXPECT_FALSE(p.transparent);
  EXPECT_EQ(p.background, 0xFFFFFF);
  EXPECT_EQ(p.layers, (std::vector<LayerChoice>{{"a", ""}, {"b", ""}}));
}

TEST(ReadWmsRequest, EpsgFourThreeTwoSixTakesTheLatitudeFirst) {
  const ReadRequest read = Read(
      "VERSION=1.3.0&REQUEST=GetMap&LAYERS=a&STYLES=&CRS=EPSG:4326&BBOX=-34.4,-71.8,-32.5,-70.0&WIDTH=10&HEIGHT=10"
      "&FORMAT=image/png");
  ASSERT_TRUE(read.errors.empty());
  // x east (longitude), y north (latitude).
  EXPECT_EQ(std::get<GetMapRequest>(*read.request).view.bbox, (CrsRect{-71.8, -34.4, -70.0, -32.5}));
}

TEST(ReadWmsRequest, EachMistakeGetsItsCodeAndParameter) {
  using P = std::set<std::pair<std::string, std::string>>;
  const struct {
    const char* what;
    std::string query;
    P problems;
  } cases[] = {
      {"no operation", "SERVICE=WMS", P{{"MissingParameterValue", "REQUEST"}}},
      {"an unknown operation", "SERVICE=WMS&REQUEST=GetFeature", P{{"OperationNotSupported", "REQUEST"}}},
      {"capabilities of another service", "SERVICE=WFS&REQUEST=GetCapabilities",
       P{{"InvalidParameterValue", "SERVICE"}}},
      {"capabilities without the service", "REQUEST=GetCapabilities", P{{"MissingParameterValue", "SERVICE"}}},
      {"capabilities in another format", "SERVICE=WMS&REQUEST=GetCapabilities&FORMAT=application/json",
       P{{"InvalidFormat", "FORMAT"}}},
      {"a map of another version", With(kMap, "VERSION", "1.1.1"), P{{"InvalidParameterValue", "VERSION"}}},
      {"a map without version", With(kMap, "VERSION", nullptr), P{{"MissingParameterValue", "VERSION"}}},
      {"a map without styles", With(kMap, "STYLES", nullptr), P{{"MissingParameterValue", "STYLES"}}},
      {"a style too many", With(kMap, "STYLES", "a,b,c"), P{{"InvalidParameterValue", "STYLES"}}},
      {"an empty layer name", With(With(kMap, "LAYERS", "Chile,,etp"), "STYLES", ""), P{{"LayerNotDefined", "LAYERS"}}},
      {"more layers than the limit", With(With(kMap, "STYLES", ""), "LAYERS", "a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a,a"),
       P{{"InvalidParameterValue", "LAYERS"}}},
      {"an unknown CRS", With(kMap, "CRS", "EPSG:4258"), P{{"InvalidCRS", "CRS"}}},
      {"a BBOX of three numbers", With(kMap, "BBOX", "1,2,3"), P{{"InvalidParameterValue", "BBOX"}}},
      {"a BBOX with words", With(kMap, "BBOX", "1,2,x,4"), P{{"InvalidParameterValue", "BBOX"}}},
      {"a BBOX that is not finite", With(kMap, "BBOX", "1,2,inf,4"), P{{"InvalidParameterValue", "BBOX"}}},
      {"a BBOX of no width", With(kMap, "BBOX", "5,2,5,4"), P{{"InvalidParameterValue", "BBOX"}}},
      {"a BBOX upside down", With(kMap, "BBOX", "1,4,3,2"), P{{"InvalidParameterValue", "BBOX"}}},
      {"a width over the limit", With(kMap, "WIDTH", "4097"), P{{"InvalidParameterValue", "WIDTH"}}},
      {"a height of no pixels", With(kMap, "HEIGHT", "0"), P{{"InvalidParameterValue", "HEIGHT"}}},
      {"a width with a fraction", With(kMap, "WIDTH", "10.5"), P{{"InvalidParameterValue", "WIDTH"}}},
      {"a JPEG", With(kMap, "FORMAT", "image/jpeg"), P{{"InvalidFormat", "FORMAT"}}},
      {"transparency as a word", With(kMap, "TRANSPARENT", "yes"), P{{"InvalidParameterValue", "TRANSPARENT"}}},
      {"a colour without 0x", With(kMap, "BGCOLOR", "FFFFFF"), P{{"InvalidParameterValue", "BGCOLOR"}}},
      {"every problem of the check's bad map",
       "SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=nada&CRS=EPSG:32719&BBOX=1,2&WIDTH=99999&HEIGHT=-1"
       "&FORMAT=image/png",
       P{{"MissingParameterValue", "STYLES"}, {"InvalidParameterValue", "BBOX"}, {"InvalidParameterValue", "WIDTH"},
         {"InvalidParameterValue", "HEIGHT"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Problems(Read(c.query)), c.problems);
  }
}

const std::string kInfo =
    "SERVICE=WMS&VERSION=1.3.0&REQUEST=GetFeatureInfo&LAYERS=Chile&QUERY_LAYERS=Chile&CRS=EPSG:32719"
    "&BBOX=346316,6296340,347316,6297340&WIDTH=101&HEIGHT=101&I=50&J=50&INFO_FORMAT=text/plain";

TEST(ReadWmsRequest, AFeatureInfoNeedsNeitherStylesNorFormatAndChecksItsPoint) {
  const ReadRequest read = Read(kInfo + "&CULTIVO=Ma%C3%ADz&RIEGO=Goteo&FEATURE_COUNT=3");
  ASSERT_TRUE(read.errors.empty());
  const auto& info = std::get<GetFeatureInfoRequest>(*read.request);
  EXPECT_EQ(info.queryLayers, std::vector<std::string>{"Chile"});
  EXPECT_EQ(info.format, InfoFormat::kText);
  EXPECT_EQ(info.i, 50);
  EXPECT_EQ(info.j, 50);
  EXPECT_EQ(info.featureCount, 3);
  EXPECT_EQ(info.crop, "Ma\xC3\xADz");
  EXPECT_EQ(info.cropMethod, "Goteo");

  using P = std::set<std::pair<std::string, std::string>>;
  const struct {
    const char* what;
    const char* name;
    const char* value;
    P problems;
  } cases[] = {
      {"I at the width", "I", "101", P{{"InvalidPoint", "I"}}},
      {"J below the top", "J", "-1", P{{"InvalidPoint", "J"}}},
      {"I as a fraction", "I", "3.5", P{{"InvalidPoint", "I"}}},
      {"no J", "J", nullptr, P{{"MissingParameterValue", "J"}}},
      {"an unknown information format", "INFO_FORMAT", "application/vnd.ogc.gml", P{{"InvalidFormat", "INFO_FORMAT"}}},
      {"no query layers", "QUERY_LAYERS", "", P{{"MissingParameterValue", "QUERY_LAYERS"}}},
      {"a method without its crop", "RIEGO", "Goteo", P{{"MissingParameterValue", "CULTIVO"}}},
      {"a feature count of none", "FEATURE_COUNT", "0", P{{"InvalidParameterValue", "FEATURE_COUNT"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Problems(Read(With(kInfo, c.name, c.value))), c.problems);
  }
}

TEST(ReadWmsRequest, LegendsAndCapabilities) {
  const ReadRequest legend = Read("SERVICE=WMS&REQUEST=GetLegendGraphic&LAYER=Chile&STYLE=zonas&FORMAT=image/png");
  ASSERT_TRUE(legend.errors.empty());
  EXPECT_EQ(std::get<GetLegendGraphicRequest>(*legend.request).style, "zonas");
  EXPECT_EQ(Problems(Read("REQUEST=GetLegendGraphic")),
            (std::set<std::pair<std::string, std::string>>{{"MissingParameterValue", "LAYER"}}));
  // Any version asked for is answered (negotiation gives the only one).
  const ReadRequest capabilities = Read("service=wms&request=getcapabilities&version=1.1.1&updatesequence=7");
  ASSERT_TRUE(capabilities.errors.empty());
  EXPECT_EQ(std::get<GetCapabilitiesRequest>(*capabilities.request).updateSequence, "7");
}

TEST(RequestNumbers, WholeIntegersNumbersAndColours) {
  EXPECT_EQ(WholeInteger("4096"), 4096);
  EXPECT_EQ(WholeInteger("-3"), -3);
  for (const char* bad : {"", " 1", "1 ", "1.0", "0x10", "99999999999", "2147483647", "+"}) EXPECT_FALSE(WholeInteger(bad)) << bad;
  EXPECT_EQ(WholeNumber("-71.8"), -71.8);
  EXPECT_EQ(WholeNumber("6.2e6"), 6.2e6);
  for (const char* bad : {"", " 1", "1,5", "nan", "inf", "1e999", "1x"}) EXPECT_FALSE(WholeNumber(bad)) << bad;
  EXPECT_EQ(HexColour("0xE0e0E0"), 0xE0E0E0);
  for (const char* bad : {"0xE0E0E", "#E0E0E0", "0xE0E0EG", "E0E0E0", "0xE0E0E0F"}) EXPECT_FALSE(HexColour(bad)) << bad;
  EXPECT_EQ(SplitList(""), std::vector<std::string>{""});
  EXPECT_EQ(SplitList("a,,b"), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace atacor::wms
