// Where the report window opens: beside the point it reports, on the side
// of the screen away from it, so that the cross marking the point stays in
// sight. Screen coordinates, y down.
#pragma once

namespace atacor {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The window's rectangle of the given size on screen (the screen's free
// area): beside the point, left or right of it where there is more room,
// else above or below it; a window too big for any side goes into the
// screen's corner farthest from the point. It is kept on screen, and keeps
// gap pixels from the point where it stands beside it.
ScreenRect PlaceBeside(const ScreenRect& screen, int width, int height, int pointX, int pointY, int gap = 24);

}  // namespace atacor
