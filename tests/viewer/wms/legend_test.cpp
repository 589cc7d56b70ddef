// The legends of GetLegendGraphic: the viewer's entries for a region, a
// coverage's own entry, the zones of the palette in the zones' style and the
// raster's classes, each at the size the capabilities announce.
#include <gtest/gtest.h>

#include "tests/viewer/wms/service_fixture.h"
#include "viewer/wms/etplayer.h"
#include "viewer/wms/legend.h"

namespace atacor::wms::testing {
namespace {

TEST(Legend, EachLayerAndStyleHasItsEntriesAtTheSizeAnnounced) {
  ServiceFixture service({.zonePalette = true});
  const LayerCatalogue& catalogue = service.data->Catalogue();
  std::vector<std::string> viewer;  // the viewer's legend: the coverages that have an entry
  for (const RegionCover& cover : kRegionCovers)
    if (cover.legendLabel) viewer.push_back(cover.legendLabel);
  std::vector<std::string> viewerAndZones = viewer;
  // The zones keyed as in the viewer's legend: numeral and name.
  for (const char* zone : {"III  verano leve", "VII  verano muy marcado"}) viewerAndZones.push_back(zone);
  std::vector<std::string> classes;
  for (const EtpClass& c : kEtpClasses) classes.push_back(c.label);
  const struct {
    const char* layer;
    const char* style;
    std::vector<std::string> labels;
  } cases[] = {
      {"1ERA", "", viewer},
      {"1ERA", "comunas", viewer},
      {"1ERA", "zonas", viewerAndZones},
      {"1ERA.Hidro", "", {"Hidrograf\xED" "a"}},
      {"1ERA.Toponimo", "", {"Top\xF3nimos"}},
      {"etp", "", classes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + " " + c.style);
    const LayerInfo& layer = *catalogue.Find(c.layer);
    const StyleInfo& style = *catalogue.FindStyle(layer, c.style);
    const LegendSize size = LegendSizeOf(*service.data, layer, style);
    EXPECT_EQ(size.height, 20 * static_cast<int>(c.labels.size()));
    RecordingCanvas canvas(size.width, size.height);
    DrawWmsLegend(*service.data, layer, style, canvas);
    std::vector<std::string> labels;
    for (const auto& call : canvas.Calls("TextOut")) {
      labels.push_back(call.text);
      EXPECT_LT(call.points[0].y, size.height);
    }
    EXPECT_EQ(labels, c.labels);
  }
  EXPECT_EQ(service.Region().map->Cover(kIsoevapo)->Arcs().Palette().entryCount, 2);
}

}  // namespace
}  // namespace atacor::wms::testing
