// The layer of the annual ETp raster: each pixel coloured by the class of
// the raster's value at the ground it shows (the nearest cell, as the point
// query reads it), transparent where the raster has no value. Eight classes
// of 200 mm from yellow to dark red.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "viewer/wms/deadline.h"
#include "viewer/wms/servicedata.h"
#include "viewer/wms/wmsrequest.h"

namespace atacor::wms {

struct EtpClass {
  double below;       // the class holds values under this (the last one all the rest)
  uint32_t argb;      // 0xAARRGGBB
  const char* label;  // Latin-1, for the legend
};
extern const std::array<EtpClass, 8> kEtpClasses;

// The colour of a value (0xAARRGGBB), transparent for no value.
uint32_t EtpColour(std::optional<float> value);

// The pixels of the view, row by row from the top; false when the deadline
// passed before they were all done.
bool DrawEtpPixels(const ServiceData& data, const MapView& view, const Deadline& deadline,
                   std::vector<uint32_t>& pixels);

}  // namespace atacor::wms
