// Batch rows against single reports, the batch input rules, and atacor-cli's
// status, report, batch and search commands over the fixture data root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <tuple>
#include <utility>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/encoding.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/program_run.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/batch/batchstream.h"
#include "viewer/query/geographic.h"
#include "viewer/query/querydata.h"
#include "viewer/report/reporttext.h"

namespace atacor {
namespace {

using namespace querytest;

using fixtures::Split;

// A grid over the map and beyond it: every kind of answer appears.
std::vector<BatchPoint> GridPoints() {
  std::vector<BatchPoint> points;
  for (double x = -6000; x <= 106000; x += 3700)
    for (double y = -6000; y <= 66000; y += 4100) points.push_back({kOriginX + x, kOriginY + y});
  return points;
}

TEST(Batch, RowsAgreeWithTheReportPointByPoint) {
  QueryFixture fixture;
  RecordingUi ui;
  QueryData data;
  ASSERT_TRUE(data.LoadRegion(kRegion));
  PeTiffSession session(data.raster);
  QueryContext batch = data.Context();
  batch.session = &session;
  int reported = 0, undefined = 0, noValue = 0;
  BatchRowWriter writer(batch);
  for (const BatchPoint& point : GridPoints()) {
    std::string row;
    writer.Append(point, row);
    std::vector<std::string> fields = Split(row, ',');
    ASSERT_EQ(fields.size(), 17u);
    TextReport report;
    PointStatus status = ReportAtPoint(data.Context(), point.x, point.y, report, ui);
    if (status == PointStatus::kOk) {
      ++reported;
      std::vector<std::string> lines = Split(report.text, '\n');
      ASSERT_EQ(lines.size(), 30u);
      EXPECT_EQ(lines[4], "Comuna:  " + (fields[2].empty() ? std::string(" ") : Utf8ToLatin1(fields[2])));
      EXPECT_EQ(lines[6], "Evapotranspiraci\xF3n potencial anual:  " + fields[4] + " mm");
      for (int m = 0; m < 12; ++m) {
        // The report rounds the same millimetres to whole numbers.
        double mm = std::stod(fields[static_cast<size_t>(5 + m)]);
        int shown = std::stoi(lines[static_cast<size_t>(18 + m)].substr(14, 5));
        EXPECT_NEAR(mm, shown, 0.5 + 1e-9) << lines[static_cast<size_t>(18 + m)];
      }
      EXPECT_FALSE(fields[3].empty());
    } else if (status == PointStatus::kZoneUndefined) {
      ++undefined;
      EXPECT_TRUE(fields[3].empty());
      EXPECT_FALSE(fields[4].empty());
      EXPECT_TRUE(fields[5].empty());
    } else {
      ++noValue;
      EXPECT_TRUE(fields[4].empty());
    }
  }
  EXPECT_GT(reported, 0);
  EXPECT_GT(undefined, 0);
}

// Feeds the text in blocks of the given size and collects what the stream
// answers and refuses.
struct StreamRun {
  std::string out;
  std::vector<std::pair<std::uint64_t, BatchLineProblem>> problems;
  std::uint64_t rows = 0;
  // The causes of empty rows: kind, raster reason, lon/lat hint, first line, rows.
  std::vector<std::tuple<int, int, bool, std::uint64_t, std::uint64_t>> gaps;
  bool lacked = false;
};

StreamRun RunStream(const QueryContext& query, const std::string& text, size_t blockSize,
                    LonLatToUtmFunction toUtm = nullptr, int threads = 0,
                    std::optional<CropFactors> crop = std::nullopt) {
  StreamRun run;
  BatchStream stream(
      query, [&run](std::uint64_t line, BatchLineProblem problem) { run.problems.emplace_back(line, problem); },
      std::move(toUtm), threads, std::move(crop));
  stream.Begin(run.out);
  for (size_t at = 0; at < text.size(); at += blockSize) stream.Feed(std::string_view(text).substr(at, blockSize), run.out);
  stream.Finish(run.out);
  run.rows = stream.Rows();
  for (const BatchGapSummary& gap : stream.Gaps())
    run.gaps.emplace_back(gap.gap.kind, static_cast<int>(gap.gap.raster), gap.looksLonLat, gap.firstLine, gap.rows);
  run.lacked = stream.RowsLackedValues();
  return run;
}

std::vector<std::string> Column(const std::string& csv, size_t column) {
  std::vector<std::string> values;
  std::vector<std::string> lines = Split(csv, '\n');
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    values.push_back(Split(lines[i], ',')[column]);
  }
  return values;
}

TEST(Batch, InputLines) {
  const std::string text = "x,y\n1,2\r\n  3.5 , -4e3 \n\nabc\n5,6,7\n1e999,2\n7,8";
  using P = BatchLineProblem;
  const std::vector<std::pair<std::uint64_t, BatchLineProblem>> refused = {
      {5, P::kNotAPair}, {6, P::kNotAPair}, {7, P::kNotAPair}};
  // Any way the input is cut into blocks gives the same points and refusals.
  for (size_t block : {size_t{1}, size_t{2}, size_t{5}, size_t{64}, text.size()}) {
    StreamRun run = RunStream(QueryContext{}, text, block);
    EXPECT_EQ(Column(run.out, 0), (std::vector<std::string>{"1", "3.5", "7"})) << block;
    EXPECT_EQ(Column(run.out, 1), (std::vector<std::string>{"2", "-4000", "8"})) << block;
    EXPECT_EQ(run.problems, refused) << block;
  }
}

// A byte order mark before the first line (a CSV saved as "UTF-8 with BOM")
// belongs to no field: the first line is still a point, or still a header.
TEST(Batch, AByteOrderMarkBeforeTheFirstLineIsDropped) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> xs;
    std::vector<std::uint64_t> refused;
  };
  const Case cases[] = {
      {"points only", bom + "1,2\n3,4\n", {"1", "3"}, {}},
      {"a header", bom + "x,y\r\n1,2\r\n", {"1"}, {}},
      {"blanks after the mark", bom + "  5 ,6\n", {"5"}, {}},
      {"a mark on a later line is no point", "1,2\n" + bom + "3,4\n", {"1"}, {2}},
  };
  for (const Case& c : cases) {
    for (size_t block : {size_t{1}, size_t{2}, size_t{64}}) {
      SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
      StreamRun run = RunStream(QueryContext{}, c.text, block);
      EXPECT_EQ(Column(run.out, 0), c.xs);
      std::vector<std::uint64_t> refused;
      for (const auto& problem : run.problems) refused.push_back(problem.first);
      EXPECT_EQ(refused, c.refused);
    }
  }
}

