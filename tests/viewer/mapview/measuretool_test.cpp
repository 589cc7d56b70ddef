// The measure tool through the controller: the geodesic length in the status
// panel as points are added and the pointer moves, the line on the map image
// that follows the pointer, survives a redraw and goes without a trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/viewer/mapview/controller_fixture.h"
#include "viewer/query/geographic.h"

namespace atacor::mapviewtest {
namespace {

class MeasureTest : public ControllerTest {
 protected:
  // Metres along the ellipsoid between the ground points of two pixels.
  double Metres(Point a, Point b) {
    double lonA = 0, latA = 0, lonB = 0, latB = 0;
    EXPECT_TRUE(UtmToLonLat(WorldX(a.x) + querytest::kOriginX, WorldY(a.y) + querytest::kOriginY, lonA, latA));
    EXPECT_TRUE(UtmToLonLat(WorldX(b.x) + querytest::kOriginX, WorldY(b.y) + querytest::kOriginY, lonB, latB));
    return GeodesicDistance(lonA, latA, lonB, latB);
  }
  static std::string Text(double metres) {
    char text[64];
    std::snprintf(text, sizeof text, "Distancia: %.2f km", metres / 1000);
    return text;
  }
  static Inverted Segment(Point a, Point b) { return {"Line", {a, b}, PenMode::Xor, 0xFFFFFF, 1}; }
};

TEST_F(MeasureTest, TheStatusPanelShowsTheLengthToThePointer) {
  const Point a{40, 200}, b{200, 120}, c{360, 40};
  Button(Command::kMeasure);
  EXPECT_EQ(controller.Mode(), InteractionMode::kMeasuring);
  EXPECT_EQ(Panel(kDistancePanel), "Distancia: 0.00 km");
  Move(c);  // no point yet: nothing to measure
  EXPECT_EQ(Panel(kDistancePanel), "Distancia: 0.00 km");
  EXPECT_EQ(Panel(1), "");

  Press(a);
  EXPECT_EQ(Panel(kDistancePanel), "Distancia: 0.00 km");
  Move(b);
  EXPECT_EQ(Panel(kDistancePanel), Text(Metres(a, b)));
  Press(b);
  Move(c);
  EXPECT_EQ(Panel(kDistancePanel), Text(Metres(a, b) + Metres(b, c)));
  EXPECT_EQ(Panel(1), "") << "the zone panel stays empty while measuring";
  // Near the plane's length: two legs of 160 x 80 pixels at 250 m.
  EXPECT_NEAR(Metres(a, b) + Metres(b, c), 2 * 250 * std::hypot(160, 80), 900);

  // The right press ends at the last point, without the pointer.
  RightPress(c);
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_EQ(Panel(kDistancePanel), Text(Metres(a, b)));

  // Armed again, the measure starts from nothing.
  Button(Command::kMeasure);
  EXPECT_EQ(Panel(kDistancePanel), "Distancia: 0.00 km");
  Move(a);
  EXPECT_TRUE(StillInverted(map).empty());
  RightPress(a);
}

TEST_F(MeasureTest, TheLineFollowsThePointerSurvivesARedrawAndLeavesNoTrace) {
  const Point a{40, 200}, b{200, 120}, c{360, 40}, d{300, 200};
  const int clears = Clears(map);
  Button(Command::kMeasure);
  Press(a);
  EXPECT_TRUE(StillInverted(map).empty()) << "a point alone draws nothing";
  Move(b);
  EXPECT_EQ(StillInverted(map), std::vector<Inverted>{Segment(a, b)});
  Move(c);
  EXPECT_EQ(StillInverted(map), std::vector<Inverted>{Segment(a, c)});
  Press(c);
  Move(d);
  EXPECT_EQ(StillInverted(map), (std::vector<Inverted>{Segment(a, c), Segment(c, d)}));
  EXPECT_EQ(Clears(map), clears);

  // Drawn again on the new picture, the line is there once.
  controller.DrawMap();
  EXPECT_EQ(Clears(map), clears + 1);
  EXPECT_EQ(StillInverted(map), (std::vector<Inverted>{Segment(a, c), Segment(c, d)}));
  Move(b);
  EXPECT_EQ(StillInverted(map), (std::vector<Inverted>{Segment(a, c), Segment(c, b)}));

  RightPress(b);
  EXPECT_TRUE(StillInverted(map).empty());
  controller.DrawMap();
  EXPECT_TRUE(StillInverted(map).empty()) << "idle, a redraw draws no line";
}

}  // namespace
}  // namespace atacor::mapviewtest
