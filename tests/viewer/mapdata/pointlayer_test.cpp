// Point layer: black discs of 500 m drawn where the projection puts them, and
// the capacity fixed at construction.
#include <gtest/gtest.h>

#include "tests/viewer/mapdata/support.h"

namespace atacor::testing {
namespace {
TEST(PointLayerTest, DrawsBlackDiscsOfFiveHundredMetresInThePenColourHeld) {
  fixtures::TempDirectory dir;
  fx::PointFileRecord hidden{300, 300};
  hidden.cellMask = {0, 0, 0, 0, 0, 0, 0, 0x01};
  ASSERT_TRUE(fx::WritePointLayer(dir.path(), "P", {{1000, 2000}, hidden, {2999, 0, false}}));
  struct Case {
    double scale;
    int radius;
  };
  for (Case c : {Case{0.01, 5}, Case{0.001, 0}, Case{0.0139, 6}}) {
    SCOPED_TRACE(c.scale);
    TestView view(c.scale);
    view.job.cellMask[7] = 0xFE;
    view.canvas.state().penColour = 0x00AA00;  // the outline keeps the canvas's pen colour
    PvPointLayer layer(dir.path(), "P", 1000);
    ASSERT_EQ(layer.Count(), 2);
    layer.Draw(view.job, view.canvas);
    auto discs = view.canvas.Calls("Ellipse");
    ASSERT_EQ(discs.size(), 1u);
    const int px = static_cast<int>(c.scale * 1000 + 0.5), py = 1000 - static_cast<int>(c.scale * 2000 + 0.5);
    EXPECT_EQ(discs[0].points, (std::vector<Point>{{px - c.radius, py - c.radius}, {px + c.radius, py + c.radius}}));
    EXPECT_EQ(discs[0].brushColour, 0);
    EXPECT_EQ(discs[0].brushStyle, BrushStyle::Solid);
    EXPECT_EQ(discs[0].penColour, 0x00AA00);
    EXPECT_EQ(discs[0].penWidth, 1);
    EXPECT_EQ(discs[0].penMode, PenMode::Copy);
  }
}

// A disc is left out only where its box and outline lie beside the picture:
// at 0.01 px/m its radius is 5 pixels.
TEST(PointLayerTest, DiscsBesideThePictureAreLeftOut) {
  struct Case {
    Point centre;  // its pixel
    bool drawn;
  };
  const Case cases[] = {{{-7, 500}, true},  {{-8, 500}, false},  {{1006, 500}, true}, {{1007, 500}, false},
                        {{500, -7}, true},  {{500, -8}, false},  {{500, 1006}, true}, {{500, 1007}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.centre.x << "," << c.centre.y);
    fixtures::TempDirectory dir;
    // Map points whose pixels are the centres (truncation toward zero of 0.01 x + 0.5).
    auto map = [](int p) { return p >= 0 ? 100.0f * p : 100.0f * p - 75.0f; };
    ASSERT_TRUE(fx::WritePointLayer(dir.path(), "P", {{map(c.centre.x), map(1000 - c.centre.y)}}));
    TestView view(0.01);
    PvPointLayer layer(dir.path(), "P", 10);
    layer.Draw(view.job, view.canvas);
    const auto discs = view.canvas.Calls("Ellipse");
    ASSERT_EQ(discs.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(discs[0].points[0], (Point{c.centre.x - 5, c.centre.y - 5}));
    }
    EXPECT_EQ(view.canvas.state().brushColour, 0);
    EXPECT_EQ(view.canvas.state().penWidth, 1);
  }
}

// Through a job's projection, discs and texts stand where it puts their points;
// their sizes follow the job's scales.
TEST(PointLayerTest, DiscsAndTextsStandWhereTheProjectionPutsThem) {
  fixtures::TempDirectory dir;
  ASSERT_TRUE(fx::WritePointLayer(dir.path(), "P", {{1000, 2000}}));
  fx::AnnotFileRecord a;
  a.type = 12;
  a.text = "Arica";
  a.textHeight = 1000;
  a.anchor = {1000, 2000};
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "P", {a}));
  const AffineProjection shifted(0.01, 0, 40, 0, 0.01, 300);  // 40 px east and 300 px north: (50, 680)
  TestView view(0.01);
  view.job.projection = &shifted;
  PvPointLayer points(dir.path(), "P", 10);
  PvAnnotLayer texts(dir.path(), "P", 10);
  points.Draw(view.job, view.canvas);
  texts.Draw(view.job, view.canvas);
  const auto discs = view.canvas.Calls("Ellipse");
  ASSERT_EQ(discs.size(), 1u);
  EXPECT_EQ(discs[0].points, (std::vector<Point>{{45, 675}, {55, 685}}));
  const auto labels = view.canvas.Calls("TextOut");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].points[0], (Point{57, 674}));  // right of the 5 px disc, 2 px clear, centred on it
  EXPECT_EQ(labels[0].fontSize, 10);
}

TEST(PointLayerTest, CapacityIsExact) {
  fixtures::TempDirectory dir;
  RecordingUi ui;
  TestView view;
  std::vector<fx::PointFileRecord> points(1000, fx::PointFileRecord{1, 1});
  ASSERT_TRUE(fx::WritePointLayer(dir.path(), "P", points));
  EXPECT_EQ(PvPointLayer(dir.path(), "P", 1000).Count(), 1000);
  fx::HeaderOptions h;
  h.count = 1001;
  ASSERT_TRUE(fx::WritePointLayer(dir.path(), "P", points, h));
  EXPECT_EQ(PvPointLayer(dir.path(), "P", 1000).Count(), 0);
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
}  // namespace atacor::testing
