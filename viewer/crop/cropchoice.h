// A crop choice as the user makes it (a crop's name, and optionally the
// start of its season and the irrigation method) resolved against the crop
// table: the crop, the day its season begins and the method, the crop's usual
// ones where the user left them out.
#pragma once

#include <string>

#include "viewer/crop/croptable.h"

namespace atacor {

// Texts are Latin-1; an empty start or method asks for the crop's usual one.
struct CropRequest {
  std::string crop;
  std::string start;   // "DD/MM"
  std::string method;
};

struct CropChoice {
  const Crop* crop = nullptr;
  DayMonth start;
  const IrrigationMethod* method = nullptr;
};

enum class CropRequestProblem { kNone, kUnknownCrop, kBadStart, kUnknownMethod };

// Fills choice when the request names a crop and method of the table and a
// day of the year; the pointers point into table. Otherwise choice is left
// as it was.
CropRequestProblem ResolveCropRequest(const CropTable& table, const CropRequest& request, CropChoice& choice);

// The user's message for a problem (Latin-1), naming what was asked for.
std::string CropRequestMessage(CropRequestProblem problem, const CropRequest& request);

}  // namespace atacor
