// What the map service reads once, at start-up, from the data directory (the
// working directory then): every region of the viewer's menu that opens with
// its nine coverages and their palettes, the ETp raster, the zone, comuna and
// crop tables, the layer catalogue made of them, and a fingerprint of the
// files for caching. Nothing changes afterwards, so the requests' threads
// share it:
//  - drawing a coverage reads only what loading made (PvArcLayer draws through
//    a scratch of its thread, its seams found once under a lock), so any
//    number of pictures are drawn at once, each on its own canvas;
//  - point lookups (PvArcLayer::PolygonAt), the tables and the raster read
//    only: the raster through one shared memory mapping when the file can be
//    mapped, else by opening the file for each value;
//  - the place search moves the arc layers' lookup buffer (bounds of names),
//    so it runs one at a time per region, under the region's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "viewer/crop/croptable.h"
#include "viewer/mapdata/map.h"
#include "viewer/query/pointquery.h"
#include "viewer/query/querydata.h"
#include "viewer/wms/catalogue.h"
#include "viewer/wms/labelplans.h"

namespace atacor::wms {

struct ServiceRegion {
  std::string name;       // the layer group's name
  std::string title;      // UTF-8
  std::string directory;  // as the region menu names it
  std::unique_ptr<PvMap> map = std::make_unique<PvMap>();
  std::unique_ptr<std::mutex> searchLock = std::make_unique<std::mutex>();
  // The labels of its tiles, placed once per zoom (shared by the threads).
  std::unique_ptr<TileLabelPlans> labelPlans = std::make_unique<TileLabelPlans>();
};

class ServiceData {
 public:
  // Reads the tables and the raster's header from the working directory (the
  // viewer's start-up, messages through the current Ui) and opens the
  // regions. Regions that do not open are left out.
  ServiceData();

  const std::vector<ServiceRegion>& Regions() const { return regions_; }
  std::vector<ServiceRegion>& Regions() { return regions_; }
  // The region of a layer group's name; null when there is none.
  const ServiceRegion* FindRegion(const std::string& name) const;
  const LayerCatalogue& Catalogue() const { return *catalogue_; }

  // What a point query of the region reads.
  QueryContext Context(const ServiceRegion& region) const;
  const PeTiffFile& Raster() const { return shared_.raster; }
  // The raster's value at a UTM point (band 1), through the shared mapping when there is one.
  std::optional<float> RasterValue(double X, double Y) const;
  const ComunaTable& Comunas() const { return shared_.comunas; }
  const CropTable& Crops() const { return crops_; }
  bool HasCrops() const { return !crops_.Empty(); }

  // FNV-1a over the bytes of every file read: the same data give the same
  // value on every machine (entity tags, the capabilities' update sequence).
  uint64_t Fingerprint() const { return fingerprint_; }

 private:
  void OpenRegions();
  void MakeCatalogue();
  void TakeFingerprint();

  mutable QueryData shared_;  // the tables and the raster; its own map stays closed
  std::unique_ptr<PeTiffSession> session_;  // only when the raster maps
  CropTable crops_;
  std::vector<ServiceRegion> regions_;
  std::unique_ptr<LayerCatalogue> catalogue_;
  uint64_t fingerprint_ = 0;
};

// The layer group's name of a region directory: its last component ("Chile",
// "1ERA", "5_METRO").
std::string RegionName(const std::string& directory);

// The bounds of a UTM rectangle in every offered CRS.
std::array<CrsRect, kOfferedCrs.size()> BoundsInEveryCrs(const CrsRect& utm);

}  // namespace atacor::wms
