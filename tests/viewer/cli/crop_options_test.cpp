// atacor-cli report and batch with a crop (--cultivo, --inicio, --riego) over
// the query fixture's data root with a crop table: the crop section after the
// thirty report lines, the crop's columns after a batch row's months, and an
// exit status of 2 with a message for every request that cannot be answered.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/encoding.h"
#include "formats/layer_writer.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/batch/batchstream.h"
#include "viewer/query/querydata.h"
#include "viewer/report/cropsection.h"
#include "viewer/report/reporttext.h"

namespace atacor {
namespace {

using namespace querytest;
using fixtures::Split;

const char kTable[] =
    "cultivo; vid de mesa; 0.30; 0.85; 0.45; 20; 50; 75; 60; 01/09; 0.15; goteo\n"
    "cultivo; ma\xEDz; 0.30; 1.20; 0.35; 30; 40; 50; 30; 15/10; 0; surcos\n"
    "riego; goteo; 0.90\n"
    "riego; surcos; 0.45\n";

fixtures::ProgramRun Cli(const std::string& arguments, const std::string& input = "") {
  std::string command = std::string("'") + ATACOR_CLI + "' " + arguments;
  if (!input.empty()) {
    formats::WriteBytes("input.csv", input);
    command += " < input.csv";
  }
  return fixtures::RunCommand(command, true);
}

std::string PointArguments(double X, double Y) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f %.3f", X, Y);
  return text;
}

TEST(CliCrop, ReportAddsTheCropSectionAfterTheThirtyLines) {
  QueryFixture fixture;
  ASSERT_TRUE(formats::WriteBytes(fixture.root() + "/cultivos.txt", kTable));
  RecordingUi ui;
  QueryData data;
  ASSERT_TRUE(data.LoadRegion(kRegion));
  const double X = CellCentreX(60), Y = CellCentreY(50);
  TextReport report;
  ASSERT_EQ(ReportAtPoint(data.Context(), X, Y, report, ui), PointStatus::kOk);
  CropTable table;
  ASSERT_TRUE(ParseCropTable(kTable, table).empty());
  CropChoice choice;
  ASSERT_EQ(ResolveCropRequest(table, {"vid de mesa", "15/08", "surcos"}, choice), CropRequestProblem::kNone);
  std::string expected = report.text + "\n";
  for (const std::string& line : CropSectionLines(MakeCropReport(choice, report.point))) expected += line + "\n";

  const std::string point = PointArguments(X, Y);
  for (const std::string& arguments :
       {"report --cultivo 'vid de mesa' --inicio 15/08 --riego SURCOS REGIONES/1ERA " + point,
        "report REGIONES/1ERA " + point + " --riego surcos --cultivo 'VID DE MESA' --inicio 15/8"}) {
    SCOPED_TRACE(arguments);
    fixtures::ProgramRun run = Cli(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Latin1ToUtf8(expected));
  }
  // Without a crop the thirty lines alone, as before; a crop name in UTF-8 is found.
  EXPECT_EQ(Cli("report REGIONES/1ERA " + point).out, Latin1ToUtf8(report.text) + "\n");
  fixtures::ProgramRun maize = Cli("report --cultivo ma\xC3\xADz REGIONES/1ERA " + point);
  EXPECT_EQ(maize.status, 0);
  EXPECT_EQ(Split(maize.out, '\n').size(), 30u + 23u + 1u);
}

TEST(CliCrop, ARequestThatCannotBeAnsweredExitsTwoWithAMessage) {
  QueryFixture fixture;
  ASSERT_TRUE(formats::WriteBytes(fixture.root() + "/cultivos.txt", kTable));
  const std::string point = PointArguments(CellCentreX(60), CellCentreY(50));
  struct Case {
    std::string arguments;
    const char* says;
  };
  const Case cases[] = {
      {"report --cultivo 'no existe' REGIONES/1ERA " + point, "no est\xC3\xA1 en la tabla de cultivos"},
      {"report --cultivo maiz --inicio 31/02 REGIONES/1ERA " + point, "31/02"},
      {"report --cultivo maiz --riego pivote REGIONES/1ERA " + point, "pivote"},
      {"report --inicio 01/09 REGIONES/1ERA " + point, "usage"},
      {"report REGIONES/1ERA " + point + " --cultivo", "usage"},
      {"report --cultivo maiz --cultivo papa REGIONES/1ERA " + point, "usage"},
      {"batch --cultivo 'no existe' REGIONES/1ERA", "no est\xC3\xA1 en la tabla de cultivos"},
      {"batch --riego goteo REGIONES/1ERA", "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    fixtures::ProgramRun run = Cli(c.arguments, "1,2\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  ASSERT_TRUE(formats::WriteBytes(fixture.root() + "/cultivos.txt", std::string(kTable) + "riego; pivote; 85\n"));
  fixtures::ProgramRun bad = Cli("report --cultivo maiz REGIONES/1ERA " + point);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("cultivos.txt, l\xC3\xADnea 5: eficiencia"), std::string::npos) << bad.err;
  std::remove((fixture.root() + "/cultivos.txt").c_str());
  fixtures::ProgramRun missing = Cli("batch --cultivo maiz REGIONES/1ERA", "1,2\n");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cultivos.txt"), std::string::npos);
}

TEST(CliCrop, BatchRowsGoOnWithTheCropsColumns) {
  QueryFixture fixture;
  ASSERT_TRUE(formats::WriteBytes(fixture.root() + "/cultivos.txt", kTable));
  std::string input;
  for (int column = 5; column < 100; column += 9)
    input += PointArguments(CellCentreX(column), CellCentreY(column / 2)) + "\n";
  input += "900000,8010000\n";  // outside the raster
  for (char& c : input)
    if (c == ' ') c = ',';
  const fixtures::ProgramRun plain = Cli("batch REGIONES/1ERA", input);
  const fixtures::ProgramRun crop = Cli("batch --cultivo ma\xC3\xADz REGIONES/1ERA", input);
  ASSERT_EQ(crop.status, 4) << crop.err;  // the point outside the raster has no values
  const std::vector<std::string> plainRows = Split(plain.out, '\n'), rows = Split(crop.out, '\n');
  ASSERT_EQ(rows.size(), plainRows.size());
  EXPECT_EQ(rows[0], std::string(kBatchHeader) + kBatchCropColumns);

  CropTable table;
  ASSERT_TRUE(ParseCropTable(kTable, table).empty());
  const auto kc = MonthlyKc(*table.FindCrop("maiz"), {15, 10});
  int answered = 0, empty = 0;
  for (size_t i = 1; i + 1 < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    const std::vector<std::string> fields = Split(rows[i], ',');
    ASSERT_EQ(fields.size(), 17u + 14u);
    EXPECT_EQ(rows[i].substr(0, plainRows[i].size() + 1), plainRows[i] + ",");  // the first 17 fields unchanged
    if (fields[5].empty()) {
      for (size_t f = 17; f < fields.size(); ++f) EXPECT_TRUE(fields[f].empty());
      ++empty;
      continue;
    }
    double sum = 0;
    for (size_t m = 0; m < 12; ++m) {
      const double etc = std::stod(fields[19 + m]);
      // Both the ETp and the ETc are rounded to tenths: 0.05 x Kc 1.2 and 0.05.
      EXPECT_NEAR(etc, kc[m] * std::stod(fields[5 + m]), 0.11 + 1e-9);
      sum += etc;
    }
    const double annual = std::stod(fields[17]);
    EXPECT_NEAR(annual, sum, 0.6);
    // Maize by its usual furrows; the annual ETc is rounded to tenths (0.05 x 10 / 0.45), the gross to units.
    EXPECT_NEAR(std::stod(fields[18]), annual * 10 / 0.45, 1.62);
    ++answered;
  }
  EXPECT_GT(answered, 3);
  EXPECT_GE(empty, 1);  // the point outside the raster at least
}

}  // namespace
}  // namespace atacor
