// The thirty lines of the evapotranspiration report of a point.
#include "viewer/report/reporttext.h"

namespace atacor {

const char* const kNoDistributionText = "La zona no tiene distribuci\xF3n mensual";

namespace {

const char kColumnHeader[] = "Mes            [mm]            [m3/h\xE1]";

void MonthLine(ReportWriter& report, const PointValues& values, int month) {
  report.ReportAddFormatted("%-13s %5.0f             %6.0f", kMonthNames[month], values.millimetres[month],
                            values.cubicMetresPerHectare[month]);
}

}  // namespace

void WriteReport(const PointValues& values, double X, double Y, ReportWriter& report) {
  report.ReportSetCaption("Evapotranspiraci\xF3n potencial");
  report.ReportClear();
  ReportPoint point;
  point.X = X;
  point.Y = Y;
  point.annual = values.annual;
  point.comuna = values.comuna;
  for (int m = 0; m < kMonthCount; ++m) {
    point.millimetres[m] = values.millimetres[m];
    point.cubicMetresPerHectare[m] = values.cubicMetresPerHectare[m];
  }
  report.ReportSetPoint(point);
  report.ReportAddTitle("INFORME DE EVAPOTRANSPIRACI\xD6N POTENCIAL\n");
  // The zone, which decides the monthly split, on the line that the title's
  // own blank line leaves free above the comuna.
  report.ReportAddFormatted("Zona:  %s", values.zoneText.c_str());
  report.ReportAddFormatted("Comuna:  %s", values.comuna.c_str());
  report.ReportAddFormatted("Coordenadas UTM Huso 19:  X=%.0lf  Y=%0.lf", X, Y);
  report.ReportAddFormatted("Evapotranspiraci\xF3n potencial anual:  %.0f mm", static_cast<double>(values.annual));
  report.ReportAddBlank();
  report.ReportAddLine("    Meses de mayor evapotranspiraci\xF3n potencial");
  report.ReportAddBlank();
  report.ReportAddLine(kColumnHeader);
  for (int i = 0; i < 3; ++i) MonthLine(report, values, values.monthOrder[i]);
  report.ReportAddBlank();
  report.ReportAddLine("    Distribuci\xF3n por mes de la evapotranspiraci\xF3n potencial");
  report.ReportAddBlank();
  report.ReportAddLine(kColumnHeader);
  for (int m = 0; m < kMonthCount; ++m) MonthLine(report, values, m);
}

PointStatus ReportAtPoint(const QueryContext& query, double X, double Y, ReportWriter& report, Ui& ui) {
  PointValues values;
  PointStatus status = EvaluatePoint(query, X, Y, values);
  if (status == PointStatus::kZoneUndefined) ui.ShowMessage("ADVERTENCIA", "Zona no definida");
  if (status == PointStatus::kNoMonthlyDistribution) ui.ShowMessage("ADVERTENCIA", kNoDistributionText);
  if (status != PointStatus::kOk) return status;
  WriteReport(values, X, Y, report);
  report.ReportShow();
  return status;
}

}  // namespace atacor
