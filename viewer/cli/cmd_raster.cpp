// atacor-cli raster X Y: the annual evapotranspiration that "MODETP.tif" in
// the working directory holds at a UTM point, with the viewer's georeference.
#include <cstdio>

#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/raster/tiff.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  double x = 0.0, y = 0.0;
  if (args.size() != 2 || !ParseDouble(args[0], x) || !ParseDouble(args[1], y)) {
    PrintCommandUsage("raster");
    return kBadArguments;
  }
  PeTiffFile raster(kRasterFileName);
  SetViewerGeoreference(raster);
  std::optional<float> value = raster.ValueAt(x, y, 1);
  if (!value) {
    std::fprintf(stderr, "atacor-cli: no raster value at %s %s: %s\n", args[0].c_str(), args[1].c_str(),
                 RasterGapText(raster.GapAt(x, y), raster.Header()).c_str());
    return kNothingToReport;
  }
  std::printf("%g\n", static_cast<double>(*value));
  return kDone;
}

CommandRegistration reg({"raster", &Run});

}  // namespace
}  // namespace atacor::cli
