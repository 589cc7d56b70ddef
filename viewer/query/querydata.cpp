// Query data for programs without the main window.
#include "viewer/query/querydata.h"

namespace atacor {

QueryData::QueryData() {
  SetViewerGeoreference(raster);
  ReadZoneTable(zones);
  ReadComunaTable(comunas);
}

bool QueryData::LoadRegion(const std::string& directory) {
  if (map.IsOpen) map.Close();
  if (!map.Open(directory)) return false;
  SetContextExtent(map, displayContext);
  for (const RegionCover& cover : kRegionCovers) map.AddCover(cover.name);
  return true;
}

}  // namespace atacor
