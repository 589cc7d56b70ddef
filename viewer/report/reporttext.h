// The evapotranspiration report of a point: thirty lines written through a
// ReportWriter from the point's values, and the report of a clicked point.
#pragma once

#include "platform/ui.h"
#include "viewer/query/pointquery.h"
#include "viewer/report/reportwriter.h"

namespace atacor {

// Builds the report (caption, clear, thirty lines) and shows it. No raster
// value: nothing, no message. No zone: the "Zona no definida" warning. A zone
// without monthly shares: the kNoDistributionText warning, no report.
PointStatus ReportAtPoint(const QueryContext& query, double X, double Y, ReportWriter& report, Ui& ui);

// Writes the thirty report lines for values at (X, Y), without showing them.
void WriteReport(const PointValues& values, double X, double Y, ReportWriter& report);

// "La zona no tiene distribución mensual" (Latin-1).
extern const char* const kNoDistributionText;

}  // namespace atacor