// Large blocks are shared out among threads: every way of cutting the input
// and any number of threads give the rows and refusals of one thread, in
// input order (refused, blank, carried and CRLF lines between the points).
TEST(Batch, ThreadsAnswerAsOneThreadDoes) {
  QueryFixture fixture;
  QueryData data;
  ASSERT_TRUE(data.LoadRegion(kRegion));
  std::string utm = "x,y\n", lonLat = "lon,lat\n";
  const std::vector<BatchPoint> points = GridPoints();
  for (int round = 0; round < 40; ++round) {
    for (size_t i = 0; i < points.size(); ++i) {
      char line[96];
      std::snprintf(line, sizeof line, "%.1f,%.1f%s\n", points[i].x + round, points[i].y, i % 7 ? "" : "\r");
      utm += line;
      std::snprintf(line, sizeof line, "%.6f,%.6f\n", -70.5 + 0.01 * static_cast<double>(i % 50) + round * 1e-4,
                    -18.6 + 0.01 * static_cast<double>(i / 50));
      lonLat += line;
      if (i % 97 == 0) utm += "abc\n\n";
      if (i % 211 == 0) utm += std::string(kMaxBatchLineLength + 10, '1') + "\n";
      if (i % 233 == 0) lonLat += "-10,-30\n";  // outside the zone: an empty row
    }
  }
  ASSERT_GT(utm.size(), 200000u);
  auto toUtm = [](double lon, double lat, double& x, double& y) { return LonLatToUtm(lon, lat, x, y); };
  const StreamRun one = RunStream(data.Context(), utm, 65536, nullptr, 1);
  const StreamRun oneLonLat = RunStream(data.Context(), lonLat, 65536, toUtm, 1);
  ASSERT_GT(one.rows, 10000u);
  ASSERT_FALSE(one.problems.empty());
  ASSERT_FALSE(oneLonLat.problems.empty());
  ASSERT_GE(one.gaps.size(), 2u);  // points beyond the raster and beyond the zones
  EXPECT_TRUE(one.lacked);
  for (int threads : {2, 3, BatchStream::kMaxThreads}) {
    for (size_t block : {size_t{65536}, size_t{20011}, utm.size()}) {
      const StreamRun run = RunStream(data.Context(), utm, block, nullptr, threads);
      EXPECT_EQ(run.out, one.out) << threads << " threads, blocks of " << block;
      EXPECT_EQ(run.problems, one.problems) << threads << " threads, blocks of " << block;
      EXPECT_EQ(run.rows, one.rows);
      EXPECT_EQ(run.gaps, one.gaps) << threads << " threads, blocks of " << block;
    }
    const StreamRun run = RunStream(data.Context(), lonLat, 65536, toUtm, threads);
    EXPECT_EQ(run.out, oneLonLat.out) << threads << " threads";
    EXPECT_EQ(run.problems, oneLonLat.problems) << threads << " threads";
  }
}

