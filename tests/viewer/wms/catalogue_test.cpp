// The layer catalogue: regions as groups of their coverages, the raster, the
// styles a layer may be drawn in, and the checks of LAYERS, STYLES and
// QUERY_LAYERS against it.
#include <gtest/gtest.h>

#include <set>

#include "viewer/wms/catalogue.h"

namespace atacor::wms {
namespace {

LayerCatalogue TwoRegions() {
  RegionSummary chile{"Chile", "Todo Chile", {}, {}};
  chile.covers.set(kComunas).set(kIsoevapo).set(kCaminos);
  RegionSummary north{"1ERA", "I de TARAPACA", {}, {}};
  north.covers.set(kHidro);
  RasterSummary raster;
  raster.present = true;
  return LayerCatalogue({chile, north}, raster);
}

TEST(LayerCatalogue, RegionsComeWithTheirCoveragesThenTheRaster) {
  const LayerCatalogue catalogue = TwoRegions();
  std::vector<std::string> names;
  std::set<std::string> queryable;
  for (const LayerInfo& layer : catalogue.Layers()) {
    names.push_back(layer.name);
    if (layer.queryable) queryable.insert(layer.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Chile", "Chile.Caminos", "Chile.Comunas", "Chile.Isoevapo", "1ERA",
                                             "1ERA.Hidro", "etp"}));
  EXPECT_EQ(queryable, (std::set<std::string>{"Chile", "Chile.Comunas", "Chile.Isoevapo", "1ERA", "etp"}));
  EXPECT_EQ(catalogue.Find("1ERA.Hidro")->region, 1);
  EXPECT_EQ(catalogue.Find("1ERA.Hidro")->cover, kHidro);
  EXPECT_EQ(catalogue.Find("chile"), nullptr) << "names keep their case";
}

TEST(LayerCatalogue, CoveragesInheritTheRegionsStylesAndTheRasterHasItsOwn) {
  const LayerCatalogue catalogue = TwoRegions();
  for (const char* name : {"Chile", "Chile.Caminos"}) {
    const LayerInfo& layer = *catalogue.Find(name);
    EXPECT_EQ(catalogue.FindStyle(layer, "")->name, std::string("contornos"));
    EXPECT_EQ(catalogue.FindStyle(layer, "zonas")->fill, MapFill::kZonas);
    EXPECT_EQ(catalogue.FindStyle(layer, "comunas")->fill, MapFill::kComunas);
    EXPECT_EQ(catalogue.FindStyle(layer, "etp"), nullptr);
  }
  const LayerInfo& raster = *catalogue.Find("etp");
  EXPECT_EQ(catalogue.FindStyle(raster, "")->name, std::string("etp"));
  EXPECT_EQ(catalogue.FindStyle(raster, "zonas"), nullptr);
}

TEST(LayerCatalogue, LayersStylesAndQueryLayersAreChecked) {
  const LayerCatalogue catalogue = TwoRegions();
  std::vector<ServiceError> errors;
  const std::vector<ResolvedLayer> layers =
      ResolveLayers(catalogue, {{"Chile", "zonas"}, {"nada", ""}, {"etp", "zonas"}, {"1ERA.Hidro", ""}}, errors);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].style->fill, MapFill::kZonas);
  EXPECT_EQ(layers[1].layer->name, "1ERA.Hidro");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].code, "LayerNotDefined");
  EXPECT_EQ(errors[1].code, "StyleNotDefined");

  GetFeatureInfoRequest info;
  info.map.layers = {{"Chile", ""}, {"1ERA.Hidro", ""}};
  info.queryLayers = {"Chile", "1ERA.Hidro", "etp", "nada"};
  errors.clear();
  const std::vector<const LayerInfo*> queried = ResolveQueryLayers(catalogue, info, errors);
  ASSERT_EQ(queried.size(), 1u);
  EXPECT_EQ(queried[0]->name, "Chile");
  std::vector<std::string> codes;
  for (const ServiceError& e : errors) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"LayerNotQueryable", "InvalidParameterValue", "LayerNotDefined"}));
}

}  // namespace
}  // namespace atacor::wms
