#include "viewer/wms/catalogue.h"

#include <algorithm>

namespace atacor::wms {

const std::array<StyleInfo, 3> kRegionStyles = {{
    {"contornos", "Contornos", MapFill::kNone},
    {"zonas", "Relleno por zonas de evapotranspiraci\xC3\xB3n", MapFill::kZonas},
    {"comunas", "Relleno por comunas", MapFill::kComunas},
}};
const StyleInfo kRasterStyle = {"etp", "Evapotranspiraci\xC3\xB3n potencial anual (mm)", MapFill::kNone};

namespace {

constexpr const char* kCoverTitles[kRegionCovers.size()] = {
    "Red vial",
    "Comunas",
    ("Hidrograf\xC3\xAD" "a"),
    "Salares",
    "Zonas de evapotranspiraci\xC3\xB3n",
    "Isol\xC3\xADneas de evapotranspiraci\xC3\xB3n",
    "L\xC3\xADmites",
    "Top\xC3\xB3nimos",
    "Cascos urbanos",
};

}  // namespace

const char* CoverTitle(int cover) {
  return cover >= 0 && cover < static_cast<int>(kRegionCovers.size()) ? kCoverTitles[cover] : "";
}

std::size_t CrsIndex(CrsId crs) {
  return static_cast<std::size_t>(std::find(kOfferedCrs.begin(), kOfferedCrs.end(), crs) - kOfferedCrs.begin());
}

LayerCatalogue::LayerCatalogue(std::vector<RegionSummary> regions, RasterSummary raster)
    : regions_(std::move(regions)), raster_(raster) {
  for (int r = 0; r < static_cast<int>(regions_.size()); ++r) {
    const RegionSummary& region = regions_[static_cast<std::size_t>(r)];
    layers_.push_back({LayerKind::kRegion, r, -1, region.name, region.title, true});
    for (int c = 0; c < static_cast<int>(kRegionCovers.size()); ++c) {
      if (!region.covers.test(static_cast<std::size_t>(c))) continue;
      const bool queryable = c == kComunas || c == kIsoevapo;
      layers_.push_back({LayerKind::kCover, r, c, region.name + "." + kRegionCovers[static_cast<std::size_t>(c)].name,
                         kCoverTitles[c], queryable});
    }
  }
  if (raster_.present) layers_.push_back({LayerKind::kRaster, -1, -1, "etp", kRasterStyle.title, true});
}

const LayerInfo* LayerCatalogue::Find(std::string_view name) const {
  for (const LayerInfo& layer : layers_)
    if (layer.name == name) return &layer;
  return nullptr;
}

std::vector<const StyleInfo*> LayerCatalogue::StylesOf(const LayerInfo& layer) const {
  if (layer.kind == LayerKind::kRaster) return {&kRasterStyle};
  std::vector<const StyleInfo*> styles;
  for (const StyleInfo& style : kRegionStyles) styles.push_back(&style);
  return styles;
}

const StyleInfo* LayerCatalogue::FindStyle(const LayerInfo& layer, std::string_view name) const {
  const std::vector<const StyleInfo*> styles = StylesOf(layer);
  if (name.empty()) return styles.front();
  for (const StyleInfo* style : styles)
    if (style->name == name) return style;
  return nullptr;
}

const CrsRect& LayerCatalogue::Bounds(const LayerInfo& layer, CrsId crs) const {
  if (layer.kind == LayerKind::kRaster) return raster_.bounds[CrsIndex(crs)];
  return regions_[static_cast<std::size_t>(layer.region)].bounds[CrsIndex(crs)];
}

CrsRect LayerCatalogue::AllBounds(CrsId crs) const {
  bool any = false;
  CrsRect all;
  auto add = [&](const CrsRect& r) {
    if (r.Empty()) return;
    if (!any) {
      all = r;
      any = true;
      return;
    }
    all = {std::min(all.minX, r.minX), std::min(all.minY, r.minY), std::max(all.maxX, r.maxX),
           std::max(all.maxY, r.maxY)};
  };
  for (const RegionSummary& region : regions_) add(region.bounds[CrsIndex(crs)]);
  if (raster_.present) add(raster_.bounds[CrsIndex(crs)]);
  return all;
}

std::vector<ResolvedLayer> ResolveLayers(const LayerCatalogue& catalogue, const std::vector<LayerChoice>& choices,
                                         std::vector<ServiceError>& errors) {
  std::vector<ResolvedLayer> resolved;
  for (const LayerChoice& choice : choices) {
    if (choice.name.empty()) continue;  // reading the request has said so
    const LayerInfo* layer = catalogue.Find(choice.name);
    if (!layer) {
      errors.push_back({code::kLayerNotDefined, "LAYERS", "No layer is named " + choice.name});
      continue;
    }
    const StyleInfo* style = catalogue.FindStyle(*layer, choice.style);
    if (!style) {
      errors.push_back({code::kStyleNotDefined, "STYLES", "The layer " + choice.name + " has no style " + choice.style});
      continue;
    }
    resolved.push_back({layer, style});
  }
  return resolved;
}

std::vector<const LayerInfo*> ResolveQueryLayers(const LayerCatalogue& catalogue, const GetFeatureInfoRequest& request,
                                                 std::vector<ServiceError>& errors) {
  std::vector<const LayerInfo*> layers;
  for (const std::string& name : request.queryLayers) {
    if (name.empty()) continue;  // reading the request has said so
    const LayerInfo* layer = catalogue.Find(name);
    if (!layer) {
      errors.push_back({code::kLayerNotDefined, "QUERY_LAYERS", "No layer is named " + name});
      continue;
    }
    if (!layer->queryable) {
      errors.push_back({code::kLayerNotQueryable, "QUERY_LAYERS", "The layer " + name + " cannot be queried"});
      continue;
    }
    const bool onMap = std::any_of(request.map.layers.begin(), request.map.layers.end(),
                                   [&](const LayerChoice& c) { return c.name == name; });
    if (!onMap) {
      errors.push_back({code::kInvalidParameterValue, "QUERY_LAYERS", "The layer " + name + " is not among LAYERS"});
      continue;
    }
    layers.push_back(layer);
  }
  return layers;
}

}  // namespace atacor::wms
