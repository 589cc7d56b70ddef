// The data the viewer's queries read, loaded the way the viewer loads them
// (tables and raster at start-up, the nine coverages at region load). The
// main window holds one; atacor-cli and the benchmarks use it on its own.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "viewer/mapdata/map.h"
#include "viewer/query/pointquery.h"
#include "viewer/query/tables.h"
#include "viewer/raster/tiff.h"

namespace atacor {

// The coverages a point query reads, in the loader's order.
inline constexpr std::array<const char*, 2> kPointQueryCoverNames = {kComunaCover, kZoneCover};

class QueryData {
 public:
  // Reads "evapo.txt", "Comunas.txt" and the header of "MODETP.tif" from the
  // working directory; missing tables are reported as at start-up.
  QueryData();

  // Closes the region in use, opens the region directory and adds the
  // coverages in the loader's order; false when the map cannot be opened.
  bool LoadRegion(const std::string& directory) { return atacor::LoadRegion(map, directory, kRegionCoverNames); }
  // The same with only the named coverages (for point queries, which read
  // no more than the zone and comuna coverages: kPointQueryCoverNames).
  using CoverLoading = atacor::CoverLoading;
  bool LoadRegion(const std::string& directory, std::span<const char* const> coverNames,
                  CoverLoading loading = CoverLoading::kInTurn) {
    return atacor::LoadRegion(map, directory, coverNames, loading);
  }

  QueryContext Context() { return QueryContext{&map, &raster, nullptr, &zones, &comunas}; }

  PvMap map;
  PeTiffFile raster{kRasterFileName};
  ZoneTable zones{};
  ComunaTable comunas;
};

}  // namespace atacor
