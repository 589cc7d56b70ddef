// The crop section of a report: its layout, its figures against the crop
// water they come from, the totals, the reminder about rain, and numbers
// with a decimal point under a decimal-comma locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/decimal_comma_locale.h"
#include "viewer/report/cropsection.h"

namespace atacor {
namespace {

struct Choice {
  Crop crop;
  IrrigationMethod method;
  CropChoice choice;
};

// A crop of Kc 1.0 from 1 January for 90 days (to 31 March), 0.2 after,
// watered at 75 %.
Choice Constant() {
  Choice c;
  c.crop.name = "ma\xEDz";
  c.crop.kcIni = c.crop.kcMid = c.crop.kcEnd = 1.0;
  c.crop.stageDays = {90, 0, 0, 0};
  c.crop.kcOutside = 0.2;
  c.method.name = "aspersi\xF3n";
  c.method.efficiency = 0.75;
  c.choice.crop = &c.crop;
  c.choice.start = {1, 1};
  c.choice.method = &c.method;
  return c;
}

ReportPoint Point() {
  ReportPoint point;
  const double mm[12] = {200, 150, 130, 90, 60, 45, 45, 55, 80, 120, 155, 186};
  for (int m = 0; m < 12; ++m) point.millimetres[m] = mm[m];
  return point;
}

TEST(CropSection, MonthsShowEtpKcEtcAndGrossWithTheYearsTotals) {
  Choice c = Constant();
  const CropReport report = MakeCropReport(c.choice, Point());
  EXPECT_EQ(report.crop, "ma\xEDz");
  EXPECT_EQ(report.seasonDays, 90);
  EXPECT_DOUBLE_EQ(report.water.etcMm[0], 200.0);
  EXPECT_DOUBLE_EQ(report.water.etcMm[11], 0.2 * 186);
  const std::vector<std::string> lines = CropSectionLines(report);
  const std::vector<std::string> expected = {
      "",
      "    Demanda de agua del cultivo: ma\xEDz",
      "    Temporada desde el 01/01, 90 d\xED" "as",
      "    Riego por aspersi\xF3n, eficiencia 0.75",
      "",
      "Mes          ETp [mm]    Kc  ETc [mm]  ETc [m3/h\xE1]  Bruto [m3/h\xE1]",
      "Enero           200.0  1.00     200.0         2000           2667",
      "Febrero         150.0  1.00     150.0         1500           2000",
      "Marzo           130.0  1.00     130.0         1300           1733",
      "Abril            90.0  0.20      18.0          180            240",
      "Mayo             60.0  0.20      12.0          120            160",
      "Junio            45.0  0.20       9.0           90            120",
      "Julio            45.0  0.20       9.0           90            120",
      "Agosto           55.0  0.20      11.0          110            147",
      "Septiembre       80.0  0.20      16.0          160            213",
      "Octubre         120.0  0.20      24.0          240            320",
      "Noviembre       155.0  0.20      31.0          310            413",
      "Diciembre       186.0  0.20      37.2          372            496",
      "Total          1316.0           647.2         6472           8629",
      "",
      "    Bruto: lo que el riego debe aplicar, ETc / eficiencia; 1 mm son 10 m3/h\xE1.",
      kCropDemandNote[0],
      kCropDemandNote[1],
  };
  EXPECT_EQ(lines, expected);
  EXPECT_NE(std::string(kCropDemandNote[0]).find("no su necesidad neta de riego"), std::string::npos);
}

TEST(CropSection, NumbersKeepTheirPointUnderADecimalCommaLocale) {
  Choice c = Constant();
  const std::vector<std::string> plain = CropSectionLines(MakeCropReport(c.choice, Point()));
  fixtures::DecimalCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "es_CL.UTF-8 is not installed";
  EXPECT_EQ(CropSectionLines(MakeCropReport(c.choice, Point())), plain);
}

TEST(CropSection, AnUnresolvedChoiceGivesNoFigures) {
  const CropReport report = MakeCropReport(CropChoice{}, Point());
  EXPECT_TRUE(report.crop.empty());
  EXPECT_EQ(report.water.etcMmTotal, 0.0);
}

}  // namespace
}  // namespace atacor