// A crop's factors add fourteen fields to the header and to every row, the
// same on any number of threads: the annual ETc, the gross demand and the
// twelve months' ETc from each row's own months.
TEST(Batch, ACropAddsItsColumnsOnEveryThread) {
  QueryFixture fixture;
  QueryData data;
  ASSERT_TRUE(data.LoadRegion(kRegion));
  std::string utm;
  for (int round = 0; round < 30; ++round)
    for (const BatchPoint& p : GridPoints()) utm += std::to_string(p.x + round) + "," + std::to_string(p.y) + "\n";
  CropFactors crop;
  for (size_t m = 0; m < 12; ++m) crop.kc[m] = 0.1 * static_cast<double>(m);
  crop.efficiency = 0.5;
  const StreamRun plain = RunStream(data.Context(), utm, 65536, nullptr, 1);
  const StreamRun one = RunStream(data.Context(), utm, 65536, nullptr, 1, crop);
  const std::vector<std::string> plainRows = Split(plain.out, '\n'), rows = Split(one.out, '\n');
  ASSERT_EQ(rows.size(), plainRows.size());
  EXPECT_EQ(rows[0], std::string(kBatchHeader) + kBatchCropColumns);
  for (size_t i = 1; i + 1 < rows.size(); i += 37) {
    SCOPED_TRACE(rows[i]);
    const std::vector<std::string> fields = Split(rows[i], ',');
    ASSERT_EQ(fields.size(), 31u);
    EXPECT_EQ(rows[i].substr(0, plainRows[i].size() + 1), plainRows[i] + ",");
    if (fields[5].empty()) {
      EXPECT_EQ(rows[i].substr(plainRows[i].size()), std::string(14, ','));
      continue;
    }
    EXPECT_EQ(fields[19], "0.0");  // January's Kc is 0
    for (size_t m = 0; m < 12; ++m)
      EXPECT_NEAR(std::stod(fields[19 + m]), crop.kc[m] * std::stod(fields[5 + m]), 0.11 + 1e-9);
    EXPECT_NEAR(std::stod(fields[18]), std::stod(fields[17]) * 20, 1.5);
  }
  for (int threads : {2, BatchStream::kMaxThreads}) {
    const StreamRun run = RunStream(data.Context(), utm, 20011, nullptr, threads, crop);
    EXPECT_EQ(run.out, one.out) << threads << " threads";
  }
}

