// The point query over a fixture region: status texts, the zones' names,
// the thirty report lines, the month order's tie rules and the warnings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/batch/batchstream.h"
#include "viewer/query/pointquery.h"
#include "viewer/query/querydata.h"
#include "viewer/report/reporttext.h"

namespace atacor {
namespace {

using namespace querytest;

// Runs point queries against a small data root on disk and compares statuses, report text,
// recorded messages and batch rows with values worked out in the tests. The region is loaded from
// the fixture's files, so these must exist first; a test then passes a context from the loaded
// data to the query functions. Tests that need other monthly shares point a copy of that context
// at their own zone table.
class PointQuery : public ::testing::Test {
 protected:
  // GoogleTest calls this after the members are constructed, so the data files exist by now. A
  // fatal failure here skips the test body, so no test runs on a missing region.
  void SetUp() override {
    data = std::make_unique<QueryData>();
    ASSERT_TRUE(data->LoadRegion(kRegion));
  }
  // Returned by value: a test can redirect a pointer in its copy, as the month tests do with
  // zones, and leave data unchanged.
  QueryContext Query() { return data->Context(); }

  // Must stay above data: it is built first and destroyed last, so the data root is in place for
  // as long as data lives.
  QueryFixture fixture;
  RecordingUi ui;
  std::unique_ptr<QueryData> data;
};

// UTM point of map coordinates (metres from the map's corner).
double UtmX(double x) { return kOriginX + x; }
double UtmY(double y) { return kOriginY + y; }

TEST_F(PointQuery, StatusTexts) {
  struct Case {
    double x, y;
    const char* zone;
    const char* comuna;
  };
  const Case cases[] = {
      {10000, 10000, "Zona III", "ARICA"},
      {40000, 10000, "Zona III", "GENERAL LAGOS"},
      {60000, 10000, "Zona VII", "GENERAL LAGOS"},  // value 7.9 truncates to 7
      {92000, 10000, "Zona  ", " "},                 // zone 0; comuna code 999 is not in the table
      {97000, 10000, "Zona no definida", " "},
      {10000, 55000, "No definido", "ARICA"},       // north of every zone ring
      {-5000, 10000, "No definido", " "},           // outside the map
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoneTextAt(Query(), UtmX(c.x), UtmY(c.y)), c.zone) << c.x << "," << c.y;
    EXPECT_EQ(ComunaNameAt(Query(), UtmX(c.x), UtmY(c.y)), c.comuna) << c.x << "," << c.y;
  }
  // A coverage the region does not hold: no zone, no comuna.
  EXPECT_EQ(ZoneTextAt(Query(), UtmX(10000), UtmY(10000), "NoExiste"), "No definido");
  EXPECT_EQ(ComunaNameAt(Query(), UtmX(10000), UtmY(10000), "NoExiste"), " ");
}

std::string MonthLine(const char* name, double annual, float share) {
  char buffer[128];
  // The share is a percentage, and 1 mm over a hectare is 10 m3, hence 0.01 and 0.1. An annual
  // 1234 with 12 % gives 148.08 and 1480.8, printed as 148 and 1481.
  std::snprintf(buffer, sizeof buffer, "%-13s %5.0f             %6.0f", name, annual * share * 0.01,
                annual * share * 0.1);
  return buffer;
}

TEST_F(PointQuery, ReportHasTheThirtyLines) {
  const int column = 60, row = 50;  // a cell centre inside zone 3 and comuna 101
  const double X = CellCentreX(column), Y = CellCentreY(row);
  const double annual = CellValue(column, row);
  TextReport report;
  ASSERT_EQ(ReportAtPoint(Query(), X, Y, report, ui), PointStatus::kOk);
  EXPECT_EQ(report.showCount, 1);
  EXPECT_EQ(report.caption, "Evapotranspiraci\xF3n potencial");
  EXPECT_TRUE(ui.messages.empty());

  char coordinates[128], total[128];
  std::snprintf(coordinates, sizeof coordinates, "Coordenadas UTM Huso 19:  X=%.0f  Y=%.0f", X, Y);
  std::snprintf(total, sizeof total, "Evapotranspiraci\xF3n potencial anual:  %.0f mm", annual);
  const char* months[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                            "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  const std::string header = "Mes            [mm]            [m3/h\xE1]";
  std::vector<std::string> expected = {"",
                                       "\t\tINFORME DE EVAPOTRANSPIRACI\xD6N POTENCIAL",
                                       "",
                                       "Zona:  III",  // no palette names the zone
                                       "Comuna:  ARICA",
                                       coordinates,
                                       total,
                                       "",
                                       "    Meses de mayor evapotranspiraci\xF3n potencial",
                                       "",
                                       header,
                                       // 12 % in January and December: January stays first.
                                       MonthLine("Enero", annual, 12),
                                       MonthLine("Diciembre", annual, 12),
                                       MonthLine("Noviembre", annual, 10),
                                       "",
                                       "    Distribuci\xF3n por mes de la evapotranspiraci\xF3n potencial",
                                       "",
                                       header};
  for (int m = 0; m < 12; ++m) expected.push_back(MonthLine(months[m], annual, kZone3Shares[m]));
  std::string text;
  for (size_t i = 0; i < expected.size(); ++i) text += (i ? "\n" : "") + expected[i];
  ASSERT_EQ(expected.size(), 30u);
  EXPECT_EQ(report.text, text);

  // A second report replaces the first.
  ASSERT_EQ(ReportAtPoint(Query(), X, Y, report, ui), PointStatus::kOk);
  EXPECT_EQ(report.text, text);
}

TEST_F(PointQuery, ThePaletteNamesTheZonesOfTheStatusBarAndTheReport) {
  // The class labels of "Zonas.clr" name the zones; a palette that only
  // numbers them, has no class for the zone, is no class palette or is
  // missing leaves the numeral alone.
  const char* const kHead = "PALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\nDEFAULT_DEFINITION = Sin zona\n";
  const struct {
    std::string palette;  // empty: no file
    const char* zone3;
    const char* zone7;
  } cases[] = {
      {std::string(kHead) + "3 RGB255255179 1 0 a\xF1o parejo\n7 RGB190186218 1 0 verano leve\n", "III, a\xF1o parejo",
       "VII, verano leve"},
      {std::string(kHead) + "3 RGB200230255 1 0 Zona 3\n7 RGB255200000 1 0 ZONA VII\n", "III", "VII"},
      {std::string(kHead) + "7 RGB190186218 1 0 verano leve\n", "III", "VII, verano leve"},
      {"PALETTE_TYPE = RANGES\nAPPLICATION = VALUE\n0 5 RGB255255179 1 0 bajo\n", "III", "VII"},
      {"", "III", "VII"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("Zonas.clr");
    if (!c.palette.empty()) std::ofstream("Zonas.clr", std::ios::binary) << c.palette;
    UseZonePalette(data->map);
    EXPECT_EQ(ZoneStatusAt(Query(), UtmX(10000), UtmY(10000)), std::string("Zona ") + c.zone3) << c.palette;
    EXPECT_EQ(ZoneStatusAt(Query(), UtmX(60000), UtmY(10000)), std::string("Zona ") + c.zone7) << c.palette;
    TextReport report;
    ASSERT_EQ(ReportAtPoint(Query(), UtmX(10000), UtmY(10000), report, ui), PointStatus::kOk);
    EXPECT_NE(report.text.find(std::string("POTENCIAL\n\nZona:  ") + c.zone3 + "\nComuna:  ARICA\n"),
              std::string::npos)
        << report.text;
  }
  // Zone 0, a negative zone, no zone and no zone coverage read as ZoneTextAt.
  for (const auto& [x, y] : {std::pair{92000.0, 10000.0}, {97000, 10000}, {10000, 55000}, {-5000, 10000}})
    EXPECT_EQ(ZoneStatusAt(Query(), UtmX(x), UtmY(y)), ZoneTextAt(Query(), UtmX(x), UtmY(y))) << x << "," << y;
  QueryContext noMap = Query();
  noMap.map = nullptr;
  EXPECT_EQ(ZoneStatusAt(noMap, UtmX(10000), UtmY(10000)), "No definido");
}

TEST_F(PointQuery, ComunaOutsideTheTableAndFailures) {
  TextReport report;
  // Zone 7, comuna code 999 that the table lacks: "Comuna:" and three blanks.
  ASSERT_EQ(ReportAtPoint(Query(), UtmX(80000), UtmY(20000), report, ui), PointStatus::kOk);
  // The layout puts two blanks after the colon, and an unknown comuna's name is itself one blank.
  EXPECT_NE(report.text.find("\nComuna:   \n"), std::string::npos);

  TextReport none;
  // Three different causes lead to one status: a ring of value -1, a place north of the rings, and
  // a ring of value 0. They share one report object, checked once at the end.
  EXPECT_EQ(ReportAtPoint(Query(), UtmX(97000), UtmY(10000), none, ui), PointStatus::kZoneUndefined);
  EXPECT_EQ(ReportAtPoint(Query(), UtmX(10000), UtmY(55000), none, ui), PointStatus::kZoneUndefined);
  EXPECT_EQ(ReportAtPoint(Query(), UtmX(92000), UtmY(10000), none, ui), PointStatus::kZoneUndefined)
      << "zone 0 has no row in the zone table";
  ASSERT_EQ(ui.messages.size(), 3u);
  for (const RecordedMessage& m : ui.messages) EXPECT_EQ(m, (RecordedMessage{"ADVERTENCIA", "Zona no definida"}));
  // Outside the raster: nothing at all.
  EXPECT_EQ(ReportAtPoint(Query(), 500000, 7000000, none, ui), PointStatus::kNoRasterValue);
  // Still three: a point without a raster value adds no warning, unlike an undefined zone.
  EXPECT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(none.showCount, 0);
  EXPECT_EQ(none.text, "");
}

// A zone table without the zone's row (the file missing, or ending early)
// leaves twelve zero shares: a warning instead of a report of zeros, and a
// batch row with the annual total but no months.
TEST_F(PointQuery, ZoneWithoutMonthlySharesWarnsInsteadOfReporting) {
  const double X = CellCentreX(60), Y = CellCentreY(50);  // zone 3
  struct Case {
    const char* name;
    const char* evapo;  // nullptr: no file at all
  };
  const Case cases[] = {
      {"missing file", nullptr},
      {"only zones 1 and 2", "1 1 1 1 1 1 1 1 1 1 1 1\n2 2 2 2 2 2 2 2 2 2 2 2\n"},
  };
  for (const Case& c : cases) {
    // The fixture wrote a complete table, so it goes first. In the second pass the file is already
    // gone, and remove then just returns false.
    std::filesystem::remove(std::filesystem::path(fixture.root()) / "evapo.txt");
    if (c.evapo) {
      std::FILE* f = std::fopen((std::filesystem::path(fixture.root()) / "evapo.txt").c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fputs(c.evapo, f);
      std::fclose(f);
    }
    RecordingUi local;
    // The member data was loaded in SetUp from the complete table, so each case loads its own
    // object after the file has been replaced.
    QueryData shortTable;
    ASSERT_TRUE(shortTable.LoadRegion(kRegion));
    local.messages.clear();  // the start-up message of a missing table
    TextReport report;
    EXPECT_EQ(ReportAtPoint(shortTable.Context(), X, Y, report, local), PointStatus::kNoMonthlyDistribution)
        << c.name;
    EXPECT_EQ(report.showCount, 0) << c.name;
    ASSERT_EQ(local.messages.size(), 1u) << c.name;
    EXPECT_EQ(local.messages[0], (RecordedMessage{"ADVERTENCIA", kNoDistributionText})) << c.name;

    std::string row;
    BatchRowWriter(shortTable.Context()).Append(BatchPoint{X, Y}, row);
    const std::string annual = std::to_string(static_cast<int>(CellValue(60, 50)));
    // Each month field follows a comma, so twelve commas in a row after the annual total mean
    // twelve empty fields.
    EXPECT_NE(row.find("," + annual + ",,,,,,,,,,,,"), std::string::npos) << c.name << ": " << row;
    EXPECT_EQ(row.substr(row.size() - 12), ",,,,,,,,,,,,") << c.name << ": " << row;
  }
}

TEST_F(PointQuery, MonthOrderFollowsTheExchangeSort) {
  struct Case {
    std::vector<float> shares;
    std::vector<std::string> top;
  };
  // With swaps only on a strictly larger share, equal months can change places. In the third case
  // April's 9 swaps with January's 7, which puts January fourth; March's 7 then beats February's 5
  // for second place, and January takes third. A stable sort would put January before March.
  const Case cases[] = {
      {{8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, {"Enero", "Febrero", "Marzo"}},
      {{12, 10, 9, 7, 5, 3, 3, 4, 6, 8, 10, 12}, {"Enero", "Diciembre", "Noviembre"}},
      {{7, 5, 7, 9, 1, 1, 1, 1, 1, 1, 1, 1}, {"Abril", "Marzo", "Enero"}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {"Diciembre", "Noviembre", "Octubre"}},
  };
  for (const Case& c : cases) {
    ZoneTable zones = data->zones;
    // Row 2 belongs to zone 3, the zone at the point queried below: rows count from 0, zones from
    // 1.
    for (int m = 0; m < 12; ++m) zones[2][static_cast<size_t>(m)] = c.shares[static_cast<size_t>(m)];
    QueryContext query = Query();
    query.zones = &zones;
    PointValues values;
    ASSERT_EQ(EvaluatePoint(query, UtmX(10000), UtmY(10000), values), PointStatus::kOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kMonthNames[values.monthOrder[i]], c.top[static_cast<size_t>(i)]) << i;
  }
}

TEST_F(PointQuery, MonthLineRounding) {
  // 1234 mm and 8.3 % in September: 102 mm and 1024 m3/ha.
  PointValues values;
  values.annual = 1234;
  values.comuna = " ";
  for (int m = 0; m < 12; ++m) {
    values.monthOrder[m] = m;
    // Before rounding these are about 102.42 and 1024.22; ten times the printed 102 would give
    // 1020, so the expected text shows that the volume does not come from rounded millimetres.
    values.millimetres[m] = 1234.0 * 8.3f * 0.01;
    values.cubicMetresPerHectare[m] = 1234.0 * 8.3f * 0.1;
  }
  TextReport report;
  WriteReport(values, 1, 2, report);
  EXPECT_NE(report.text.find("\nSeptiembre      102               1024"), std::string::npos) << report.text;
  // The same through the raster, at a zone-3 cell that holds 1234.
  ZoneTable zones = data->zones;
  // Zone 3, September: both indexes count from 0.
  zones[2][8] = 8.3f;
  QueryContext query = Query();
  query.zones = &zones;
  // Gives column 84; the assertion on the next line stops the test if the cell values are ever
  // laid out differently.
  int column = 1234 - 1100 - 50;  // row 50
  ASSERT_EQ(CellValue(column, 50), 1234.0f);
  TextReport fromRaster;
  ASSERT_EQ(ReportAtPoint(query, CellCentreX(column), CellCentreY(50), fromRaster, ui), PointStatus::kOk);
  EXPECT_NE(fromRaster.text.find("\nSeptiembre      102               1024"), std::string::npos);
}

}  // namespace
}  // namespace atacor
