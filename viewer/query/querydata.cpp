// Query data for programs without the main window.
#include "viewer/query/querydata.h"

namespace atacor {

QueryData::QueryData() {
  SetViewerGeoreference(raster);
  ReadZoneTable(zones);
  ReadComunaTable(comunas);
}

bool QueryData::LoadRegion(const std::string& directory) {
  std::array<const char*, kRegionCovers.size()> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kRegionCovers[i].name;
  return LoadRegion(directory, names);
}

bool QueryData::LoadRegion(const std::string& directory, std::span<const char* const> coverNames,
                           CoverLoading loading) {
  if (map.IsOpen) map.Close();
  if (!OpenRegion(map, directory)) return false;
  SetContextExtent(map, displayContext);
  if (loading == CoverLoading::kSideBySide) {
    map.AddCoversSideBySide(coverNames);
  } else {
    for (const char* name : coverNames) map.AddCover(name);
  }
  return true;
}

}  // namespace atacor