TEST(Batch, NumbersAreDecimalOnly) {
  struct Case {
    const char* line;
    bool accepted;
    double x, y;
  } cases[] = {
      {"346000,6298000", true, 346000, 6298000},
      {" +346000.5 ,\t6298000 ", true, 346000.5, 6298000},
      {".5,5.", true, 0.5, 5},
      {"-1E3,2e-2", true, -1000, 0.02},
      {"0x1p18,6298000", false, 0, 0},
      {"0X10,1", false, 0, 0},
      {"inf,1", false, 0, 0},
      {"nan,1", false, 0, 0},
      {"+inf,1", false, 0, 0},
      {"+-1,2", false, 0, 0},
      {"1e999,2", false, 0, 0},
      {"1,,2", false, 0, 0},
      {"1 2", false, 0, 0},
      {"1,2 3", false, 0, 0},
      {"1,", false, 0, 0},
      {",2", false, 0, 0},
      {"1;2", false, 0, 0},
      {"1,2,", false, 0, 0},
  };
  for (const Case& c : cases) {
    double x = 0, y = 0;
    EXPECT_EQ(ParseBatchPair(c.line, x, y), c.accepted) << c.line;
    if (c.accepted) {
      EXPECT_EQ(x, c.x) << c.line;
      EXPECT_EQ(y, c.y) << c.line;
    }
  }
}

TEST(Batch, LongLinesAndNulBytesAreRefusedByNumber) {
  using P = BatchLineProblem;
  const std::string blanks(5000, ' ');
  const std::string atLimit = "1,2" + std::string(kMaxBatchLineLength - 3, ' ');
  std::string text = "x,y\n";
  text += "346000,6298000" + blanks + "9\n";                 // 2: long, and no pair either
  text += "346000,6298000" + blanks + "\n";                  // 3: a pair, but longer than a line may be
  text += atLimit + "\n";                                    // 4: just fits
  text += atLimit + " \n";                                   // 5: one byte more
  text += std::string("5,6\0", 4) + "7\n";                  // 6: NUL inside
  text += std::string("\0", 1) + "\n";                      // 7: NUL alone
  text += "8,9\n";                                           // 8
  text += std::string(100000, '1');                          // 9: endless last line without its end
  const std::vector<std::pair<std::uint64_t, BatchLineProblem>> refused = {
      {2, P::kTooLong}, {3, P::kTooLong}, {5, P::kTooLong}, {6, P::kNulByte}, {7, P::kNulByte}, {9, P::kTooLong}};
  for (size_t block : {size_t{7}, size_t{4096}, size_t{65536}, text.size()}) {
    StreamRun run = RunStream(QueryContext{}, text, block);
    EXPECT_EQ(Column(run.out, 0), (std::vector<std::string>{"1", "8"})) << block;
    EXPECT_EQ(run.problems, refused) << block;
  }
}

// --- atacor-cli ---------------------------------------------------------------

using CommandResult = fixtures::ProgramRun;

// With collectStderr, standard error is kept in err instead of dropped.
CommandResult Cli(const std::string& arguments, const std::string& input = "", bool collectStderr = false) {
  std::string command = std::string("'") + ATACOR_CLI + "' " + arguments + (collectStderr ? "" : " 2>/dev/null");
  if (!input.empty()) {
    std::FILE* file = std::fopen("input.csv", "wb");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    command += " < input.csv";
  }
  return fixtures::RunCommand(command, collectStderr);
}

