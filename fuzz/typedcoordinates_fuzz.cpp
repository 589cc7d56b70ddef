// Fuzz target for the coordinate dialog's boxes: the input's first line is the
// easting box, the rest the northing box. Every accepted angle is finite,
// every accepted point has finite UTM coordinates, and a latitude written
// back in degrees, minutes and seconds reads back within half a second.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/query/geographic.h"
#include "viewer/query/typedcoordinates.h"

namespace {

atacor::TypedBox Read(const std::string& text) {
  atacor::TypedBox box;
  box.isAngle = atacor::ParseAngle(text, box.degrees, box.axis);
  if (box.isAngle && !std::isfinite(box.degrees)) std::abort();
  // The dialog's own number reading stands aside here; a plain angle without
  // letters doubles as the number.
  if (box.isAngle && box.axis == atacor::AngleAxis::kNone) {
    box.isNumber = true;
    box.number = box.degrees;
  }
  return box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t newline = input.find('\n');
  std::string first = input.substr(0, newline);
  std::string second = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  atacor::TypedBox easting = Read(first), northing = Read(second);
  double X = 0, Y = 0;
  if (atacor::ResolveTypedCoordinates(easting, northing, X, Y) == atacor::TypedCoordinatesError::kNone) {
    if (!std::isfinite(X) || !std::isfinite(Y)) std::abort();
  }
  if (easting.isAngle && std::fabs(easting.degrees) <= 90) {
    double back = 0;
    atacor::AngleAxis axis = atacor::AngleAxis::kNone;
    if (!atacor::ParseAngle(atacor::FormatLatitudeDms(easting.degrees), back, axis)) std::abort();
    if (std::fabs(back - easting.degrees) > 0.5 / 3600 + 1e-9) std::abort();
  }
  return 0;
}
