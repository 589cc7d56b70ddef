// Monthly chart and CSV of a report.
#include "viewer/report/reportdocument.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/syserror.h"
#include "platform/savefile.h"
#include "viewer/query/pointquery.h"

namespace atacor {

namespace {

const char* const kMonthAbbreviations[12] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                             "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

// Fixed-point text with '.' whatever the process locale.
std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "";
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "";
  std::string result(text, end);
  if (result == "-0" || result == "-0.0") result.erase(0, 1);
  return result;
}

}  // namespace

void FillMonthlyChart(const ReportPoint& point, ChartFields& chart, const CropReport* crop) {
  chart = ChartFields{};
  chart.hasData = true;
  chart.title = "Evapotranspiraci\xF3n potencial mensual";
  chart.yTitle = "mm";
  chart.xTitle = "Mes";
  chart.xLabelStep = 1;
  chart.yStep = 10;
  chart.seriesCount = 1;
  chart.pointCount = 12;
  for (int m = 0; m < 12; ++m) {
    chart.values[0][m] = static_cast<float>(point.millimetres[m]);
    chart.xLabels[static_cast<size_t>(m)] = kMonthAbbreviations[m];
  }
  chart.seriesNames[0] = point.comuna.empty() || point.comuna == " " ? "ETp" : point.comuna;
  chart.seriesColours[0] = 0xC00000;  // blue (0, 0, 192)
  chart.seriesPenStyles[0] = 0;
  if (!crop) return;
  chart.title = "Evapotranspiraci\xF3n mensual: ETp y ETc del cultivo";
  chart.seriesCount = 2;
  for (int m = 0; m < 12; ++m) chart.values[1][m] = static_cast<float>(crop->water.etcMm[static_cast<size_t>(m)]);
  chart.seriesNames[1] = "ETc " + crop->crop;
  chart.seriesColours[1] = 0x008000;  // green (0, 128, 0)
  chart.seriesPenStyles[1] = 0;
}

std::string MonthlyCsv(const ReportPoint& point, const CropReport* crop) {
  std::string csv = crop ? "Mes,mm,m3/ha,kc,etc_mm,etc_m3ha,bruto_m3ha\r\n" : "Mes,mm,m3/ha\r\n";
  for (int m = 0; m < 12; ++m) {
    csv += kMonthNames[m];
    csv += ',' + Fixed(point.millimetres[m], 1) + ',' + Fixed(point.cubicMetresPerHectare[m], 0);
    if (crop) {
      const size_t i = static_cast<size_t>(m);
      csv += ',' + Fixed(crop->water.kc[i], 2) + ',' + Fixed(crop->water.etcMm[i], 1) + ',' +
             Fixed(crop->water.etcM3ha[i], 0) + ',' + Fixed(crop->water.grossM3ha[i], 0);
    }
    csv += "\r\n";
  }
  return csv;
}

bool SaveMonthlyCsv(const std::string& path, const ReportPoint& point, const CropReport* crop, std::string* error) {
  std::string why;
  int code = 0;
  if (SaveFileBytes(path, MonthlyCsv(point, crop), why, {}, &code)) return true;
  if (error) *error = code ? SystemErrorText(code) : why;
  return false;
}

}  // namespace atacor