TEST(Cli, ReportPrintsTheWindowText) {
  QueryFixture fixture;
  RecordingUi ui;
  QueryData data;
  ASSERT_TRUE(data.LoadRegion(kRegion));
  const double X = CellCentreX(60), Y = CellCentreY(50);
  TextReport report;
  ASSERT_EQ(ReportAtPoint(data.Context(), X, Y, report, ui), PointStatus::kOk);

  char point[64];
  std::snprintf(point, sizeof point, "%.3f %.3f", X, Y);
  CommandResult result = Cli("report 'REGIONES/1ERA' " + std::string(point));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, Latin1ToUtf8(report.text) + "\n");

  EXPECT_EQ(Cli("report REGIONES/1ERA 97000 8010000").status, 4);  // zone -1
  EXPECT_EQ(Cli("report REGIONES/1ERA 900000 8010000").status, 3); // outside the raster
  EXPECT_EQ(Cli("report REGIONES/NADA 1 2").status, 2);
  EXPECT_EQ(Cli("report REGIONES/1ERA uno 2").status, 2);
}

TEST(Cli, StatusAndSearch) {
  QueryFixture fixture;
  CommandResult status = Cli("status REGIONES\\\\1ERA 10000 8010000");
  EXPECT_EQ(status.status, 0);
  EXPECT_EQ(status.out, "Zona III\nARICA\n");
  EXPECT_EQ(Cli("status REGIONES/1ERA 10000 8055000").out, "No definido\nARICA\n");

  CommandResult search = Cli("search REGIONES/1ERA ari");
  EXPECT_EQ(search.status, 0);
  EXPECT_EQ(search.out, "ARICA" + std::string(45, ' ') + "   (Toponimo)\nARICA" + std::string(45, ' ') +
                            "   (Comuna)\n");
  EXPECT_EQ(Cli("search REGIONES/1ERA zzz").status, 3);
}

TEST(Cli, BatchAgreesWithReport) {
  QueryFixture fixture;
  std::string input = "x,y\n";
  std::vector<BatchPoint> points = GridPoints();
  for (const BatchPoint& p : points) input += std::to_string(p.x) + "," + std::to_string(p.y) + "\n";
  CommandResult batch = Cli("batch REGIONES/1ERA", input);
  EXPECT_EQ(batch.status, 4);  // points beyond the map or the zones have empty columns
  std::vector<std::string> rows = Split(batch.out, '\n');
  ASSERT_EQ(rows.size(), points.size() + 2);  // header, rows, and the empty piece after the last line end
  EXPECT_EQ(rows[0], kBatchHeader);
  int compared = 0;
  for (size_t i = 0; i < points.size(); i += 7) {
    std::vector<std::string> fields = Split(rows[i + 1], ',');
    CommandResult report = Cli("report REGIONES/1ERA " + fields[0] + " " + fields[1]);
    if (report.status != 0) {
      EXPECT_TRUE(fields[3].empty()) << rows[i + 1];
      continue;
    }
    std::vector<std::string> lines = Split(report.out, '\n');
    EXPECT_EQ(lines[6], "Evapotranspiración potencial anual:  " + fields[4] + " mm");
    EXPECT_EQ(lines[4], "Comuna:  " + (fields[2].empty() ? std::string(" ") : fields[2]));
    ++compared;
  }
  EXPECT_GT(compared, 3);
  EXPECT_EQ(Cli("batch REGIONES/1ERA", "x,y\n1,2\nroto\n").status, 2);
}


// Runs atacor-cli with its input and output on pipes.
class CliPipes {
 public:
  explicit CliPipes(const std::vector<std::string>& arguments) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(ATACOR_CLI));
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(ATACOR_CLI, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~CliPipes() {
    CloseInput();
    if (fromChild_ >= 0) close(fromChild_);
    if (pid_ > 0) Wait();
  }
  void Write(const std::string& text) { ASSERT_EQ(write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
  void CloseInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
  }
  // Reads until the output holds `lines` line ends or five seconds pass.
  std::string ReadLines(size_t lines) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::count(got_.begin(), got_.end(), '\n') < static_cast<long>(lines) &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(fromChild_, buffer, sizeof buffer);
      if (n <= 0) break;
      got_.append(buffer, static_cast<size_t>(n));
    }
    return got_;
  }
  int Wait() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string got_;
};

