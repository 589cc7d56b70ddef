// The service metadata over the query region, read back as XML: the
// service's limits, the operations with their URL and formats, and the layer
// tree with each layer's bounds in every CRS (latitude first for
// EPSG:4326), its styles and legend URLs.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>
#include <memory>

#include "tests/viewer/wms/service_fixture.h"
#include "viewer/wms/capabilities.h"
#include "viewer/wms/legend.h"

namespace atacor::wms::testing {
namespace {

// The document as a tree: elements with their attributes, text and children.
struct Element {
  std::string name;  // local name, "sld:" kept as a prefix for the styled-layer namespace
  std::map<std::string, std::string> attributes;
  std::string text;
  std::vector<std::unique_ptr<Element>> children;

  const Element* Child(const std::string& n) const {
    for (const auto& c : children)
      if (c->name == n) return c.get();
    return nullptr;
  }
  std::vector<const Element*> All(const std::string& n) const {
    std::vector<const Element*> out;
    for (const auto& c : children)
      if (c->name == n) out.push_back(c.get());
    return out;
  }
  std::string Text(const std::string& n) const {
    const Element* c = Child(n);
    return c ? c->text : "";
  }
};

std::unique_ptr<Element> ReadXml(const std::string& xml, std::string& error) {
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  std::unique_ptr<Element> root;
  std::vector<Element*> open;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      auto e = std::make_unique<Element>();
      const std::string ns = reader.namespaceUri().toString().toStdString();
      e->name = (ns == "http://www.opengis.net/sld" ? "sld:" : "") + reader.name().toString().toStdString();
      for (const QXmlStreamAttribute& a : reader.attributes())
        e->attributes[a.qualifiedName().toString().toStdString()] = a.value().toString().toStdString();
      Element* raw = e.get();
      if (open.empty())
        root = std::move(e);
      else
        open.back()->children.push_back(std::move(e));
      open.push_back(raw);
    } else if (reader.isEndElement()) {
      open.pop_back();
    } else if (reader.isCharacters() && !open.empty()) {
      open.back()->text += reader.text().toString().trimmed().toStdString();
    }
  }
  if (reader.hasError()) error = reader.errorString().toStdString();
  return root;
}

class Capabilities : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    xml = CapabilitiesXml(*service.data, "http://mapas.example.cl/wms", "1a2b");
    root = ReadXml(xml, error);
    ASSERT_TRUE(root) << error;
    ASSERT_TRUE(error.empty()) << error;
  }
  ServiceFixture service;
  std::string xml;
  std::unique_ptr<Element> root;
};

TEST_F(Capabilities, TheDocumentIsWmsOneThreeWithTheServicesLimits) {
  EXPECT_EQ(root->name, "WMS_Capabilities");
  EXPECT_EQ(root->attributes["version"], "1.3.0");
  EXPECT_EQ(root->attributes["updateSequence"], "1a2b");
  EXPECT_NE(xml.find("xmlns=\"http://www.opengis.net/wms\""), std::string::npos);
  const Element* s = root->Child("Service");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Text("Name"), "WMS");
  EXPECT_EQ(s->Text("LayerLimit"), "16");
  EXPECT_EQ(s->Text("MaxWidth"), "4096");
  EXPECT_EQ(s->Text("MaxHeight"), "4096");
}

