// atacor-cli palette FILE TYPE SUBTYPE VALUE: the colour and pen width a
// palette gives an element with that type code, subtype code and value.
// FILE "DEFAULT" is the built-in palette; errors of the palette file are
// reported through the current Ui (stderr) and the lookup answers as DEFAULT.
#include <cstdint>
#include <cstdio>

#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/drawing/paleta.h"

namespace atacor::cli {

namespace {

int Run(const std::vector<std::string>& args) {
  int type = 0, subtype = 0;
  double value = 0;
  if (args.size() != 4 || !ParseInt(args[1], type) || !ParseInt(args[2], subtype) ||
      !ParseDouble(args[3], value)) {
    PrintCommandUsage("palette");
    return kBadArguments;
  }
  PvPaleta palette(args[0], true);
  // Element values are 32-bit floats; an argument beyond their range is
  // clamped instead of narrowed (which would be undefined).
  float element = value > 3.4e38 ? 3.4e38f : value < -3.4e38 ? -3.4e38f : static_cast<float>(value);
  Colour colour = palette.ColourFor(type, subtype, element);
  int32_t width = palette.WidthFor(type, subtype, element);
  if (colour == -1) {
    std::printf("colour=-1 width=%d\n", static_cast<int>(width));
  } else {
    std::printf("colour=0x%06X width=%d\n", static_cast<unsigned>(colour), static_cast<int>(width));
  }
  return kDone;
}

CommandRegistration reg({"palette", &Run, /*needsData=*/false});

}  // namespace

}  // namespace atacor::cli
