// The main window's commands as its dispatcher receives them, where they come
// from, and what the map image waits for.
#pragma once

namespace atacor {

// Buttons and menu items send their command without a position; the map
// image sends its mouse events with the pixel they happened at.
enum class CommandSource { kButton, kMapImage };

enum class Command {
  kMouseMove,
  kPanUp,
  kPanRight,
  kPanDown,
  kPanLeft,
  kZoomIn,
  kZoomOut,
  kZoomWindow,  // arms the zoom window tool
  kCentre,      // arms the centre tool
  kPreviousView,
  kNextView,
  kLeftPress,
  kRightPress,
  kPlaceSearch,  // "Buscar Lugar"
  kTypedPoint,   // "Confirmar Valor"
  kMeasure,      // "Medir distancia": arms the measure tool
};

// Idle, or the armed tool and its step; the window is busy when not idle.
enum class InteractionMode { kIdle, kZoomArmed, kZoomDragging, kCentreArmed, kMeasuring };

}  // namespace atacor
