// The canvas paints thin solid lines and polygon fills itself and the rest
// with QPainter: the two must meet in one picture, in every pen mode.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/qt_canvas.h"

using namespace atacor;

namespace {

void Background(QtCanvas& c) {
  c.SetBrushColour(0x123456);
  c.FillRect({0, 0, 40, 40});
  c.SetBrushColour(0x00FF00);
  c.FillRect({10, 5, 30, 35});
}

TEST(QtCanvasDirectTest, PolygonIsFilledThenOutlinedIncludingItsFarEdges) {
  QtCanvas c(12, 12);
  c.SetPenColour(0xFF0000);
  c.SetPenWidth(1);
  c.SetBrushColour(0x0000FF);
  const Point box[] = {{2, 3}, {8, 3}, {8, 7}, {2, 7}};
  c.Polygon(box, 4);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool outline = (x >= 2 && x <= 8 && (y == 3 || y == 7)) || (y >= 3 && y <= 7 && (x == 2 || x == 8));
      const bool inside = x > 2 && x < 8 && y > 3 && y < 7;
      const Colour expected = outline ? 0xFF0000 : inside ? 0x0000FF : 0xFFFFFF;
      ASSERT_EQ(c.PixelAt(x, y), expected) << x << "," << y;
    }

  // A clear brush outlines only; a clear pen fills only the centre interior.
  QtCanvas d(12, 12);
  d.SetPenColour(0xFF0000);
  d.SetBrushStyle(BrushStyle::Clear);
  d.Polygon(box, 4);
  EXPECT_EQ(d.PixelAt(5, 5), 0xFFFFFF);
  EXPECT_EQ(d.PixelAt(8, 7), 0xFF0000);
  d.SetBrushStyle(BrushStyle::Solid);
  d.SetBrushColour(0x0000FF);
  d.SetPenStyle(PenStyle::Clear);
  const Point other[] = {{3, 8}, {6, 8}, {6, 11}, {3, 11}};
  d.Polygon(other, 4);
  EXPECT_EQ(d.PixelAt(3, 8), 0x0000FF);
  EXPECT_EQ(d.PixelAt(5, 10), 0x0000FF);
  EXPECT_EQ(d.PixelAt(6, 10), 0xFFFFFF);
  EXPECT_EQ(d.PixelAt(5, 11), 0xFFFFFF);
}

TEST(QtCanvasDirectTest, ThinPolylinesInInvertingModesRestoreWhenDrawnTwice) {
  // Diagonal and steep segments, a joint revisited, and a part off the canvas.
  const Point path[] = {{3, 3}, {30, 9}, {12, 33}, {12, 33}, {36, 20}, {5, 30}, {-20, 12}, {20, -9}};
  for (PenMode mode : {PenMode::Xor, PenMode::Not}) {
    SCOPED_TRACE(int(mode));
    QtCanvas c(40, 40);
    Background(c);
    const QImage before = c.Image().copy();
    c.SetPenColour(0x30FFFF);
    c.SetPenWidth(1);
    c.SetPenMode(mode);
    c.Polyline(path, 8);
    EXPECT_NE(c.Image(), before);
    // The first point is painted once, as a copy-mode stroke would paint it.
    const Colour under = FromQRgb(before.pixel(3, 3));
    EXPECT_EQ(c.PixelAt(3, 3), mode == PenMode::Xor ? (under ^ 0x30FFFF) : (under ^ 0xFFFFFF));
    c.Polyline(path, 8);
    EXPECT_EQ(c.Image(), before);
  }
}

TEST(QtCanvasDirectTest, OwnPixelsAndPainterPixelsLandInTheSamePicture) {
  QtCanvas c(30, 30);
  c.SetPenColour(0x0000FF);
  c.MoveTo(0, 2);
  c.LineTo(20, 2);  // own line code
  c.SetPenWidth(3);
  c.MoveTo(0, 10);
  c.LineTo(20, 10);  // painter, wide pen
  c.SetPenWidth(1);
  c.SetPenStyle(PenStyle::Dot);
  c.MoveTo(0, 20);
  c.LineTo(20, 20);  // painter, dotted
  c.SetPenStyle(PenStyle::Solid);
  c.MoveTo(0, 25);
  c.LineTo(20, 25);  // own again, after the painter opened
  const QImage& image = c.Image();
  EXPECT_EQ(FromQRgb(image.pixel(10, 2)), 0x0000FF);
  EXPECT_EQ(FromQRgb(image.pixel(10, 10)), 0x0000FF);
  EXPECT_EQ(FromQRgb(image.pixel(10, 25)), 0x0000FF);
  int dots = 0;
  for (int x = 0; x < 20; ++x) dots += FromQRgb(image.pixel(x, 20)) == 0x0000FF;
  EXPECT_GT(dots, 3);
  EXPECT_LT(dots, 20);
}

TEST(QtCanvasDirectTest, PicturesTakenEarlierDoNotChange) {
  QtCanvas c(20, 20);
  c.SetPenColour(0x0000FF);
  const QImage earlier = c.Image();  // shares the pixels until the canvas writes
  c.MoveTo(2, 5);
  c.LineTo(15, 5);
  c.SetBrushColour(0x00FF00);
  const Point tri[] = {{2, 8}, {15, 8}, {8, 18}};
  c.Polygon(tri, 3);
  c.FillRect({0, 0, 3, 3});
  EXPECT_EQ(FromQRgb(earlier.pixel(5, 5)), 0xFFFFFF);
  EXPECT_EQ(FromQRgb(earlier.pixel(8, 10)), 0xFFFFFF);
  EXPECT_EQ(FromQRgb(earlier.pixel(1, 1)), 0xFFFFFF);
  EXPECT_EQ(c.PixelAt(5, 5), 0x0000FF);
  EXPECT_EQ(c.PixelAt(8, 10), 0x00FF00);
  EXPECT_EQ(c.PixelAt(1, 1), 0x00FF00);
}

TEST(QtCanvasDirectTest, TransparentPenPaintsBlackAndEmptyCanvasTakesEverything) {
  QtCanvas c(10, 10);
  c.SetPenColour(-1);
  c.MoveTo(1, 1);
  c.LineTo(8, 1);
  EXPECT_EQ(c.PixelAt(4, 1), 0x000000);

  QtCanvas empty(0, 0);
  const Point tri[] = {{0, 0}, {5, 0}, {0, 5}};
  empty.MoveTo(0, 0);
  empty.LineTo(5, 5);
  empty.Polyline(tri, 3);
  empty.Polygon(tri, 3);
  empty.FillRect({0, 0, 5, 5});
  empty.DrawFocusRect({0, 0, 5, 5});
  EXPECT_EQ(empty.PixelAt(0, 0), -1);
}

}  // namespace
