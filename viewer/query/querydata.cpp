// Query data for programs without the main window.
#include "viewer/query/querydata.h"

namespace atacor {

QueryData::QueryData() {
  SetViewerGeoreference(raster);
  ReadZoneTable(zones);
  ReadComunaTable(comunas);
}

bool QueryData::LoadRegion(const std::string& directory) { return LoadRegion(directory, kRegionCoverNames); }

bool QueryData::LoadRegion(const std::string& directory, std::span<const char* const> coverNames) {
  if (!OpenRegion(map, directory)) return false;
  for (const char* name : coverNames) map.AddCover(name);
  // The extent and origin as region loading copies them into the display context.
  displayContext.extentXMin = displayContext.gridXMin = map.MinX;
  displayContext.extentXMax = displayContext.gridXMax = map.Width;
  displayContext.extentYMin = displayContext.gridYMin = map.MinY;
  displayContext.extentYMax = displayContext.gridYMax = map.Height;
  displayContext.originX = map.OriginX;
  displayContext.originY = map.OriginY;
  return true;
}

}  // namespace atacor
