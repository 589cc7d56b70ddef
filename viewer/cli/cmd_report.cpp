// atacor-cli report [--cultivo C [--inicio DD/MM] [--riego M]] REGION X Y:
// the report text exactly as the report window holds it for that UTM point
// (thirty lines); with a crop, its crop section after them.
#include <cstdio>

#include "common/encoding.h"
#include "platform/ui.h"
#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/cli/crop_options.h"
#include "viewer/query/querydata.h"
#include "viewer/report/cropsection.h"
#include "viewer/report/reporttext.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  CropOptions crop;
  double x = 0, y = 0;
  if (!TakeCropOptions(args, crop) || args.size() != 3 || !ParseDouble(args[1], x) || !ParseDouble(args[2], y)) {
    PrintCommandUsage("report");
    return kBadArguments;
  }
  // The crop is checked first: a crop that cannot be answered gives no report.
  CropTable table;
  CropChoice choice;
  if (crop.given && !ResolveCropOptions(crop, table, choice)) return kBadArguments;
  QueryData data;
  if (!OpenRegionArgument(args[0], data.map)) return kBadArguments;
  UseZonePalette(data.map);  // the zones' names
  TextReport report;
  switch (ReportAtPoint(data.Context(), x, y, report, CurrentUi())) {
    case PointStatus::kNoRasterValue:
      std::fprintf(stderr, "atacor-cli: no raster value at %s %s: %s\n", args[1].c_str(), args[2].c_str(),
                   RasterGapText(data.raster.GapAt(x, y), data.raster.Header()).c_str());
      return kNothingToReport;
    case PointStatus::kZoneUndefined:
    case PointStatus::kNoMonthlyDistribution:
      return kWarningStop;  // the warning went to stderr
    case PointStatus::kOk:
      break;
  }
  std::printf("%s\n", Latin1ToUtf8(report.text).c_str());
  if (crop.given) {
    for (const std::string& line : CropSectionLines(MakeCropReport(choice, report.point)))
      std::printf("%s\n", Latin1ToUtf8(line).c_str());
  }
  return kDone;
}

CommandRegistration reg({"report", &Run});

}  // namespace
}  // namespace atacor::cli
