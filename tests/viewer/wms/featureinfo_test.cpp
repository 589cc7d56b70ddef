// The point reports of GetFeatureInfo over the query region: the text is the
// report as atacor-cli report prints it, crop section included; the JSON holds
// the same numbers; the page shows them; points without a report say why.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/encoding.h"
#include "tests/viewer/wms/service_fixture.h"
#include "viewer/report/cropsection.h"
#include "viewer/report/reporttext.h"
#include "viewer/wms/featureinfo.h"

namespace atacor::wms::testing {
namespace {

using querytest::CellCentreX;
using querytest::CellCentreY;

QJsonObject FirstResult(const std::string& json) {
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
  EXPECT_TRUE(document.isObject()) << json;
  return document.object()["resultados"].toArray()[0].toObject();
}

TEST(FeatureInfo, TheTextIsTheReportAsTheCommandLinePrintsIt) {
  ServiceFixture service({.crops = true});
  const double X = CellCentreX(60), Y = CellCentreY(50);
  TextReport report;
  ASSERT_EQ(ReportAtPoint(service.data->Context(service.Region()), X, Y, report, service.ui), PointStatus::kOk);
  CropChoice choice;
  ASSERT_EQ(ResolveCropRequest(service.data->Crops(), {"ma\xEDz", "", ""}, choice), CropRequestProblem::kNone);

  std::string expected = Latin1ToUtf8(report.text) + "\n";
  EXPECT_EQ(InfoText(ReportPoint(*service.data, {&service.Region()}, X, Y, {})), expected);
  for (const std::string& line : CropSectionLines(MakeCropReport(choice, report.point)))
    expected += Latin1ToUtf8(line) + "\n";
  const PointInfo withCrop = ReportPoint(*service.data, {&service.Region(), &service.Region()}, X, Y, choice);
  EXPECT_EQ(withCrop.reports.size(), 1u) << "a region asked twice is reported once";
  EXPECT_EQ(InfoText(withCrop), expected);
}

TEST(FeatureInfo, TheJsonHoldsTheReportsNumbers) {
  ServiceFixture service({.crops = true});
  const double X = CellCentreX(60), Y = CellCentreY(50);
  PointValues values;
  ASSERT_EQ(EvaluatePoint(service.data->Context(service.Region()), X, Y, values), PointStatus::kOk);
  CropChoice choice;
  ASSERT_EQ(ResolveCropRequest(service.data->Crops(), {"vid de mesa", "", "goteo"}, choice), CropRequestProblem::kNone);
  const QJsonObject r = FirstResult(InfoJson(ReportPoint(*service.data, {&service.Region()}, X, Y, choice)));
  EXPECT_EQ(r["capa"].toString(), "1ERA");
  EXPECT_EQ(r["estado"].toString(), "ok");
  EXPECT_EQ(r["comuna"].toString().toStdString(), Latin1ToUtf8(values.comuna));
  EXPECT_EQ(r["zona"].toString(), "Zona III");  // a palette that does not name the zones
  ServiceFixture named({.crops = true, .zonePalette = true});
  EXPECT_EQ(FirstResult(InfoJson(ReportPoint(*named.data, {&named.Region()}, X, Y, {})))["zona"].toString(),
            "Zona III, verano leve");
  EXPECT_EQ(r["zona_numero"].toInt(), values.zone);
  EXPECT_DOUBLE_EQ(r["anual_mm"].toDouble(), values.annual);
  const QJsonArray mm = r["mensual_mm"].toArray(), m3 = r["mensual_m3ha"].toArray();
  ASSERT_EQ(mm.size(), 12);
  for (int m = 0; m < 12; ++m) {
    EXPECT_NEAR(mm[m].toDouble(), values.millimetres[m], 0.05) << m;
    EXPECT_NEAR(m3[m].toDouble(), values.cubicMetresPerHectare[m], 0.5) << m;
  }
  EXPECT_EQ(r["meses"].toArray()[0].toString(), "Enero");
  EXPECT_EQ(r["meses_mayores"].toArray()[0].toString().toStdString(), Latin1ToUtf8(kMonthNames[values.monthOrder[0]]));
  const QJsonObject crop = r["cultivo"].toObject();
  EXPECT_EQ(crop["nombre"].toString(), "vid de mesa");
  EXPECT_EQ(crop["riego"].toString(), "goteo");
  EXPECT_DOUBLE_EQ(crop["eficiencia"].toDouble(), 0.9);
  EXPECT_EQ(crop["etc_mm"].toArray().size(), 12);
  EXPECT_GT(crop["bruto_anual_m3ha"].toDouble(), crop["etc_anual_mm"].toDouble() * 10) << "gross above net at 90 %";
}

TEST(FeatureInfo, PointsWithoutAReportSayWhyInEveryForm) {
  ServiceFixture service;
  const struct {
    const char* what;
    double X, Y;
    const char* state;
    const char* words;  // UTF-8
    bool annual;
  } cases[] = {
      {"north of every zone", CellCentreX(60), CellCentreY(5), "zona_no_definida", "Zona no definida", true},
      {"off the raster", CellCentreX(60), CellCentreY(200), "sin_valor", "No hay valor", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PointInfo info = ReportPoint(*service.data, {&service.Region()}, c.X, c.Y, {});
    EXPECT_NE(InfoText(info).find(c.words), std::string::npos) << InfoText(info);
    EXPECT_NE(InfoHtml(info).find(c.words), std::string::npos);
    const QJsonObject r = FirstResult(InfoJson(info));
    EXPECT_EQ(r["estado"].toString(), c.state);
    EXPECT_EQ(r.contains("anual_mm"), c.annual);
    EXPECT_FALSE(r.contains("mensual_mm"));
  }
}

TEST(FeatureInfo, ThePageShowsTheMonthsAndTheReportEscaped) {
  ServiceFixture service;
  const PointInfo info = ReportPoint(*service.data, {&service.Region()}, CellCentreX(60), CellCentreY(50), {});
  const std::string html = InfoHtml(info);
  EXPECT_NE(html.find("<td>Enero</td>"), std::string::npos);
  EXPECT_NE(html.find("INFORME DE EVAPOTRANSPIRACI"), std::string::npos);
  EXPECT_NE(html.find("[m3/h\xC3\xA1]"), std::string::npos) << "Latin-1 texts come out as UTF-8";
  EXPECT_EQ(html.find("<pre>\n\t\tINFORME"), html.find("<pre>")) << "the report's own text in the block";
}

}  // namespace
}  // namespace atacor::wms::testing
