// An armed mode of the map image (zoom window, centre, measure) as one object:
// while it is armed the controller hands it the map image's mouse events, and
// each event says whether the tool stays armed. A tool changes the view only
// through its host, which owns the view change.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/drawing/worldrect.h"
#include "viewer/mapview/commands.h"

namespace atacor {

// What a tool may see and do of the main map.
class ToolHost {
 public:
  virtual ~ToolHost() = default;
  // The main map's view (its render job): what its pixels stand for.
  virtual const RenderJob& View() const = 0;
  // The map image, for what a tool draws over the map.
  virtual Canvas& MapCanvas() = 0;
  // View changes, recorded in the view history and redrawn.
  virtual void ZoomTo(const WorldRect& rect) = 0;
  virtual void CentreOn(double x, double y) = 0;
  virtual void SetStatus(int panel, const std::string& text) = 0;
};

enum class ToolState { kArmed, kDone };

class Tool {
 public:
  virtual ~Tool() = default;
  virtual InteractionMode Mode() const = 0;
  // Left button pressed, pointer moved and left button released at a pixel of
  // the map image.
  virtual ToolState Press(int x, int y) = 0;
  virtual ToolState Move(int, int) { return ToolState::kArmed; }
  virtual ToolState Release(int, int) { return ToolState::kArmed; }
  // Right button or Escape: takes back what the tool drew; the tool is done.
  virtual void Cancel() {}
  // The map was drawn anew under the armed tool.
  virtual void Redrawn() {}
};

}  // namespace atacor
