#include "viewer/wms/capabilities.h"

#include "viewer/wms/legend.h"
#include "viewer/wms/parameters.h"
#include "viewer/wms/servicelimits.h"
#include "viewer/wms/xmltext.h"

namespace atacor::wms {

namespace {

// Writes the document with indentation by depth.
class Xml {
 public:
  void Line(int depth, const std::string& text) { out_ += std::string(2 * static_cast<std::size_t>(depth), ' ') + text + "\n"; }
  void Element(int depth, const std::string& name, const std::string& text) {
    Line(depth, "<" + name + ">" + XmlEscape(text) + "</" + name + ">");
  }
  std::string& Text() { return out_; }

 private:
  std::string out_;
};

void OnlineResource(Xml& x, int depth, const std::string& href) {
  x.Line(depth, "<OnlineResource xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:type=\"simple\" xlink:href=\"" +
                    XmlEscape(href) + "\"/>");
}

void Operation(Xml& x, const std::string& name, std::initializer_list<const char*> formats, const std::string& url) {
  x.Line(3, "<" + name + ">");
  for (const char* f : formats) x.Element(4, "Format", f);
  x.Line(4, "<DCPType><HTTP><Get>");
  OnlineResource(x, 5, url + "?");
  x.Line(4, "</Get></HTTP></DCPType>");
  x.Line(3, "</" + name + ">");
}

void Bounds(Xml& x, int depth, const std::array<CrsRect, kOfferedCrs.size()>& bounds) {
  const CrsRect& geographic = bounds[CrsIndex(CrsId::kCrs84)];
  x.Line(depth, "<EX_GeographicBoundingBox>");
  x.Element(depth + 1, "westBoundLongitude", ShortestNumber(geographic.minX));
  x.Element(depth + 1, "eastBoundLongitude", ShortestNumber(geographic.maxX));
  x.Element(depth + 1, "southBoundLatitude", ShortestNumber(geographic.minY));
  x.Element(depth + 1, "northBoundLatitude", ShortestNumber(geographic.maxY));
  x.Line(depth, "</EX_GeographicBoundingBox>");
  for (const CrsId crs : kOfferedCrs) {
    const std::array<double, 4> v = ToAxisOrder(crs, bounds[CrsIndex(crs)]);
    x.Line(depth, std::string("<BoundingBox CRS=\"") + CrsCode(crs) + "\" minx=\"" + ShortestNumber(v[0]) +
                      "\" miny=\"" + ShortestNumber(v[1]) + "\" maxx=\"" + ShortestNumber(v[2]) + "\" maxy=\"" +
                      ShortestNumber(v[3]) + "\"/>");
  }
}

void Style(Xml& x, int depth, const ServiceData& data, const LayerInfo& layer, const StyleInfo& style,
           const std::string& url) {
  const LegendSize size = LegendSizeOf(data, layer, style);
  x.Line(depth, "<Style>");
  x.Element(depth + 1, "Name", style.name);
  x.Element(depth + 1, "Title", style.title);
  x.Line(depth + 1, "<LegendURL width=\"" + std::to_string(size.width) + "\" height=\"" + std::to_string(size.height) +
                        "\">");
  x.Element(depth + 2, "Format", "image/png");
  OnlineResource(x, depth + 2,
                 url + "?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetLegendGraphic&SLD_VERSION=1.1.0&FORMAT=image/png&LAYER=" +
                     PercentEncode(layer.name) + "&STYLE=" + PercentEncode(style.name));
  x.Line(depth + 1, "</LegendURL>");
  x.Line(depth, "</Style>");
}

}  // namespace

std::string CapabilitiesXml(const ServiceData& data, const std::string& url, const std::string& updateSequence) {
  const LayerCatalogue& catalogue = data.Catalogue();
  Xml x;
  x.Line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  x.Line(0,
         "<WMS_Capabilities version=\"1.3.0\" updateSequence=\"" + XmlEscape(updateSequence) +
             "\" xmlns=\"http://www.opengis.net/wms\" xmlns:sld=\"http://www.opengis.net/sld\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xsi:schemaLocation=\"http://www.opengis.net/wms http://schemas.opengis.net/wms/1.3.0/capabilities_1_3_0.xsd "
             "http://www.opengis.net/sld http://schemas.opengis.net/sld/1.1.0/sld_capabilities.xsd\">");
  x.Line(1, "<Service>");
  x.Element(2, "Name", "WMS");
  x.Element(2, "Title", "Atacor: evapotranspiraci\xC3\xB3n potencial de Chile");
  x.Element(2, "Abstract",
            "Mapas de la evapotranspiraci\xC3\xB3n potencial (ETp) de Chile por regi\xC3\xB3n: zonas, isol\xC3\xADneas, "
            "comunas, hidrograf\xC3\xAD" "a, red vial y la ETp anual en celdas de 1 km; el informe de ETp mensual de un "
            "punto y la demanda de agua de un cultivo.");
  x.Line(2, "<KeywordList>");
  for (const char* k : {"evapotranspiraci\xC3\xB3n", "riego", "Chile", "ETp"}) x.Element(3, "Keyword", k);
  x.Line(2, "</KeywordList>");
  OnlineResource(x, 2, url);
  x.Element(2, "Fees", "none");
  x.Element(2, "AccessConstraints", "none");
  x.Element(2, "LayerLimit", std::to_string(kLayerLimit));
  x.Element(2, "MaxWidth", std::to_string(kMaxWidth));
  x.Element(2, "MaxHeight", std::to_string(kMaxHeight));
  x.Line(1, "</Service>");

  x.Line(1, "<Capability>");
  x.Line(2, "<Request>");
  Operation(x, "GetCapabilities", {"text/xml"}, url);
  Operation(x, "GetMap", {"image/png"}, url);
  Operation(x, "GetFeatureInfo", {"text/plain", "application/json", "text/html"}, url);
  // The styled-layer extension's operation, where the schema puts extended operations.
  Operation(x, "sld:GetLegendGraphic", {"image/png"}, url);
  x.Line(2, "</Request>");
  x.Line(2, "<Exception>");
  x.Element(3, "Format", "XML");
  x.Line(2, "</Exception>");

  x.Line(2, "<Layer>");
  x.Element(3, "Title", "Atacor: evapotranspiraci\xC3\xB3n potencial de Chile");
  for (const CrsId crs : kOfferedCrs) x.Element(3, "CRS", CrsCode(crs));
  std::array<CrsRect, kOfferedCrs.size()> all{};
  for (std::size_t k = 0; k < kOfferedCrs.size(); ++k) all[k] = catalogue.AllBounds(kOfferedCrs[k]);
  Bounds(x, 3, all);
  const std::vector<LayerInfo>& layers = catalogue.Layers();
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const LayerInfo& layer = layers[k];
    const char* queryable = layer.queryable ? "1" : "0";
    if (layer.kind == LayerKind::kCover) continue;  // written inside their region
    x.Line(3, std::string("<Layer queryable=\"") + queryable + "\" opaque=\"0\">");
    x.Element(4, "Name", layer.name);
    x.Element(4, "Title", layer.title);
    if (layer.kind == LayerKind::kRaster) {
      x.Element(4, "Abstract", "Evapotranspiraci\xC3\xB3n potencial anual en mm, celdas de 1000 m.");
      Bounds(x, 4, catalogue.Raster().bounds);
      Style(x, 4, data, layer, kRasterStyle, url);
      x.Line(3, "</Layer>");
      continue;
    }
    Bounds(x, 4, catalogue.Regions()[static_cast<std::size_t>(layer.region)].bounds);
    for (const StyleInfo* style : catalogue.StylesOf(layer)) Style(x, 4, data, layer, *style, url);
    for (std::size_t c = k + 1; c < layers.size() && layers[c].kind == LayerKind::kCover; ++c) {
      const LayerInfo& cover = layers[c];
      x.Line(4, std::string("<Layer queryable=\"") + (cover.queryable ? "1" : "0") + "\" opaque=\"0\">");
      x.Element(5, "Name", cover.name);
      x.Element(5, "Title", cover.title);
      x.Line(4, "</Layer>");
    }
    x.Line(3, "</Layer>");
  }
  x.Line(2, "</Layer>");
  x.Line(1, "</Capability>");
  x.Line(0, "</WMS_Capabilities>");
  return std::move(x.Text());
}

}  // namespace atacor::wms
