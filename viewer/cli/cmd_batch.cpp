// atacor-cli batch REGION: reads "x,y" lines (UTM metres, an optional header)
// from stdin and writes one CSV row per point with its comuna, zone, annual
// total and monthly millimetres.
#include <cstdio>

#include "viewer/cli/command.h"
#include "viewer/query/batchquery.h"
#include "viewer/query/querydata.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: atacor-cli batch REGION < points.csv\n");
    return kBadArguments;
  }
  QueryData data;
  if (!data.LoadRegion(RegionDirectory(args[0]))) return kBadArguments;
  std::vector<int> badLines;
  std::vector<BatchPoint> points = ParseBatchInput(stdin, badLines);
  RunBatch(data.Context(), points, stdout);
  for (int line : badLines) std::fprintf(stderr, "atacor-cli batch: line %d is not x,y; skipped\n", line);
  return badLines.empty() ? kDone : kBadArguments;
}

CommandRegistration reg({"batch", "REGION < x,y lines", &Run});

}  // namespace
}  // namespace atacor::cli
