// The point a user types ("Confirmar Valor"): asked for in the coordinate
// dialog and placed on the map.
#pragma once

#include <optional>

#include "platform/ui.h"
#include "viewer/drawing/renderjob.h"

namespace atacor {

// Metres each way around a typed point that the map shows of it (40 km across).
constexpr double kTypedPointHalfSide = 20000;

struct TypedPoint {
  double X = 0, Y = 0;  // UTM zone 19 metres, as typed
  double x = 0, y = 0;  // map coordinates
  bool onMap = false;   // within the map of the view
};

// Asks for the coordinates; nothing when the dialog is cancelled.
std::optional<TypedPoint> AskTypedPoint(const RenderJob& view, Ui& ui);

}  // namespace atacor
