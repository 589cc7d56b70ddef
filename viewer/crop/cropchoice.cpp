// Crop choices resolved against the crop table; see cropchoice.h.
#include "viewer/crop/cropchoice.h"

namespace atacor {

CropRequestProblem ResolveCropRequest(const CropTable& table, const CropRequest& request, CropChoice& choice) {
  const Crop* crop = table.FindCrop(request.crop);
  if (!crop) return CropRequestProblem::kUnknownCrop;
  DayMonth start = crop->seasonStart;
  if (!request.start.empty() && !ParseDayMonth(request.start, start)) return CropRequestProblem::kBadStart;
  const IrrigationMethod* method = table.FindMethod(request.method.empty() ? crop->method : request.method);
  if (!method) return CropRequestProblem::kUnknownMethod;
  choice.crop = crop;
  choice.start = start;
  choice.method = method;
  return CropRequestProblem::kNone;
}

std::string CropRequestMessage(CropRequestProblem problem, const CropRequest& request) {
  switch (problem) {
    case CropRequestProblem::kUnknownCrop:
      return "El cultivo \xAB" + request.crop + "\xBB no est\xE1 en la tabla de cultivos " + kCropTableFile + ".";
    case CropRequestProblem::kBadStart:
      return "El inicio de temporada \xAB" + request.start + "\xBB no es un d\xED" "a del a\xF1o (DD/MM).";
    case CropRequestProblem::kUnknownMethod:
      return "El m\xE9todo de riego \xAB" + request.method + "\xBB no est\xE1 en la tabla de cultivos " +
             kCropTableFile + ".";
    case CropRequestProblem::kNone:
      break;
  }
  return {};
}

}  // namespace atacor
