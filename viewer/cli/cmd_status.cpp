// atacor-cli status REGION X Y: the zone and comuna texts the status bar
// shows while the pointer is over that UTM point.
#include <cstdio>

#include "common/encoding.h"
#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/query/querydata.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  double x = 0, y = 0;
  if (args.size() != 3 || !ParseDouble(args[1], x) || !ParseDouble(args[2], y)) {
    PrintCommandUsage("status");
    return kBadArguments;
  }
  QueryData data;
  if (!OpenRegionArgument(args[0], data.map)) return kBadArguments;
  UseZonePalette(data.map);  // the zones' names
  QueryContext query = data.Context();
  std::printf("%s\n%s\n", Latin1ToUtf8(ZoneStatusAt(query, x, y)).c_str(),
              Latin1ToUtf8(ComunaNameAt(query, x, y)).c_str());
  return kDone;
}

CommandRegistration reg({"status", &Run});

}  // namespace
}  // namespace atacor::cli