TEST(Cli, BatchAnswersEachLineBeforeTheInputEnds) {
  QueryFixture fixture;
  CliPipes cli({"batch", "REGIONES/1ERA"});
  char line[96];
  std::snprintf(line, sizeof line, "x,y\n%.1f,%.1f\n", CellCentreX(60), CellCentreY(50));
  cli.Write(line);
  std::string got = cli.ReadLines(2);  // the input is still open
  std::vector<std::string> rows = Split(got, '\n');
  ASSERT_GE(rows.size(), 2u) << got;
  EXPECT_EQ(rows[0], kBatchHeader);
  EXPECT_EQ(Split(rows[1], ',')[4], "1210");  // 1100 + 60 + 50
  std::snprintf(line, sizeof line, "%.1f,%.1f\n", CellCentreX(10), CellCentreY(20));
  cli.Write(line);
  rows = Split(cli.ReadLines(3), '\n');
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(Split(rows[2], ',')[4], "1130");
  cli.CloseInput();
  EXPECT_EQ(cli.Wait(), 4);  // both points lie north of the zones: no zone, no months
}

// Rows with empty columns say why on standard error, one line a cause with
// its first line and how many more, after the rows; then the exit status is
// 4, as report's for one such point (2 stays for lines that were skipped).
// Numbers that look like degrees given without --lonlat get a hint.
TEST(Cli, BatchSaysWhyRowsAreEmpty) {
  QueryFixture fixture;
  const std::string input =
      "x,y\n"
      "10000,8010000\n"     // 2: zone 3, every value
      "10000,8055000\n"     // 3: north of the zone rings
      "92000,8010000\n"     // 4: zone 0, which the table has no row for
      "900000,8010000\n"    // 5: east of the raster
      "12000,8056000\n"     // 6: no zone again
      "97000,8010000\n"     // 7: zone -1
      "-70.65,-33.45\n"     // 8: degrees, without --lonlat
      "60000,8010000\n";    // 9: zone 7
  CommandResult run = Cli("batch REGIONES/1ERA", input, true);
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(Split(run.out, '\n').size(), 10u);  // header, eight rows, the piece after the last line end
  EXPECT_EQ(run.err,
            "atacor-cli batch: no zone at line 3 and 1 line more: the point lies in no zone polygon; zone and months "
            "empty\n"
            "atacor-cli batch: zone undefined at line 4 and 1 line more: zone 0 has no row in the zone table; zone and "
            "months empty\n"
            "atacor-cli batch: no raster value at line 5 and 1 line more: the point lies outside the raster's 160 x 80 "
            "cells; value columns empty\n"
            "atacor-cli batch: line 8 looks like longitude and latitude, which batch --lonlat reads; without it lines "
            "are UTM metres\n");
  // Every row answered: nothing said, exit 0; a skipped line still makes it 2.
  CommandResult full = Cli("batch REGIONES/1ERA", "10000,8010000\n", true);
  EXPECT_EQ(full.status, 0);
  EXPECT_EQ(full.err, "");
  CommandResult skipped = Cli("batch REGIONES/1ERA", "10000,8055000\n1,2,3\n", true);
  EXPECT_EQ(skipped.status, 2);
  EXPECT_NE(skipped.err.find("line 2 is not x,y; skipped\n"), std::string::npos) << skipped.err;
  EXPECT_NE(skipped.err.find("no zone at line 1:"), std::string::npos) << skipped.err;
  // A zone table that ends before zone 7's row: no shares to spread the year over.
  std::FILE* table = std::fopen((std::filesystem::path(fixture.root()) / "evapo.txt").c_str(), "w");
  ASSERT_NE(table, nullptr);
  std::fputs("1 1 1 1 1 1 1 1 1 1 1 1\n2 2 2 2 2 2 2 2 2 2 2 2\n3 3 3 3 3 3 3 3 3 3 3 3\n", table);
  std::fclose(table);
  CommandResult shares = Cli("batch REGIONES/1ERA", "10000,8010000\n60000,8010000\n", true);
  EXPECT_EQ(shares.status, 4);
  EXPECT_EQ(shares.err,
            "atacor-cli batch: no monthly shares at line 2: the zone table's row of zone 7 holds none; zone and months "
            "empty\n");
}

