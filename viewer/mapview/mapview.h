// What the point query and the place search need of the main window to move
// the view: the loaded-region flag, the main display context with its image
// size, the view history and the two redraw routines. The main window
// implements it; tests implement it over a plain canvas.
#pragma once

#include "viewer/drawing/displaycontext.h"
#include "viewer/drawing/vistas.h"

namespace atacor {

class MapView {
 public:
  virtual ~MapView() = default;
  virtual bool RegionLoaded() const = 0;
  virtual DisplayContext& MainContext() = 0;
  virtual PvVistas& Views() = 0;
  virtual int ImageWidth() const = 0;
  virtual int ImageHeight() const = 0;
  virtual void DrawMap() = 0;
  virtual void ToggleOverviewFrame() = 0;
  // Brings the screen up to date with the map and overview images now,
  // before a modal window takes over the event loop (the cross marker and a
  // new view must show while the report or a warning is open).
  virtual void PresentNow() {}
};

}  // namespace atacor
