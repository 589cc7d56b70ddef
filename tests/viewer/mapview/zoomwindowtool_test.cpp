// The zoom window tool through the controller: the rubber band on the map
// image as it is pressed, dragged, released and cancelled, and the view it
// zooms to.
#include <gtest/gtest.h>

#include "tests/viewer/mapview/controller_fixture.h"

namespace atacor::mapviewtest {
namespace {

// Dragged either way, the band gives the same rectangle: 20..60 km east and
// 20..50 km north (pixels 80..240 and 40..160 at 250 m a pixel), shown at the
// image's 5:3 from its lower-left corner.
TEST_F(ControllerTest, PressMovePressZoomsToTheBand) {
  const WorldRect expected{20000, 20000, 70000, 50000};
  const struct {
    Point from, to;
  } drags[] = {{{80, 40}, {240, 160}}, {{240, 160}, {80, 40}}, {{80, 160}, {240, 40}}};
  for (const auto& drag : drags) {
    controller.FullExtent();
    const int views = HistoryCount(), clears = Clears(map);
    Button(Command::kZoomWindow);
    EXPECT_EQ(controller.Mode(), InteractionMode::kZoomArmed);
    Move(drag.to);
    EXPECT_TRUE(StillInverted(map).empty()) << "no band before the first corner";
    Press(drag.from);
    EXPECT_EQ(controller.Mode(), InteractionMode::kZoomDragging);
    EXPECT_EQ(StillInverted(map), std::vector<Inverted>{Band(drag.from, drag.from)});
    const Point middle{(drag.from.x + drag.to.x) / 2, (drag.from.y + drag.to.y) / 2};
    Move(middle);
    EXPECT_EQ(StillInverted(map), std::vector<Inverted>{Band(drag.from, middle)});
    Move(drag.to);
    EXPECT_EQ(StillInverted(map), std::vector<Inverted>{Band(drag.from, drag.to)});
    EXPECT_EQ(Clears(map), clears);
    Press(drag.to);
    EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
    EXPECT_TRUE(SameRect(Window(), expected));
    EXPECT_EQ(HistoryCount(), views + 1);
    EXPECT_EQ(Clears(map), clears + 1);
    EXPECT_TRUE(StillInverted(map).empty());
    EXPECT_EQ(StillInverted(overview).size(), 4u);
  }
}

// Two presses at one pixel ask for an empty rectangle: the window stays, is
// drawn again and recorded once more.
TEST_F(ControllerTest, TwoPressesAtOnePixelRecordTheSameWindow) {
  const WorldRect whole = Window();
  const int views = HistoryCount(), clears = Clears(map);
  Button(Command::kZoomWindow);
  Press({100, 100});
  Press({100, 100});
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_TRUE(SameRect(Window(), whole));
  EXPECT_EQ(HistoryCount(), views + 1);
  EXPECT_EQ(Clears(map), clears + 1);
}

// A release within three pixels of the first corner belongs to the click and
// keeps the band for the second click; further away it completes the drag.
// Only the left button counts, and only while the band is out.
TEST_F(ControllerTest, ReleaseAwayFromThePressCompletesTheDrag) {
  const Point corner{80, 40};
  const struct {
    Point at;
    bool zooms;
  } releases[] = {
      {{80, 40}, false}, {{83, 43}, false}, {{77, 37}, false}, {{84, 40}, true}, {{80, 36}, true}, {{240, 160}, true},
  };
  for (const auto& release : releases) {
    controller.FullExtent();
    const int views = HistoryCount();
    Button(Command::kZoomWindow);
    Release(release.at);  // before the first corner: nothing
    EXPECT_EQ(controller.Mode(), InteractionMode::kZoomArmed);
    Press(corner);
    Move(release.at);
    controller.MouseUp(false, release.at.x, release.at.y);
    EXPECT_EQ(controller.Mode(), InteractionMode::kZoomDragging);
    Release(release.at);
    EXPECT_EQ(controller.Mode(), release.zooms ? InteractionMode::kIdle : InteractionMode::kZoomDragging)
        << release.at.x << "," << release.at.y;
    EXPECT_EQ(HistoryCount(), views + (release.zooms ? 1 : 0));
    if (!release.zooms) {
      EXPECT_EQ(StillInverted(map), std::vector<Inverted>{Band(corner, release.at)});
      RightPress(release.at);
    }
  }
  // The drag to (240, 160) zoomed to the rectangle of the two corners.
  EXPECT_TRUE(SameRect(Window(), {20000, 20000, 70000, 50000}));
}

// A right press takes the band away and leaves view, history and picture as
// they were; presses and moves from elsewhere than the map do nothing.
TEST_F(ControllerTest, RightPressRemovesTheBand) {
  const WorldRect whole = Window();
  const int views = HistoryCount(), clears = Clears(map);
  Button(Command::kZoomWindow);
  controller.DispatchCommand(CommandSource::kButton, Command::kLeftPress, 80, 40);
  EXPECT_EQ(controller.Mode(), InteractionMode::kZoomArmed);
  RightPress({80, 40});
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_TRUE(map.Calls("FocusRect").empty());

  Button(Command::kZoomWindow);
  Press({80, 40});
  Move({200, 150});
  controller.DispatchCommand(CommandSource::kButton, Command::kMouseMove, 10, 10);
  controller.DispatchCommand(CommandSource::kButton, Command::kLeftPress, 10, 10);
  EXPECT_EQ(StillInverted(map), std::vector<Inverted>{Band({80, 40}, {200, 150})});
  RightPress({200, 150});
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_TRUE(StillInverted(map).empty());
  EXPECT_TRUE(SameRect(Window(), whole));
  EXPECT_EQ(HistoryCount(), views);
  EXPECT_EQ(Clears(map), clears);
}

}  // namespace
}  // namespace atacor::mapviewtest
