// The layers the map service offers and their styles. Each region of the
// data (the whole country first, then the regions in the viewer's menu order)
// is a layer group named after its directory ("Chile", "1ERA", ...), whose
// coverages are its layers ("Chile.Caminos", ...); the group draws the
// region's whole map picture. The annual ETp raster is the layer "etp". The
// groups' styles are the map's fills (outlines only, the zones' fill, the
// comunas' fill), which their coverages inherit as WMS layers inherit
// styles: a coverage in the zones' style is drawn over the zone fill. The
// catalogue is plain data: the service builds it from the regions it opened.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/map.h"
#include "viewer/wms/crs.h"
#include "viewer/wms/serviceerror.h"
#include "viewer/wms/wmsrequest.h"

namespace atacor::wms {

// A region as the catalogue lists it.
struct RegionSummary {
  std::string name;   // "Chile", "1ERA", "5_METRO", ...
  std::string title;  // UTF-8
  // Its bounds in each offered CRS (index: position in kOfferedCrs), x east, y north.
  std::array<CrsRect, kOfferedCrs.size()> bounds{};
  // The coverages (by index in kRegionCovers) that hold anything to draw.
  std::bitset<kRegionCovers.size()> covers;
};

struct RasterSummary {
  bool present = false;
  std::array<CrsRect, kOfferedCrs.size()> bounds{};
};

std::size_t CrsIndex(CrsId crs);

enum class LayerKind { kRegion, kCover, kRaster };

struct StyleInfo {
  const char* name;
  const char* title;  // UTF-8
  MapFill fill;       // for the region styles
};
// The region styles (inherited by their coverages), the default first, and the raster's.
extern const std::array<StyleInfo, 3> kRegionStyles;
extern const StyleInfo kRasterStyle;

struct LayerInfo {
  LayerKind kind = LayerKind::kRegion;
  int region = -1;  // index into Regions(); -1 for the raster
  int cover = -1;   // index into kRegionCovers for a coverage
  std::string name;
  std::string title;  // UTF-8
  bool queryable = false;
};

class LayerCatalogue {
 public:
  LayerCatalogue(std::vector<RegionSummary> regions, RasterSummary raster);

  // Every named layer: each region then its coverages, then the raster.
  const std::vector<LayerInfo>& Layers() const { return layers_; }
  const LayerInfo* Find(std::string_view name) const;
  // The styles a layer can be drawn in, its default first.
  std::vector<const StyleInfo*> StylesOf(const LayerInfo& layer) const;
  // The style of that name for the layer ("" is the default); null when it has none of that name.
  const StyleInfo* FindStyle(const LayerInfo& layer, std::string_view name) const;
  // The layer's bounds in a CRS (its region's, or the raster's).
  const CrsRect& Bounds(const LayerInfo& layer, CrsId crs) const;
  // The union of the bounds of everything offered.
  CrsRect AllBounds(CrsId crs) const;

  const std::vector<RegionSummary>& Regions() const { return regions_; }
  const RasterSummary& Raster() const { return raster_; }

 private:
  std::vector<RegionSummary> regions_;
  RasterSummary raster_;
  std::vector<LayerInfo> layers_;
};

// The title of a coverage layer (UTF-8).
const char* CoverTitle(int cover);

// A layer chosen with its style.
struct ResolvedLayer {
  const LayerInfo* layer = nullptr;
  const StyleInfo* style = nullptr;
};

// LAYERS and STYLES against the catalogue: LayerNotDefined for a name it does
// not offer, StyleNotDefined for a style its layer does not have.
std::vector<ResolvedLayer> ResolveLayers(const LayerCatalogue& catalogue, const std::vector<LayerChoice>& choices,
                                         std::vector<ServiceError>& errors);
// QUERY_LAYERS: each offered (LayerNotDefined), queryable (LayerNotQueryable)
// and among the map's LAYERS (InvalidParameterValue).
std::vector<const LayerInfo*> ResolveQueryLayers(const LayerCatalogue& catalogue, const GetFeatureInfoRequest& request,
                                                 std::vector<ServiceError>& errors);

}  // namespace atacor::wms
