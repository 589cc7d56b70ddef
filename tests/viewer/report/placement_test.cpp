// The report window beside its point: on the roomier side, on screen, never
// over the point while it fits beside it.
#include <gtest/gtest.h>

#include "viewer/report/placement.h"

namespace atacor {
namespace {

TEST(PlaceBeside, KeepsThePointInSightOnTheRoomierSide) {
  const ScreenRect screen{0, 0, 1920, 1080};
  const struct {
    const char* what;
    int x, y;
    ScreenRect expected;
  } cases[] = {
      {"left half: to its right", 500, 500, {524, 276, 583, 448}},
      {"right half: to its left", 1500, 500, {893, 276, 583, 448}},
      {"near the top: kept on screen", 300, 40, {324, 0, 583, 448}},
      {"near the bottom: kept on screen", 1700, 1070, {1093, 632, 583, 448}},
  };
  for (const auto& c : cases) {
    const ScreenRect placed = PlaceBeside(screen, 583, 448, c.x, c.y);
    EXPECT_EQ(placed.x, c.expected.x) << c.what;
    EXPECT_EQ(placed.y, c.expected.y) << c.what;
    EXPECT_EQ(placed.width, 583);
    EXPECT_FALSE(placed.Contains(c.x, c.y)) << c.what;
  }
}

TEST(PlaceBeside, AboveOrBelowWhenNoSideIsWideEnoughAndACornerWhenNothingFits) {
  const ScreenRect screen{100, 50, 800, 1000};  // a narrow, tall screen that does not start at 0
  ScreenRect placed = PlaceBeside(screen, 600, 300, 500, 300);
  EXPECT_EQ(placed.y, 324) << "below: more room there";
  EXPECT_EQ(placed.x, 200);
  EXPECT_FALSE(placed.Contains(500, 300));
  placed = PlaceBeside(screen, 600, 300, 500, 900);
  EXPECT_EQ(placed.y, 576) << "above";
  // Too big for any side: the far corner, on screen.
  placed = PlaceBeside(screen, 700, 900, 200, 100);
  EXPECT_EQ(placed.y, 124) << "just fits below";
  EXPECT_EQ(placed.x, 100);
  placed = PlaceBeside(screen, 700, 950, 200, 100);
  EXPECT_EQ(placed.x, 200);
  EXPECT_EQ(placed.y, 100);
  placed = PlaceBeside(screen, 2000, 2000, 200, 100);
  EXPECT_EQ(placed.x, 100) << "larger than the screen: from its corner";
  EXPECT_EQ(placed.y, 50);
}

}  // namespace
}  // namespace atacor
