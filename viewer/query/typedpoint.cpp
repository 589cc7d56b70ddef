// "Confirmar Valor": the typed point.
#include "viewer/query/typedpoint.h"

#include "viewer/drawing/graphtools.h"

namespace atacor {

std::optional<TypedPoint> AskTypedPoint(const RenderJob& view, Ui& ui) {
  TypedPoint point;
  if (ui.AskCoordinates(point.X, point.Y) != 1) return std::nullopt;
  point.onMap = UtmToMap(point.X, point.Y, view, point.x, point.y);
  return point;
}

}  // namespace atacor
