// The report's monthly table as CSV and as the chart's fields, and the
// measuring line's geodesic length.
#include "viewer/report/reportdocument.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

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
  // An unwritable path is a failure, not a silent success.
  EXPECT_FALSE(SaveMonthlyCsv("no-such-directory/x/meses.csv", SamplePoint()));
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
