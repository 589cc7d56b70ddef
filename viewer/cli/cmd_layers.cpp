// atacor-cli layers REGION: opens the region as the viewer does, adds the
// loader's nine coverages and prints what each layer holds.
#include <cstdio>

#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/mapdata/map.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    PrintCommandUsage("layers");
    return kBadArguments;
  }
  PvMap map;
  if (!OpenRegionArgument(args[0], map)) return kBadArguments;
  for (int i = 0; i < map.CoverCount; ++i) {
    PvCover& cover = *map.Cover(i);
    std::printf("%s arcs=%d annotations=%d points=%d\n", cover.Name().c_str(), cover.Arcs().Count(),
                cover.Annotations().Count(), cover.Points().Count());
  }
  return kDone;
}

CommandRegistration reg({"layers", &Run});

}  // namespace
}  // namespace atacor::cli
