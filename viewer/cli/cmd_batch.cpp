// atacor-cli batch [--lonlat] [--cultivo C [--inicio DD/MM] [--riego M]]
// REGION: reads "x,y" lines (UTM metres, an optional header) or with
// --lonlat "lon,lat" lines (WGS 84 degrees) from stdin and writes one CSV row
// per point with its comuna, zone, annual total and monthly millimetres, and
// with a crop the crop's annual evapotranspiration, gross demand and monthly
// evapotranspiration. Rows go out as soon as their lines are read: the
// output is flushed whenever the program is about to wait for more input, so
// a caller can feed a pipe line by line and read each answer back.
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/cli/crop_options.h"
#include "viewer/batch/batchstream.h"
#include "viewer/query/geographic.h"
#include "viewer/query/querydata.h"

namespace atacor::cli {
namespace {

constexpr std::size_t kReadBlock = 1 << 16;
constexpr std::size_t kWriteAbove = 1 << 16;

void TellProblem(std::uint64_t line, BatchLineProblem problem, bool lonLat) {
  switch (problem) {
    case BatchLineProblem::kNotAPair:
      std::fprintf(stderr, "atacor-cli batch: line %" PRIu64 " is not %s; skipped\n", line, lonLat ? "lon,lat" : "x,y");
      break;
    case BatchLineProblem::kTooLong:
      std::fprintf(stderr, "atacor-cli batch: line %" PRIu64 " is longer than %zu characters; skipped\n", line,
                   kMaxBatchLineLength);
      break;
    case BatchLineProblem::kNulByte:
      std::fprintf(stderr, "atacor-cli batch: line %" PRIu64 " holds a NUL byte; skipped\n", line);
      break;
    case BatchLineProblem::kOutsideUtmZone:
      std::fprintf(stderr,
                   "atacor-cli batch: line %" PRIu64 " lies outside UTM zone 19 S (longitude %g to %g, latitude %g "
                   "to %g); empty row\n",
                   line, kLonLatWest, kLonLatEast, kLonLatSouth, kLonLatNorth);
      break;
  }
}

// "line 2", or "line 2 and 41 lines more".
std::string LinesText(const BatchGapSummary& gap) {
  std::string text = "line " + std::to_string(gap.firstLine);
  if (gap.rows > 1) text += " and " + std::to_string(gap.rows - 1) + (gap.rows == 2 ? " line more" : " lines more");
  return text;
}

// One line for the rows of one cause that lacked values.
void TellGap(const BatchGapSummary& gap, const TiffHeader& raster) {
  const std::string lines = LinesText(gap);
  std::string text;
  if (gap.looksLonLat) {
    text = lines + (gap.rows == 1 ? " looks" : " look") +
           " like longitude and latitude, which batch --lonlat reads; without it lines are UTM metres";
  } else {
    switch (gap.gap.kind) {
      case BatchRowGap::kNone: return;
      case BatchRowGap::kNoRasterValue:
        text = "no raster value at " + lines + ": " + RasterGapText(gap.gap.raster, raster) + "; value columns empty";
        break;
      case BatchRowGap::kNoZone:
        text = "no zone at " + lines + ": the point lies in no zone polygon; zone and months empty";
        break;
      case BatchRowGap::kZoneWithoutRow:
        text = "zone undefined at " + lines + ": zone " + std::to_string(gap.gap.zone) +
               " has no row in the zone table; zone and months empty";
        break;
      case BatchRowGap::kNoShares:
        text = "no monthly shares at " + lines + ": the zone table's row of zone " + std::to_string(gap.gap.zone) +
               " holds none; zone and months empty";
        break;
    }
  }
  std::fprintf(stderr, "atacor-cli batch: %s\n", text.c_str());
}

bool WriteOut(std::string& out) {
  if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return false;
  out.clear();
  return std::fflush(stdout) == 0;
}

int Run(const std::vector<std::string>& args) {
  bool lonLat = false;
  std::vector<std::string> rest;
  std::vector<std::string> options = args;
  CropOptions crop;
  const bool cropReadable = TakeCropOptions(options, crop);
  for (const std::string& arg : options) {
    if (arg == "--lonlat") {
      lonLat = true;
    } else {
      rest.push_back(arg);
    }
  }
#ifdef ATACOR_CLI_LEAN
  if (lonLat) return RunDelegated("batch", args);  // the conversion needs PROJ
#endif
  if (!cropReadable || rest.size() != 1) {
    PrintCommandUsage("batch");
    return kBadArguments;
  }
  CropTable table;
  CropChoice choice;
  if (crop.given && !ResolveCropOptions(crop, table, choice)) return kBadArguments;
  QueryData data;
  // Messages go to stderr, which any thread may write to.
  if (!OpenRegionArgument(rest[0], data.map, kPointQueryCoverNames, CoverLoading::kSideBySide)) return kBadArguments;

  LonLatToUtmFunction toUtm;
  if (lonLat) toUtm = [](double lon, double lat, double& x, double& y) { return LonLatToUtm(lon, lat, x, y); };
  BatchStream stream(
      data.Context(), [lonLat](std::uint64_t line, BatchLineProblem problem) { TellProblem(line, problem, lonLat); },
      toUtm, 0, crop.given ? std::optional<CropFactors>(FactorsOf(choice)) : std::nullopt);

  std::string out;
  stream.Begin(out);
  std::vector<char> block(kReadBlock);
  bool writeFailed = false, readFailed = false;
  int readError = 0;
  for (;;) {
    // Everything answered so far goes out before the wait for more input.
    if (!WriteOut(out)) {
      writeFailed = true;
      break;
    }
    ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      readError = errno;
      readFailed = true;
      break;
    }
    if (got == 0) break;
    stream.Feed(std::string_view(block.data(), static_cast<std::size_t>(got)), out);
    if (out.size() > kWriteAbove && !WriteOut(out)) {
      writeFailed = true;
      break;
    }
  }
  if (!writeFailed) {
    stream.Finish(out);
    writeFailed = !WriteOut(out);
  }
  if (readFailed) std::fprintf(stderr, "atacor-cli batch: cannot read the input: %s\n", std::strerror(readError));
  if (writeFailed) std::fprintf(stderr, "atacor-cli batch: cannot write the rows: %s\n", std::strerror(errno));
  // Why rows came out empty, once a cause, as report would have said for one point.
  for (const BatchGapSummary& gap : stream.Gaps()) TellGap(gap, data.raster.Header());
  if (readFailed || writeFailed || stream.Skipped() > 0) return kBadArguments;
  return stream.RowsLackedValues() ? kWarningStop : kDone;
}

CommandRegistration reg({"batch", &Run});

}  // namespace
}  // namespace atacor::cli
