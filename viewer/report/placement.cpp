// Placing the report window beside its point.
#include "viewer/report/placement.h"

#include <algorithm>

namespace atacor {

namespace {

// The start of a length placed around centre within [low, high).
int Centred(int centre, int length, int low, int high) {
  return std::max(low, std::min(centre - length / 2, high - length));
}

}  // namespace

ScreenRect PlaceBeside(const ScreenRect& screen, int width, int height, int pointX, int pointY, int gap) {
  const int right = screen.x + screen.width, bottom = screen.y + screen.height;
  const int roomRight = right - (pointX + gap), roomLeft = pointX - gap - screen.x;
  const int roomBelow = bottom - (pointY + gap), roomAbove = pointY - gap - screen.y;
  ScreenRect placed{0, 0, width, height};
  if (width <= std::max(roomRight, roomLeft)) {
    placed.x = roomRight >= roomLeft ? pointX + gap : pointX - gap - width;
    placed.y = Centred(pointY, height, screen.y, bottom);
  } else if (height <= std::max(roomBelow, roomAbove)) {
    placed.y = roomBelow >= roomAbove ? pointY + gap : pointY - gap - height;
    placed.x = Centred(pointX, width, screen.x, right);
  } else {
    placed.x = roomRight >= roomLeft ? right - width : screen.x;
    placed.y = roomBelow >= roomAbove ? bottom - height : screen.y;
  }
  placed.x = std::max(screen.x, std::min(placed.x, right - width));
  placed.y = std::max(screen.y, std::min(placed.y, bottom - height));
  return placed;
}

}  // namespace atacor
