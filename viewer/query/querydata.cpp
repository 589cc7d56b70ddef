// Query data for programs without the main window.
#include "viewer/query/querydata.h"

namespace atacor {

QueryData::QueryData() {
  SetViewerGeoreference(raster);
  ReadZoneTable(zones);
  ReadComunaTable(comunas);
}

}  // namespace atacor
