// The crop section of a report; see cropsection.h.
#include "viewer/report/cropsection.h"

#include "common/printfnumbers.h"
#include "viewer/query/pointquery.h"

namespace atacor {

const char* const kCropDemandNote[2] = {
    "    La ETc es la evapotranspiraci\xF3n del cultivo, no su necesidad neta de riego:",
    "    la lluvia efectiva no est\xE1 descontada (los datos no traen precipitaci\xF3n)."};

namespace {

constexpr int kNameWidth = 12;

// value as printf("%*.*f", width, decimals) writes it in the C locale.
std::string Column(double value, int decimals, std::size_t width) {
  char text[kPrintfFixedRoom];
  std::string number(text, WritePrintfFixed(text, value, decimals));
  return number.size() < width ? std::string(width - number.size(), ' ') + number : number;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// One row: the label, then ETp, Kc (left blank when negative), ETc mm, ETc
// m3/ha and gross m3/ha.
std::string Row(const std::string& label, double etp, double kc, double etcMm, double etcM3ha, double gross) {
  return Padded(label, kNameWidth) + Column(etp, 1, 9) + (kc < 0 ? std::string(6, ' ') : Column(kc, 2, 6)) +
         Column(etcMm, 1, 10) + Column(etcM3ha, 0, 13) + Column(gross, 0, 15);
}

}  // namespace

CropReport MakeCropReport(const CropChoice& choice, const ReportPoint& point) {
  CropReport report;
  if (!choice.crop || !choice.method) return report;
  report.crop = choice.crop->name;
  report.method = choice.method->name;
  report.start = choice.start;
  report.seasonDays = choice.crop->SeasonDays();
  report.efficiency = choice.method->efficiency;
  for (std::size_t m = 0; m < kCalendarMonths; ++m) report.etpMm[m] = point.millimetres[m];
  report.water = ComputeCropWater(FactorsOf(choice), report.etpMm);
  return report;
}

std::vector<std::string> CropSectionLines(const CropReport& report) {
  std::vector<std::string> lines;
  lines.push_back("");
  lines.push_back("    Demanda de agua del cultivo: " + report.crop);
  lines.push_back("    Temporada desde el " + FormatDayMonth(report.start) + ", " + std::to_string(report.seasonDays) +
                  " d\xED" "as");
  lines.push_back("    Riego por " + report.method + ", eficiencia " + Column(report.efficiency, 2, 0));
  lines.push_back("");
  lines.push_back(Padded("Mes", kNameWidth) + " ETp [mm]    Kc  ETc [mm]  ETc [m3/h\xE1]  Bruto [m3/h\xE1]");
  double etpTotal = 0;
  const CropWater& w = report.water;
  for (std::size_t m = 0; m < kCalendarMonths; ++m) {
    etpTotal += report.etpMm[m];
    lines.push_back(Row(kMonthNames[m], report.etpMm[m], w.kc[m], w.etcMm[m], w.etcM3ha[m], w.grossM3ha[m]));
  }
  lines.push_back(Row("Total", etpTotal, -1, w.etcMmTotal, w.etcM3haTotal, w.grossM3haTotal));
  lines.push_back("");
  lines.push_back("    Bruto: lo que el riego debe aplicar, ETc / eficiencia; 1 mm son 10 m3/h\xE1.");
  lines.push_back(kCropDemandNote[0]);
  lines.push_back(kCropDemandNote[1]);
  return lines;
}

}  // namespace atacor
