// A large rectangle fill is held back and written only where nothing painted
// over it: every sequence of drawings must give the picture (and the pixels
// PixelAt reads on the way) of a canvas that writes every fill at once. The
// reference canvas gets its large fills in strips too small to be held.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/qt_canvas.h"

using namespace atacor;

namespace {

// Larger than the streamed-write threshold, so that every kind of write runs.
constexpr int kWidth = 2000, kHeight = 1100;

using Step = std::function<void(Canvas&, bool reference)>;

// A rectangle fill; the reference writes it in strips of 40 rows.
Step Fill(Colour colour, Rect r) {
  return [colour, r](Canvas& c, bool reference) {
    c.SetBrushColour(colour);
    c.SetBrushStyle(BrushStyle::Solid);
    if (!reference) {
      c.FillRect(r);
      return;
    }
    for (int top = r.top; top < r.bottom; top += 40) c.FillRect({r.left, top, r.right, std::min(top + 40, r.bottom)});
  };
}

Step Polygon(Colour fill, Colour pen, PenStyle style, std::vector<Point> points) {
  return [=](Canvas& c, bool) {
    c.SetBrushColour(fill);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetPenColour(pen);
    c.SetPenWidth(1);
    c.SetPenStyle(style);
    c.SetPenMode(PenMode::Copy);
    c.Polygon(points.data(), static_cast<int>(points.size()));
  };
}

Step Line(Colour pen, PenMode mode, int width, std::vector<Point> points) {
  return [=](Canvas& c, bool) {
    c.SetPenColour(pen);
    c.SetPenWidth(width);
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenMode(mode);
    c.Polyline(points.data(), static_cast<int>(points.size()));
  };
}

Step Text(int x, int y) {
  return [=](Canvas& c, bool) {
    c.SetFont("Liberation Sans", 14, true, false);
    c.SetFontColour(0x0000FF);
    c.SetBrushStyle(BrushStyle::Clear);
    c.TextOut(x, y, "Pe\xF1" "aflor");
  };
}

const Rect kAll{0, 0, kWidth, kHeight};
const std::vector<Point> kDisc = {{1000, 20}, {1700, 300}, {1900, 600}, {1500, 1050}, {600, 1080}, {150, 700}, {300, 200}};
const std::vector<Point> kWhole = {{-50, -50}, {2100, -40}, {2050, 1200}, {-30, 1150}};
const std::vector<Point> kSmall = {{100, 100}, {180, 130}, {120, 190}};

struct Sequence {
  std::string name;
  std::vector<Step> steps;
};

TEST(QtCanvasHeldFill, EverySequenceGivesThePictureOfFillsWrittenAtOnce) {
  const std::vector<Sequence> sequences = {
      {"background, extent, fills, outlines, text",
       {Fill(0xE0E0E0, kAll), Fill(0xFFFFFF, {300, -10, 1500, 2000}), Polygon(0x8000C0, 0x8000C0, PenStyle::Solid, kDisc),
        Polygon(0x00FF00, 0x00FF00, PenStyle::Clear, kSmall), Line(0x004000, PenMode::Copy, 1, {{0, 0}, {1999, 1099}, {5, 900}}),
        Text(900, 500)}},
      {"a polygon over everything, then a rectangle over the polygon",
       {Fill(0xE0E0E0, kAll), Polygon(0x123456, 0x654321, PenStyle::Solid, kWhole), Fill(0x00FFFF, {500, 500, 600, 700}),
        Fill(0xFF00FF, {-100, 800, 3000, 1000}), Line(0, PenMode::Copy, 1, {{10, 10}, {20, 20}})}},
      {"more rectangles than are held",
       {Fill(0x111111, kAll), Fill(0x222222, {0, 0, 1000, 1100}), Fill(0x333333, {0, 0, 2000, 500}),
        Fill(0x444444, {700, 300, 900, 1000}), Fill(0x555555, {100, 100, 1900, 200}), Fill(0x666666, {0, 1050, 2000, 1100}),
        Polygon(0x777777, 0x888888, PenStyle::Solid, kDisc), Fill(0x999999, {800, 400, 1200, 800})}},
      {"inverting and wide lines and text straight after the hold",
       {Fill(0xE0E0E0, kAll), Line(0xFFFFFF, PenMode::Xor, 1, {{0, 5}, {1999, 700}}),
        Polygon(0xFF0000, 0x00FF00, PenStyle::Solid, kSmall), Fill(0xA0A0A0, {0, 0, 2000, 700}),
        Line(0x0000FF, PenMode::Copy, 7, {{40, 40}, {1900, 1000}}), Polygon(0xFF0000, 0x00FF00, PenStyle::Solid, kSmall),
        Fill(0xB0B0B0, {0, 0, 1000, 1100}), Text(10, 10)}},
      {"a hold after a hold",
       {Fill(0xE0E0E0, kAll), Polygon(0x00FF00, 0x00FF00, PenStyle::Solid, kDisc), Line(0, PenMode::Copy, 1, {{0, 0}, {9, 9}}),
        Fill(0x101010, {-5, -5, 1800, 1000}), Fill(0xF0F0F0, {100, 100, 1700, 900}),
        Polygon(0x0000FF, 0x0000FF, PenStyle::Solid, kSmall)}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    QtCanvas held(kWidth, kHeight), written(kWidth, kHeight);
    int step = 0;
    for (const Step& draw : s.steps) {
      draw(held, false);
      draw(written, true);
      ++step;
      // What PixelAt reads on the way, before the picture is taken.
      for (const Point p : {Point{0, 0}, Point{150, 140}, Point{1000, 500}, Point{1999, 1099}, Point{305, 5},
                            Point{1000, 20}, Point{600, 650}, Point{1650, 950}, Point{970, 520},
                            Point{1500, 405}, Point{16, 20}})
        ASSERT_EQ(held.PixelAt(p.x, p.y), written.PixelAt(p.x, p.y)) << "step " << step << " at " << p.x << "," << p.y;
    }
    ASSERT_TRUE(held.Image() == written.Image());
  }
}

TEST(QtCanvasHeldFill, ANewBitmapDropsWhatWasHeld) {
  QtCanvas c(kWidth, kHeight);
  c.SetBrushColour(0x00FF00);
  c.FillRect(kAll);
  c.Resize(kWidth, kHeight);
  EXPECT_EQ(c.PixelAt(10, 10), 0xFFFFFF);
  EXPECT_EQ(c.Image().pixel(1000, 1000), QColor(Qt::white).rgb());
  c.FillRect(kAll);
  c.ClearToTransparent();
  EXPECT_EQ(c.Image().pixel(10, 10), 0u);  // transparent
  // Drawing goes on as usual on the transparent bitmap.
  c.FillRect(kAll);
  const Point small[] = {{10, 10}, {50, 10}, {50, 50}};
  c.SetPenColour(0x0000FF);
  c.Polygon(small, 3);
  EXPECT_EQ(c.Image().pixel(1000, 1000), QColor(0, 255, 0).rgb());
  EXPECT_EQ(c.Image().pixel(10, 10), QColor(255, 0, 0).rgb());
}

}  // namespace
