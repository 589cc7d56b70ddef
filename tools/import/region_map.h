// The map frame of a region directory: UTM extent read back from its
// MAPA.DAT, the origin that turns UTM metres into the map coordinates the
// layer files store, and the cell grid frame their cell masks refer to.
#pragma once

#include <optional>
#include <string>

#include "formats/map_description.h"

namespace atacor::import {

struct RegionFrame {
  formats::MapExtent extent;  // UTM metres, as stored
  // Map coordinates of a UTM point, computed the way the viewer subtracts
  // its single-precision origin.
  double MapX(double utmX) const { return utmX - static_cast<double>(extent.xMin); }
  double MapY(double utmY) const { return utmY - static_cast<double>(extent.yMin); }
  float Width() const { return extent.xMax - extent.xMin; }
  float Height() const { return extent.yMax - extent.yMin; }
};

// Reads the extent of <directory>/MAPA.DAT; nullopt with a reason in error
// when the file is missing, short or holds an empty extent.
std::optional<RegionFrame> ReadRegionFrame(const std::string& directory, std::string& error);

}  // namespace atacor::import