TEST_F(Capabilities, EveryOperationIsAskedAtTheServicesUrlInItsFormats) {
  const Element* request = root->Child("Capability")->Child("Request");
  ASSERT_TRUE(request);
  const struct {
    const char* operation;
    std::vector<std::string> formats;
  } cases[] = {
      {"GetCapabilities", {"text/xml"}},
      {"GetMap", {"image/png"}},
      {"GetFeatureInfo", {"text/plain", "application/json", "text/html"}},
      {"sld:GetLegendGraphic", {"image/png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    const Element* op = request->Child(c.operation);
    ASSERT_TRUE(op);
    std::vector<std::string> formats;
    for (const Element* f : op->All("Format")) formats.push_back(f->text);
    EXPECT_EQ(formats, c.formats);
    const Element* get = op->Child("DCPType")->Child("HTTP")->Child("Get")->Child("OnlineResource");
    EXPECT_EQ(get->attributes.at("xlink:href"), "http://mapas.example.cl/wms?");
  }
  EXPECT_EQ(root->Child("Capability")->Child("Exception")->Text("Format"), "XML");
}

TEST_F(Capabilities, TheLayerTreeHoldsTheRegionWithItsCoveragesBoundsAndStyles) {
  const Element* top = root->Child("Capability")->Child("Layer");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->Child("Name"), nullptr) << "the root only groups";
  std::vector<std::string> crs;
  for (const Element* c : top->All("CRS")) crs.push_back(c->text);
  EXPECT_EQ(crs, (std::vector<std::string>{"EPSG:32719", "EPSG:4326", "CRS:84", "EPSG:3857"}));
  const std::vector<const Element*> layers = top->All("Layer");
  ASSERT_EQ(layers.size(), 2u);
  const Element& region = *layers[0];
  EXPECT_EQ(region.Text("Name"), "1ERA");
  EXPECT_EQ(region.Text("Title"), "I de TARAPACA");
  EXPECT_EQ(region.attributes.at("queryable"), "1");
  EXPECT_EQ(layers[1]->Text("Name"), "etp");

  std::map<std::string, const Element*> boxes;
  for (const Element* b : region.All("BoundingBox")) boxes[b->attributes.at("CRS")] = b;
  ASSERT_EQ(boxes.size(), 4u);
  // The region: UTM 0 .. 100000 east, 8000000 .. 8060000 north (about 18 °S, 73 °W).
  EXPECT_EQ(boxes["EPSG:32719"]->attributes.at("minx"), "0");
  EXPECT_EQ(boxes["EPSG:32719"]->attributes.at("maxy"), "8060000");
  const double latitude = std::stod(boxes["EPSG:4326"]->attributes.at("minx"));
  const double longitude = std::stod(boxes["EPSG:4326"]->attributes.at("miny"));
  EXPECT_NEAR(latitude, -18.1, 0.2) << "EPSG:4326 lists the latitude first";
  EXPECT_NEAR(longitude, -73.7, 0.3);
  EXPECT_EQ(boxes["CRS:84"]->attributes.at("minx"), boxes["EPSG:4326"]->attributes.at("miny"));
  const Element* geographic = region.Child("EX_GeographicBoundingBox");
  EXPECT_EQ(geographic->Text("southBoundLatitude"), boxes["EPSG:4326"]->attributes.at("minx"));

  std::vector<std::string> styles;
  for (const Element* s : region.All("Style")) {
    styles.push_back(s->Text("Name"));
    const Element* legend = s->Child("LegendURL");
    ASSERT_TRUE(legend);
    const std::string href = legend->Child("OnlineResource")->attributes.at("xlink:href");
    EXPECT_NE(href.find("REQUEST=GetLegendGraphic"), std::string::npos);
    EXPECT_NE(href.find("LAYER=1ERA&STYLE=" + styles.back()), std::string::npos) << href;
    const LayerInfo& layer = *service.data->Catalogue().Find("1ERA");
    const LegendSize size =
        LegendSizeOf(*service.data, layer, *service.data->Catalogue().FindStyle(layer, styles.back()));
    EXPECT_EQ(legend->attributes.at("height"), std::to_string(size.height));
  }
  EXPECT_EQ(styles, (std::vector<std::string>{"contornos", "zonas", "comunas"}));

  std::vector<std::string> covers;
  for (const Element* c : region.All("Layer")) covers.push_back(c->Text("Name") + (c->attributes.at("queryable") == "1" ? "?" : ""));
  EXPECT_EQ(covers, (std::vector<std::string>{"1ERA.Comunas?", "1ERA.Hidro", "1ERA.Isoevapo?", "1ERA.Toponimo"}));
}

}  // namespace
}  // namespace atacor::wms::testing
