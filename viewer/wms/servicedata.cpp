#include "viewer/wms/servicedata.h"

#include <cstdio>

#include "common/encoding.h"
#include "platform/files.h"
#include "platform/fileops.h"
#include "platform/ui.h"
#include "viewer/mapview/mappictures.h"
#include "viewer/query/regions.h"
#include "viewer/wms/projection.h"

namespace atacor::wms {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

void Mix(uint64_t& hash, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
}

// The file's name and bytes into the hash; nothing for a file that cannot be read.
void MixFile(uint64_t& hash, const std::string& path) {
  FilePtr file(OpenFile(path, "rb"));
  if (!file) return;
  Mix(hash, reinterpret_cast<const unsigned char*>(path.data()), path.size() + 1);
  unsigned char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) Mix(hash, buffer, got);
}

bool HoldsSomething(PvCover& cover) {
  return cover.Arcs().Count() + cover.Annotations().Count() + cover.Points().Count() > 0;
}

}  // namespace

std::string RegionName(const std::string& directory) {
  const std::size_t slash = directory.find_last_of("\\/");
  return slash == std::string::npos ? directory : directory.substr(slash + 1);
}

std::array<CrsRect, kOfferedCrs.size()> BoundsInEveryCrs(const CrsRect& utm) {
  std::array<CrsRect, kOfferedCrs.size()> bounds{};
  for (std::size_t k = 0; k < kOfferedCrs.size(); ++k) {
    const std::optional<CrsRect> b = UtmRectToCrs(kOfferedCrs[k], utm, 64);
    if (b) bounds[k] = *b;
  }
  return bounds;
}

ServiceData::ServiceData() {
  SetViewerGeoreference(shared_.raster);
  auto session = std::make_unique<PeTiffSession>(shared_.raster);
  if (session->Mapped()) session_ = std::move(session);
  LoadCropTable(crops_, CurrentUi());
  OpenRegions();
  MakeCatalogue();
  TakeFingerprint();
}

void ServiceData::OpenRegions() {
  // The whole country first: a client showing the first layer shows all of it.
  std::vector<const RegionEntry*> order;
  order.push_back(&kRegionTable.back());
  for (std::size_t k = 0; k + 1 < kRegionTable.size(); ++k) order.push_back(&kRegionTable[k]);
  for (const RegionEntry* entry : order) {
    // Without the region's directory the viewer's menu item shows a message;
    // the service simply does not offer the region.
    if (!IsDirectory(ResolvePath(entry->directory))) continue;
    ServiceRegion region;
    region.directory = entry->directory;
    region.name = RegionName(entry->directory);
    std::string title = entry->menuCaption;
    while (!title.empty() && title.front() == ' ') title.erase(title.begin());
    region.title = Latin1ToUtf8(title);
    if (!LoadRegion(*region.map, region.directory, kRegionCoverNames)) continue;
    UseRegionPalettes(*region.map);
    regions_.push_back(std::move(region));
  }
}

void ServiceData::MakeCatalogue() {
  std::vector<RegionSummary> summaries;
  for (ServiceRegion& region : regions_) {
    PvMap& map = *region.map;
    RegionSummary summary;
    summary.name = region.name;
    summary.title = region.title;
    const WorldRect extent = map.Extent();
    summary.bounds = BoundsInEveryCrs(
        {extent.xMin + map.OriginX, extent.yMin + map.OriginY, extent.xMax + map.OriginX, extent.yMax + map.OriginY});
    for (int c = 0; c < map.CoverCount && c < static_cast<int>(kRegionCovers.size()); ++c)
      if (PvCover* cover = map.Cover(c); cover && HoldsSomething(*cover)) summary.covers.set(static_cast<std::size_t>(c));
    summaries.push_back(std::move(summary));
  }
  RasterSummary raster;
  const TiffHeader& header = shared_.raster.Header();
  raster.present = header.usable && header.imageWidth > 0 && header.imageLength > 0;
  if (raster.present) {
    const PeTiffFile& r = shared_.raster;
    const CrsRect utm{r.xOrigin - r.cellWidth / 2, r.yOrigin + r.cellHeight / 2 - header.imageLength * r.cellHeight,
                      r.xOrigin - r.cellWidth / 2 + header.imageWidth * r.cellWidth, r.yOrigin + r.cellHeight / 2};
    raster.bounds = BoundsInEveryCrs(utm);
  }
  catalogue_ = std::make_unique<LayerCatalogue>(std::move(summaries), raster);
}

void ServiceData::TakeFingerprint() {
  uint64_t hash = kFnvOffset;
  for (const char* table : {"evapo.txt", "Comunas.txt", "Zonas.clr", kCropTableFile, kRasterFileName})
    MixFile(hash, ResolvePath(table));
  for (const ServiceRegion& region : regions_) {
    std::vector<DirectoryEntry> entries;
    std::string error;
    const std::string directory = ResolvePath(region.directory);
    if (!ListDirectory(directory, entries, error)) continue;
    for (const DirectoryEntry& entry : entries)
      if (entry.kind == DirectoryEntry::Kind::File) MixFile(hash, directory + "/" + entry.name);
  }
  fingerprint_ = hash;
}

const ServiceRegion* ServiceData::FindRegion(const std::string& name) const {
  for (const ServiceRegion& region : regions_)
    if (region.name == name) return &region;
  return nullptr;
}

QueryContext ServiceData::Context(const ServiceRegion& region) const {
  return QueryContext{region.map.get(), &shared_.raster, session_.get(), &shared_.zones, &shared_.comunas};
}

std::optional<float> ServiceData::RasterValue(double X, double Y) const {
  if (session_) return session_->ValueAt(X, Y, 1);
  return shared_.raster.ValueAt(X, Y, 1);
}

}  // namespace atacor::wms
