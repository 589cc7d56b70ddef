// The canvas rebuilds its QPainter pen and brush only when a setter changes
// them. Calls that use the painter for something else in between (text,
// rectangle fills, Image()) must not leave their own pen or mode behind.
#include <gtest/gtest.h>

#include "platform/qt/qt_canvas.h"

using namespace atacor;

namespace {

TEST(QtCanvasStateTest, PenAndBrushSurviveTextRectanglesAndImage) {
  struct Case {
    const char* what;
    void (*between)(QtCanvas&);
  };
  const Case cases[] = {
      {"text in another colour", [](QtCanvas& c) { c.SetFontColour(0x00FF00); c.TextOut(0, 0, "Ab"); }},
      {"rectangle fill", [](QtCanvas& c) { c.FillRect({0, 30, 4, 34}); }},
      {"picture taken", [](QtCanvas& c) { (void)c.Image(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QtCanvas c(40, 40);
    c.SetPenColour(0x0000FF);
    c.SetPenWidth(1);
    c.SetBrushColour(0xFF0000);
    c.MoveTo(2, 20);
    c.LineTo(10, 20);
    k.between(c);
    // The same values again: nothing to rebuild, yet the line and the
    // polygon must come out in them.
    c.SetPenColour(0x0000FF);
    c.SetBrushColour(0xFF0000);
    c.MoveTo(2, 25);
    c.LineTo(10, 25);
    const Point box[] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}};
    c.Polygon(box, 4);
    EXPECT_EQ(c.PixelAt(5, 25), 0x0000FF);
    EXPECT_EQ(c.PixelAt(25, 25), 0xFF0000);
    EXPECT_EQ(c.PixelAt(20, 25), 0x0000FF);  // outline in the pen colour
  }
}

TEST(QtCanvasStateTest, ExclusiveOrModeSurvivesARectangleFillInBetween) {
  QtCanvas c(40, 40);
  c.SetBrushColour(0x123456);
  c.FillRect({0, 0, 40, 40});
  const QImage before = c.Image().copy();
  c.SetPenColour(0x30FFFF);
  c.SetPenMode(PenMode::Xor);
  c.MoveTo(2, 10);
  c.LineTo(30, 10);
  c.SetBrushColour(0x123456);
  c.FillRect({35, 35, 38, 38});  // same colour as under it: changes no pixel
  c.SetPenMode(PenMode::Xor);
  c.MoveTo(2, 10);
  c.LineTo(30, 10);
  EXPECT_TRUE(c.Image() == before);
}

}  // namespace
