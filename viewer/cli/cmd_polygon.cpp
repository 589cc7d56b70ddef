// atacor-cli polygon REGION COVER X Y: the ring of the coverage's arc layer
// that contains the UTM point, as the point query finds it.
#include <cstdio>

#include "platform/files.h"
#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/mapdata/map.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  double x = 0, y = 0;
  if (args.size() != 4 || !ParseDouble(args[2], x) || !ParseDouble(args[3], y)) {
    PrintCommandUsage("polygon");
    return kBadArguments;
  }
  PvMap map;
  if (!OpenRegionArgument(args[0], map, {})) return kBadArguments;
  if (!map.AddCover(args[1])) {
    std::fprintf(stderr, "atacor-cli: %s\n", map.LastError ? map.LastError : "cannot add the coverage");
    return kBadArguments;
  }
  PvArcLayer& arcs = map.Cover(map.FindCover(args[1]))->Arcs();
  // A coverage whose files are missing still opens (with empty layers), so a
  // name the region does not hold would otherwise answer "no polygon".
  if (arcs.Count() == 0 && !PathExists(JoinPath(map.Directory, args[1] + ".LIN"))) {
    std::fprintf(stderr, "atacor-cli: region %s has no coverage %s\n", args[0].c_str(), args[1].c_str());
    return kBadArguments;
  }
  const int index = arcs.PolygonAt(x - map.OriginX, y - map.OriginY);
  if (index < 0) {
    std::printf("index=-1\n");
  } else {
    std::printf("index=%d value=%g\n", index, static_cast<double>(arcs.ValueAt(index)));
  }
  return kDone;
}

CommandRegistration reg({"polygon", &Run});

}  // namespace
}  // namespace atacor::cli
