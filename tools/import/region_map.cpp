// Reads back the extent of a region directory's map description.
#include "tools/import/region_map.h"

#include <cstdio>
#include <memory>

#include "formats/layouts.h"
#include "formats/map_description.h"

namespace atacor::import {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<RegionFrame> ReadRegionFrame(const std::string& directory, std::string& error) {
  const std::string path = directory + "/MAPA.DAT";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open " + path + " (run 'atacor-import map' first)";
    return std::nullopt;
  }
  const std::optional<formats::MapExtent> extent = formats::ReadMapDescription(file.get());
  if (!extent) {
    error = path + " is shorter than " + std::to_string(layout::MapDescription::kSize) + " bytes";
    return std::nullopt;
  }
  RegionFrame frame{*extent};
  if (!(frame.extent.xMax > frame.extent.xMin) || !(frame.extent.yMax > frame.extent.yMin)) {
    error = path + " holds an empty extent";
    return std::nullopt;
  }
  return frame;
}

}  // namespace atacor::import