TEST(Cli, BatchRefusesBadBytesWithAStatus) {
  QueryFixture fixture;
  const std::string point = std::to_string(CellCentreX(5)) + "," + std::to_string(CellCentreY(5));
  struct Case {
    std::string input;
    int status;
    size_t rows;  // header included
  } cases[] = {
      {"x,y\n" + point + "\n", 4, 2},  // the point lies in no zone: a warning
      {"x,y\n" + point + std::string(1, '\0') + "\n" + point + "\n", 2, 2},
      {"x,y\n0x1p18,8010000\n" + point + "\n", 2, 2},
      {"x,y\n" + point + std::string(5000, ' ') + "9\n" + point + "\n", 2, 2},
      {"x,y\n" + point + std::string(100000, ' ') + "\n" + point + "\n", 2, 2},
      {point + "\r\n" + point, 4, 3},
  };
  for (const Case& c : cases) {
    CommandResult result = Cli("batch REGIONES/1ERA", c.input);
    EXPECT_EQ(result.status, c.status) << c.input.substr(0, 40);
    EXPECT_EQ(static_cast<size_t>(std::count(result.out.begin(), result.out.end(), '\n')), c.rows)
        << c.input.substr(0, 40);
  }
}

TEST(Cli, BatchLonLatAnswersAsTheUtmPoint) {
  QueryFixture fixture;
  std::string geographic = "lon,lat\n", utm = "x,y\n";
  std::vector<std::string> lonTexts;
  for (auto [column, row] : std::vector<std::pair<int, int>>{{60, 50}, {10, 20}, {95, 5}, {3, 58}}) {
    double lon = 0, lat = 0;
    ASSERT_TRUE(UtmToLonLat(CellCentreX(column), CellCentreY(row), lon, lat));
    char line[96];
    std::snprintf(line, sizeof line, "%.7f,%.7f\n", lon, lat);
    geographic += line;
  }
  geographic += "-50,-30\n-18.1,-73.5\n";  // east of the zone; latitude and longitude swapped
  CommandResult result = Cli("batch --lonlat REGIONES/1ERA", geographic);
  EXPECT_EQ(result.status, 4);  // the two points outside the zone have empty rows
  std::vector<std::string> rows = Split(result.out, '\n');
  ASSERT_EQ(rows.size(), 8u) << result.out;  // header, six rows, the piece after the last line end
  EXPECT_EQ(rows[0], kBatchLonLatHeader);
  std::vector<std::string> given = Split(geographic, '\n');
  for (size_t i = 1; i <= 4; ++i) {
    std::vector<std::string> fields = Split(rows[i], ',');
    ASSERT_EQ(fields.size(), 19u);
    EXPECT_EQ(fields[0] + "," + fields[1], given[i]);  // as written
    utm += fields[2] + "," + fields[3] + "\n";
  }
  // The same points given in UTM give the same rows from x on.
  std::vector<std::string> utmRows = Split(Cli("batch REGIONES/1ERA", utm).out, '\n');
  ASSERT_EQ(utmRows.size(), 6u);
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(rows[i].substr(given[i].size() + 1), utmRows[i]);
    EXPECT_FALSE(Split(utmRows[i], ',')[4].empty()) << utmRows[i];
  }
  EXPECT_EQ(rows[5], "-50,-30" + std::string(17, ','));
  EXPECT_EQ(rows[6], "-18.1,-73.5" + std::string(17, ','));
}

}  // namespace
}  // namespace atacor
