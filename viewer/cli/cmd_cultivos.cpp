// atacor-cli cultivos [--riego]: the crop table of the data directory, one
// crop a line (its Kc ini, mid and end, the days of its four stages, the
// start of its season, the Kc outside the season and its usual irrigation
// method); with --riego the irrigation methods and their efficiencies.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/encoding.h"
#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/cli/crop_options.h"
#include "viewer/crop/croptable.h"

namespace atacor::cli {
namespace {

// A Latin-1 name padded with blanks to width characters (one byte each).
std::string Padded(std::string name, std::size_t width) {
  if (name.size() < width) name.append(width - name.size(), ' ');
  return Latin1ToUtf8(name);
}

template <typename Item>
std::size_t NameWidth(const std::vector<Item>& items) {
  std::size_t width = 0;
  for (const Item& item : items) width = std::max(width, item.name.size());
  return width;
}

void PrintCrops(const CropTable& table) {
  const std::size_t width = NameWidth(table.crops);
  for (const Crop& c : table.crops) {
    std::printf("%s  kc %.2f %.2f %.2f  etapas %d %d %d %d (%d d\xC3\xAD" "as)  inicio %s  fuera %.2f  riego %s\n",
                Padded(c.name, width).c_str(), c.kcIni, c.kcMid, c.kcEnd, c.stageDays[0], c.stageDays[1],
                c.stageDays[2], c.stageDays[3], c.SeasonDays(), FormatDayMonth(c.seasonStart).c_str(), c.kcOutside,
                Latin1ToUtf8(c.method).c_str());
  }
}

void PrintMethods(const CropTable& table) {
  const std::size_t width = NameWidth(table.methods);
  for (const IrrigationMethod& m : table.methods)
    std::printf("%s  eficiencia %.2f\n", Padded(m.name, width).c_str(), m.efficiency);
}

int Run(const std::vector<std::string>& args) {
  const bool methods = args.size() == 1 && args[0] == "--riego";
  if (!args.empty() && !methods) {
    PrintCommandUsage("cultivos");
    return kBadArguments;
  }
  CropTable table;
  if (!LoadCropTableOrSay(table)) return kBadArguments;
  if (methods) {
    PrintMethods(table);
  } else {
    PrintCrops(table);
  }
  return kDone;
}

CommandRegistration reg({"cultivos", &Run});

}  // namespace
}  // namespace atacor::cli
