// atacor-cli report REGION X Y: the report text exactly as the report window
// holds it for that UTM point (thirty lines).
#include <cstdio>

#include "common/encoding.h"
#include "platform/ui.h"
#include "viewer/cli/command.h"
#include "viewer/query/querydata.h"
#include "viewer/report/reporttext.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  double x = 0, y = 0;
  if (args.size() != 3 || !ParseDouble(args[1], x) || !ParseDouble(args[2], y)) {
    std::fprintf(stderr, "usage: atacor-cli report REGION X Y (UTM metres)\n");
    return kBadArguments;
  }
  QueryData data;
  if (!OpenRegionArgument(args[0], data.map)) return kBadArguments;
  TextReport report;
  switch (ReportAtPoint(data.Context(), x, y, report, CurrentUi())) {
    case PointStatus::kNoRasterValue:
      std::fprintf(stderr, "atacor-cli: no raster value at %s %s\n", args[1].c_str(), args[2].c_str());
      return kNothingToReport;
    case PointStatus::kZoneUndefined:
    case PointStatus::kNoMonthlyDistribution:
      return kWarningStop;  // the warning went to stderr
    case PointStatus::kOk:
      break;
  }
  std::printf("%s\n", Latin1ToUtf8(report.text).c_str());
  return kDone;
}

CommandRegistration reg({"report", "REGION X Y", &Run});

}  // namespace
}  // namespace atacor::cli
