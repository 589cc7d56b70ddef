// The report's monthly table as CSV and as the chart's fields, and the
// measuring line's geodesic length.
#include "viewer/report/reportdocument.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixtures/temp_directory.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/query/distancemeasure.h"
#include "viewer/query/geographic.h"
#include "viewer/query/pointquery.h"

namespace atacor {
namespace {

ReportPoint SamplePoint() {
  ReportPoint point;
  point.X = 346000;
  point.Y = 6298000;
  point.comuna = "Santiago";
  for (int m = 0; m < 12; ++m) {
    point.millimetres[m] = 10.25 * (m + 1) + 0.004;
    point.cubicMetresPerHectare[m] = point.millimetres[m] * 10;
  }
  point.millimetres[5] = -0.04;  // rounds to zero without a sign
  point.cubicMetresPerHectare[5] = -0.4;
  return point;
}

TEST(ReportDocument, CsvHasTheTwelveMonthsWithAPointInAnyLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  // A decimal-comma locale when the system has one; the text must not change.
  const bool comma = std::setlocale(LC_NUMERIC, "es_CL.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const std::string csv = MonthlyCsv(SamplePoint());
  std::setlocale(LC_NUMERIC, saved.c_str());
  (void)comma;
  EXPECT_EQ(csv,
            "Mes,mm,m3/ha\r\n"
            "Enero,10.3,103\r\nFebrero,20.5,205\r\nMarzo,30.8,308\r\nAbril,41.0,410\r\n"
            "Mayo,51.3,513\r\nJunio,0.0,0\r\nJulio,71.8,718\r\nAgosto,82.0,820\r\n"
            "Septiembre,92.3,923\r\nOctubre,102.5,1025\r\nNoviembre,112.8,1128\r\nDiciembre,123.0,1230\r\n");
  // An unwritable path is a failure, not a silent success, and says why.
  std::string why;
  EXPECT_FALSE(SaveMonthlyCsv("no-such-directory/x/meses.csv", SamplePoint(), nullptr, &why));
  EXPECT_EQ(why, "No existe el archivo o el directorio");
}

// The name the user chose is the file's name: no other file of a name that
// differs in letter case is replaced, and a backslash is part of the name
// (a folder "in" beside it makes no "in/forme.csv").
TEST(ReportDocument, CsvIsSavedUnderTheExactName) {
  fixtures::TempDirectory dir;
  std::ofstream(dir.File("INFORME.CSV"), std::ios::binary) << "anterior";
  std::filesystem::create_directory(dir.File("in"));
  ASSERT_TRUE(SaveMonthlyCsv(dir.File("informe.csv"), SamplePoint()));
  ASSERT_TRUE(SaveMonthlyCsv(dir.File("in\\forme.csv"), SamplePoint()));
  std::ifstream earlier(dir.File("INFORME.CSV"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "anterior");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("informe.csv")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("in\\forme.csv")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("in")));
}

TEST(ReportDocument, ChartHoldsTheMonthlyMillimetres) {
  ChartFields chart;
  chart.seriesCount = 7;
  chart.values[3][50] = 9;
  FillMonthlyChart(SamplePoint(), chart);
  EXPECT_TRUE(chart.hasData);
  EXPECT_EQ(chart.seriesCount, 1);
  EXPECT_EQ(chart.pointCount, 12);
  EXPECT_EQ(chart.values[3][50], 0) << "what the chart held before is gone";
  for (int m = 0; m < 12; ++m) EXPECT_FLOAT_EQ(chart.values[0][m], static_cast<float>(SamplePoint().millimetres[m]));
  EXPECT_EQ(chart.xLabels[0], "Ene");
  EXPECT_EQ(chart.xLabels[11], "Dic");
  EXPECT_EQ(chart.seriesNames[0], "Santiago");
}

// A crop of Kc 0.5 all year round, watered at 50 %: ETc is half the ETp,
// the gross volume the ETp's own m3/ha.
CropReport HalfCrop() {
  CropReport crop;
  crop.crop = "ma\xEDz";
  for (size_t m = 0; m < 12; ++m) {
    crop.water.kc[m] = 0.5;
    crop.water.etcMm[m] = 0.5 * SamplePoint().millimetres[m];
    crop.water.etcM3ha[m] = 10 * crop.water.etcMm[m];
    crop.water.grossM3ha[m] = 2 * crop.water.etcM3ha[m];
  }
  return crop;
}

TEST(ReportDocument, WithACropTheCsvGoesOnWithKcEtcAndGross) {
  const CropReport crop = HalfCrop();
  const std::string csv = MonthlyCsv(SamplePoint(), &crop);
  EXPECT_EQ(csv.substr(0, csv.find("Marzo")),
            "Mes,mm,m3/ha,kc,etc_mm,etc_m3ha,bruto_m3ha\r\n"
            "Enero,10.3,103,0.50,5.1,51,103\r\nFebrero,20.5,205,0.50,10.3,103,205\r\n");
  EXPECT_NE(csv.find("\r\nJunio,0.0,0,0.50,0.0,0,0\r\n"), std::string::npos) << csv;  // no "-0"
  int lines = 0;
  for (char c : csv) lines += c == '\n';
  EXPECT_EQ(lines, 13);
  // Without a crop, the three columns as before.
  EXPECT_EQ(MonthlyCsv(SamplePoint(), nullptr), MonthlyCsv(SamplePoint()));
}

TEST(ReportDocument, WithACropTheChartDrawsEtcBesideEtp) {
  const CropReport crop = HalfCrop();
  ChartFields chart;
  FillMonthlyChart(SamplePoint(), chart, &crop);
  ASSERT_EQ(chart.seriesCount, 2);
  EXPECT_EQ(chart.seriesNames[0], "Santiago");
  EXPECT_EQ(chart.seriesNames[1], "ETc ma\xEDz");
  EXPECT_NE(chart.seriesColours[1], chart.seriesColours[0]);
  for (int m = 0; m < 12; ++m) {
    EXPECT_FLOAT_EQ(chart.values[0][m], static_cast<float>(SamplePoint().millimetres[m]));
    EXPECT_FLOAT_EQ(chart.values[1][m], static_cast<float>(crop.water.etcMm[static_cast<size_t>(m)]));
  }
  ChartFields plain;
  FillMonthlyChart(SamplePoint(), plain);
  EXPECT_EQ(plain.seriesCount, 1);
  EXPECT_EQ(plain.title, "Evapotranspiraci\xF3n potencial mensual");
}

TEST(DistanceMeasure, LengthIsTheSumOfGeodesicsBetweenTheUtmPoints) {
  RenderJob job;
  job.originX = 300000;
  job.originY = 6000000;
  const double utm[][2] = {{310000, 6010000}, {390000, 6090000}, {330000, 6095000}};
  DistanceMeasure measure;
  double expected = 0;
  for (int i = 0; i < 3; ++i) {
    measure.AddPoint(utm[i][0] - job.originX, utm[i][1] - job.originY);
    if (i == 0) continue;
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    ASSERT_TRUE(UtmToLonLat(utm[i - 1][0], utm[i - 1][1], lon1, lat1));
    ASSERT_TRUE(UtmToLonLat(utm[i][0], utm[i][1], lon2, lat2));
    expected += GeodesicDistance(lon1, lat1, lon2, lat2);
  }
  EXPECT_NEAR(measure.LengthMetres(job, false), expected, 1e-6);
  // The free end counts only when asked for.
  measure.SetPointer(utm[2][0] - job.originX, utm[2][1] - job.originY - 1000);
  EXPECT_NEAR(measure.LengthMetres(job, true) - measure.LengthMetres(job, false), 1000, 2.0);
  // The geodesic is not the grid distance. On the central meridian (UTM x
  // 500 000) the grid is the ground scaled by 0.9996; 200 km west of it the
  // grid is stretched, so 100 km of grid are less ground.
  DistanceMeasure meridian, west;
  meridian.AddPoint(200000, 0);
  meridian.AddPoint(200000, 100000);
  EXPECT_NEAR(meridian.LengthMetres(job, false), 100000 / 0.9996, 1.0);
  west.AddPoint(0, 0);
  west.AddPoint(0, 100000);
  EXPECT_LT(west.LengthMetres(job, false), 100000 - 5);
  // A point that cannot be converted adds nothing rather than NaN.
  DistanceMeasure broken;
  broken.AddPoint(0, 0);
  broken.AddPoint(1e13, 0);
  EXPECT_EQ(broken.LengthMetres(job, false), 0);
  EXPECT_EQ(DistanceMeasure::StatusText(12345.6), "Distancia: 12.35 km");
}

}  // namespace
}  // namespace atacor
