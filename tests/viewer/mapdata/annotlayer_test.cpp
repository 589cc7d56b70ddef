// Annotation layer: the class table and the text size rules (both record
// sizes: tests/formats/layer_writer_test).
#include <gtest/gtest.h>

#include "tests/viewer/mapdata/support.h"

namespace atacor::testing {
namespace {
TEST(AnnotLayerTest, ClassTable) {
  struct Case {
    int type;
    std::string font;
    bool bold;
    Colour colour;
  };
  const Colour blue = 0xFF0000, maroon = 0x000080, black = 0, red = 0x0000FF, navy = 0x800000, green = 0x008000;
  const std::vector<Case> cases = {
      {1, "Georgia Ref", false, blue},  {4, "Georgia Ref", false, blue},   {5, "Georgia Ref", true, blue},
      {21, "Georgia Ref", true, blue},  {7, "Courier New", false, maroon}, {8, "Courier New", true, maroon},
      {10, "Arial", true, black},       {11, "Arial", false, black},       {13, "Arial", false, black},
      {14, "Verdana", false, red},      {16, "Verdana", false, red},       {18, "MS Sans Serif", true, navy},
      {0, "Arial", true, green},        {6, "Arial", true, green},         {9, "Arial", true, green},
      {17, "Arial", true, green},       {19, "Arial", true, green},        {20, "Arial", true, green},
      {22, "Arial", true, green},       {-1, "Arial", true, green},
  };
  fixtures::TempDirectory dir;
  std::vector<fx::AnnotFileRecord> items;
  for (const Case& c : cases) {
    fx::AnnotFileRecord a;
    a.type = c.type;
    a.text = "t" + std::to_string(c.type);
    a.textHeight = 1000;
    items.push_back(a);
  }
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "A", items));
  TestView view(0.01);
  PvAnnotLayer layer(dir.path(), "A", 2000);
  layer.Draw(view.job, view.canvas);
  auto texts = view.canvas.Calls("TextOut");
  ASSERT_EQ(texts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].type);
    EXPECT_EQ(texts[i].fontName, cases[i].font);
    EXPECT_EQ(texts[i].bold, cases[i].bold);
    EXPECT_NE(texts[i].bold, texts[i].italic);  // exactly one of the two
    EXPECT_EQ(texts[i].fontColour, cases[i].colour);
    EXPECT_EQ(texts[i].brushStyle, BrushStyle::Clear);
    EXPECT_EQ(texts[i].text, "t" + std::to_string(cases[i].type));
  }
  EXPECT_EQ(view.canvas.state().brushStyle, BrushStyle::Solid);  // restored after each text
}

TEST(AnnotLayerTest, SizeFollowsZoomBetweenTwoAndFifteenPoints) {
  fixtures::TempDirectory dir;
  fx::AnnotFileRecord a;
  a.text = "Arica";
  a.textHeight = 1000;
  a.anchor = {1000, 2000};
  fx::AnnotFileRecord hidden = a;
  hidden.cellMask = {};
  fx::AnnotFileRecord deleted = a;
  deleted.active = false;
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "A", {a, hidden, deleted}));
  struct Case {
    double scale;
    int size;          // 0: not drawn
    double ratio = 1;  // picture pixels per screen pixel: the size is in screen pixels
  };
  for (Case c : {Case{0.001, 0}, Case{0.0019, 0}, Case{0.002, 2}, Case{0.015, 15}, Case{0.05, 15},
                 Case{0.01, 5, 2}, Case{0.004, 2, 2}, Case{0.0039, 0, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.scale << " at " << c.ratio);
    TestView view(c.scale);
    view.job.pixelRatio = c.ratio;
    PvAnnotLayer layer(dir.path(), "A", 2000);
    EXPECT_EQ(layer.Count(), 2);
    layer.Draw(view.job, view.canvas);
    auto texts = view.canvas.Calls("TextOut");
    ASSERT_EQ(texts.size(), c.size ? 1u : 0u);
    if (c.size) {
      EXPECT_EQ(texts[0].fontSize, c.size);
      EXPECT_EQ(texts[0].points[0], (Point{static_cast<int>(c.scale * 1000 + 0.5), 1000 - static_cast<int>(c.scale * 2000 + 0.5)}));
    }
  }
}

}  // namespace
}  // namespace atacor::testing
