// Pixel rules of the Qt canvas that the drawing code relies on.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/qt/qt_canvas.h"

using namespace atacor;

namespace {
bool SameImage(QtCanvas& a, const QImage& b) { return a.Image() == b; }

void Scribble(QtCanvas& c) {
  c.SetBrushColour(0x123456);
  c.FillRect({5, 5, 30, 20});
  c.SetBrushColour(0x00FF00);
  c.FillRect({20, 10, 60, 50});
}
}  // namespace

TEST(QtCanvasTest, LineToLeavesTheEndPixelAndFillRectItsFarEdges) {
  QtCanvas c(20, 20);
  c.SetPenColour(0x0000FF);
  c.SetPenWidth(1);
  c.MoveTo(2, 5);
  c.LineTo(10, 5);
  EXPECT_EQ(c.PixelAt(2, 5), 0x0000FF);
  EXPECT_EQ(c.PixelAt(9, 5), 0x0000FF);
  EXPECT_EQ(c.PixelAt(10, 5), 0xFFFFFF);

  c.SetBrushColour(0x00FF00);
  c.FillRect({0, 10, 4, 14});
  EXPECT_EQ(c.PixelAt(0, 10), 0x00FF00);
  EXPECT_EQ(c.PixelAt(3, 13), 0x00FF00);
  EXPECT_EQ(c.PixelAt(4, 13), 0xFFFFFF);
  EXPECT_EQ(c.PixelAt(3, 14), 0xFFFFFF);
  EXPECT_EQ(c.PixelAt(-1, 0), -1);
}

TEST(QtCanvasTest, InvertingModesRestoreWhenDrawnTwice) {
  QtCanvas c(64, 64);
  Scribble(c);
  QImage before = c.Image().copy();

  for (PenMode mode : {PenMode::Xor, PenMode::Not}) {
    for (int width : {1, 2, 3}) {
      c.SetPenColour(0x30FFFF);
      c.SetPenWidth(width);
      c.SetPenMode(mode);
      for (int pass = 0; pass < 2; ++pass) {
        c.MoveTo(3, 8);
        c.LineTo(50, 8);
        c.MoveTo(25, 2);
        c.LineTo(25, 60);
      }
      EXPECT_TRUE(SameImage(c, before)) << "mode " << int(mode) << " width " << width;
    }
  }
  c.SetPenMode(PenMode::Xor);
  c.SetPenWidth(1);
  c.MoveTo(3, 8);
  c.LineTo(50, 8);
  EXPECT_FALSE(SameImage(c, before));
}

TEST(QtCanvasTest, FocusRectInvertsAndRestores) {
  QtCanvas c(64, 64);
  Scribble(c);
  QImage before = c.Image().copy();
  for (Rect r : {Rect{10, 10, 40, 30}, Rect{40, 30, 10, 10}, Rect{10, 10, 11, 30}, Rect{5, 5, 5, 5}}) {
    c.DrawFocusRect(r);
    c.DrawFocusRect(r);
    EXPECT_TRUE(SameImage(c, before));
  }
  c.DrawFocusRect({10, 10, 40, 30});
  EXPECT_EQ(c.PixelAt(10, 10), 0xFFFFFF ^ 0x123456);
  EXPECT_EQ(c.PixelAt(11, 10), 0x123456);
}

