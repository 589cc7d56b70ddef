// The centre tool through the controller: the view it moves to, the press
// that cannot move it, and the cancel.
#include <gtest/gtest.h>

#include "tests/viewer/mapview/controller_fixture.h"

namespace atacor::mapviewtest {
namespace {

TEST_F(ControllerTest, PressCentresTheViewOnThePoint) {
  controller.ZoomTo(WorldRect{40000, 20000, 60000, 32000});  // 20 x 12 km, 50 m a pixel
  const int views = HistoryCount(), clears = Clears(map);
  Button(Command::kCentre);
  EXPECT_EQ(controller.Mode(), InteractionMode::kCentreArmed);
  Move({300, 30});
  EXPECT_TRUE(StillInverted(map).empty());
  EXPECT_EQ(Clears(map), clears);
  Press({300, 30});  // 55 km east, 30.5 km north
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_TRUE(SameRect(Window(), {45000, 24500, 65000, 36500}));
  EXPECT_EQ(HistoryCount(), views + 1);
  EXPECT_EQ(Clears(map), clears + 1);
  EXPECT_EQ(StillInverted(overview).size(), 4u);

  // Near the corner the window stops at the map's edges.
  controller.ZoomTo(WorldRect{75000, 45000, 95000, 57000});
  Button(Command::kCentre);
  Press({390, 5});  // 94.5 km east, 56.75 km north
  EXPECT_TRUE(SameRect(Window(), {80000, 48000, 100000, 60000}));
  EXPECT_EQ(HistoryCount(), views + 3);
}

// With the whole map on screen there is nowhere to move: the tool is done
// without a redraw or a new view.
TEST_F(ControllerTest, CentreThatCannotMoveLeavesThePicture) {
  const WorldRect whole = Window();
  const int views = HistoryCount(), clears = Clears(map);
  Button(Command::kCentre);
  Press({30, 200});
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_TRUE(SameRect(Window(), whole));
  EXPECT_EQ(HistoryCount(), views);
  EXPECT_EQ(Clears(map), clears);

  Button(Command::kCentre);
  controller.DispatchCommand(CommandSource::kButton, Command::kLeftPress, 300, 30);
  EXPECT_EQ(controller.Mode(), InteractionMode::kCentreArmed) << "a press that is not on the map";
  const size_t drawn = map.calls.size();
  RightPress({300, 30});
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_EQ(map.calls.size(), drawn);
}

}  // namespace
}  // namespace atacor::mapviewtest
