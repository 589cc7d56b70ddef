// The pictures of the twelve navigation buttons, drawn in code: each glyph has
// an enabled and a greyed state, and is painted from its vectors at the size
// and device pixel ratio it is shown at.
#pragma once

#include <QIcon>

namespace atacor {

enum class Glyph {
  PanUp,
  PanRight,
  PreviousView,
  PanLeft,
  PanDown,
  NextView,
  FullExtent,
  ZoomWindow,
  CentreDisplay,
  ZoomIn,
  ZoomOut,
  Refresh,
};

QIcon NavigationGlyph(Glyph glyph);

}  // namespace atacor
