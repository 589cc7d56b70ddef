// The point a user types ("Confirmar Valor"), shown on the map and reported.
#pragma once

#include "platform/ui.h"
#include "viewer/mapview/mapview.h"
#include "viewer/query/pointquery.h"
#include "viewer/report/reportwriter.h"

namespace atacor {

// "Confirmar Valor": asks for coordinates, zooms to 40 km around the point,
// marks it with the cross while the report is open, and reports it.
void QueryTypedPoint(MapView& view, const QueryContext& query, ReportWriter& report, Ui& ui);

}  // namespace atacor
