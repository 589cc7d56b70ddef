// The drawing primitives on the real Qt canvas: inverting frames and markers
// that vanish when drawn twice, the frame's edge positions with a wide pen,
// and the normalised, clamped pixel fills.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/qt_canvas.h"
#include "viewer/drawing/graphtools.h"

using namespace atacor;

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kGrey = 0xE0E0E0;

// A canvas and a job whose window is the canvas at one pixel per metre
// (map y 0 at the bottom row's lower edge) and whose extent is the window.
struct Sheet {
  QtCanvas canvas;
  RenderJob job;

  Sheet(int width, int height) : canvas(width, height) {
    job = MakeRenderJob({0, 0, double(width), double(height)}, 0, 0, width, height);
    job.window = job.extent;
    job.scaleX = job.scaleY = 1;
  }

  // Some colour under the strokes, so that inversion is tested on more than white.
  void Scribble() {
    ClearImage(canvas, kGrey);
    FillPixelRect(job, canvas, 0x123456, Rect{5, 5, 60, 40});
    FillPixelRect(job, canvas, 0x00FF00, Rect{40, 20, 110, 75});
  }

  QImage Snapshot() { return canvas.Image().copy(); }

  int ChangedPixels(const QImage& before) {
    const QImage& now = canvas.Image();
    int changed = 0;
    for (int y = 0; y < now.height(); ++y)
      for (int x = 0; x < now.width(); ++x)
        if (now.pixel(x, y) != before.pixel(x, y)) ++changed;
    return changed;
  }
};

}  // namespace

TEST(CanvasPrimitivesTest, ExclusiveOrFrameDrawnTwiceLeavesThePicture) {
  for (int width : {1, 2, 3}) {
    Sheet sheet(120, 80);
    sheet.Scribble();
    QImage before = sheet.Snapshot();
    const FramePen pen{0x30FFFF, PenStyle::Solid, width, PenMode::Xor};
    FrameWorldRect(sheet.job, sheet.canvas, pen, {20, 10, 100, 70});
    EXPECT_GT(sheet.ChangedPixels(before), 4 * 60 * width / 2) << "width " << width;
    FrameWorldRect(sheet.job, sheet.canvas, pen, {20, 10, 100, 70});
    EXPECT_EQ(sheet.ChangedPixels(before), 0) << "width " << width;
  }
}

TEST(CanvasPrimitivesTest, ExclusiveOrFrameStrokesNeverShareAPixel) {
  // With a one-pixel pen an exclusive-or frame on white must cover exactly
  // the pixels of the same frame drawn by copying: a pixel reached by two
  // strokes would be inverted back to white and leave a gap.
  Sheet copied(120, 80), inverted(120, 80);
  ClearImage(copied.canvas, kWhite);
  ClearImage(inverted.canvas, kWhite);
  const WorldRect frame{20, 10, 100, 70};
  FrameWorldRect(copied.job, copied.canvas, FramePen{0x30FFFF, PenStyle::Solid, 1, PenMode::Copy}, frame);
  FrameWorldRect(inverted.job, inverted.canvas, FramePen{0x30FFFF, PenStyle::Solid, 1, PenMode::Xor}, frame);
  int painted = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) {
      bool inCopy = copied.canvas.PixelAt(x, y) != kWhite;
      bool inXor = inverted.canvas.PixelAt(x, y) != kWhite;
      EXPECT_EQ(inCopy, inXor) << x << "," << y;
      painted += inCopy;
    }
  }
  // Sides of 80 and 60 pixels, each stroke stopping one pixel short of its corner.
  EXPECT_EQ(painted, 2 * 79 + 2 * 59);
}

TEST(CanvasPrimitivesTest, WidePenFrameOfTheWholeCanvasKeepsThreeEdgesOnIt) {
  // Corners at left 0, top 0, bottom = height, right = width: with pen width
  // 2 the west, north and south edges move in by one pixel so that the whole
  // pen shows; the east edge stays at x = width, half of its pen off the canvas.
  const int W = 60, H = 40;
  Sheet sheet(W, H);
  ClearImage(sheet.canvas, kWhite);
  FrameWorldRect(sheet.job, sheet.canvas, FramePen{0x0000FF, PenStyle::Solid, 2, PenMode::Copy}, {0, 0, W, H});
  const Colour red = 0x0000FF;
  struct Probe {
    const char* what;
    int x, y;
    Colour colour;
  };
  const Probe probes[] = {
      {"west edge, both pen columns", 0, H / 2, red},
      {"west edge, both pen columns", 1, H / 2, red},
      {"inside the west edge", 2, H / 2, kWhite},
      {"north edge, both pen rows", W / 2, 0, red},
      {"north edge, both pen rows", W / 2, 1, red},
      {"inside the north edge", W / 2, 2, kWhite},
      {"south edge, both pen rows", W / 2, H - 1, red},
      {"south edge, both pen rows", W / 2, H - 2, red},
      {"inside the south edge", W / 2, H - 3, kWhite},
      {"east edge: the half of the pen on the canvas", W - 1, H / 2, red},
      {"inside the east edge", W - 2, H / 2, kWhite},
      {"centre", W / 2, H / 2, kWhite},
  };
  for (const Probe& p : probes) EXPECT_EQ(sheet.canvas.PixelAt(p.x, p.y), p.colour) << p.what;
}

TEST(CanvasPrimitivesTest, CrossMarkerDrawnTwiceLeavesThePicture) {
  Sheet sheet(120, 80);
  sheet.Scribble();
  QImage before = sheet.Snapshot();
  DrawCrossMarker(sheet.canvas, 50, 30, 0x800080);
  // The arms are inverted: 25 pixels each way, three wide.
  for (int dx : {-25, -10, 10, 24}) {
    QRgb under = before.pixel(50 + dx, 30);
    EXPECT_EQ(sheet.canvas.PixelAt(50 + dx, 30), FromQRgb(~under) & 0xFFFFFF) << "dx " << dx;
  }
  EXPECT_EQ(sheet.canvas.PixelAt(50, 10), FromQRgb(~before.pixel(50, 10)) & 0xFFFFFF);
  EXPECT_EQ(sheet.canvas.PixelAt(50 + 30, 30), FromQRgb(before.pixel(80, 30))) << "beyond the arm";
  DrawCrossMarker(sheet.canvas, 50, 30, 0x800080);
  EXPECT_EQ(sheet.ChangedPixels(before), 0);

  // Near the canvas edge the marker is cut off, and still removed.
  DrawCrossMarker(sheet.canvas, 2, 78, 0x800080);
  EXPECT_GT(sheet.ChangedPixels(before), 0);
  DrawCrossMarker(sheet.canvas, 2, 78, 0x800080);
  EXPECT_EQ(sheet.ChangedPixels(before), 0);
}

TEST(CanvasPrimitivesTest, PixelFillsAreNormalisedAndClamped) {
  Sheet swapped(80, 60), straight(80, 60);
  ClearImage(swapped.canvas, kGrey);
  ClearImage(straight.canvas, kGrey);
  FillPixelRect(swapped.job, swapped.canvas, 0x0000FF, Rect{30, 40, 10, 20});
  FillPixelRect(straight.job, straight.canvas, 0x0000FF, Rect{10, 20, 30, 40});
  EXPECT_EQ(swapped.canvas.Image(), straight.canvas.Image());
  EXPECT_EQ(straight.canvas.PixelAt(10, 20), 0x0000FF);
  EXPECT_EQ(straight.canvas.PixelAt(29, 39), 0x0000FF);
  EXPECT_EQ(straight.canvas.PixelAt(30, 39), kGrey) << "right edge not painted";
  EXPECT_EQ(straight.canvas.PixelAt(29, 40), kGrey) << "bottom edge not painted";

  Sheet sheet(80, 60);
  ClearImage(sheet.canvas, kGrey);
  QImage before = sheet.Snapshot();
  FillPixelRect(sheet.job, sheet.canvas, 0x0000FF, Rect{-40, 10, -5, 30});  // wholly left of the canvas
  EXPECT_EQ(sheet.ChangedPixels(before), 0);
  FillPixelRect(sheet.job, sheet.canvas, 0x0000FF, Rect{-40, -10, 500, 500});  // overhanging every side
  EXPECT_EQ(sheet.ChangedPixels(before), 80 * 60);
}

TEST(CanvasPrimitivesTest, FillWorldRectPaintsTheMapExtentOnTheCanvas) {
  // Window 0..100 x 0..50 metres at 2 pixels per metre on a 200 x 100 canvas;
  // the map extent 10..60 x 0..40 is painted white over the grey background.
  Sheet sheet(200, 100);
  sheet.job.scaleX = sheet.job.scaleY = 2;
  sheet.job.window.xMax = 100;
  sheet.job.window.yMax = 50;
  ClearImage(sheet.canvas, kGrey);
  FillWorldRect(sheet.job, sheet.canvas, kWhite, {.xMin = 10, .yMin = 0, .xMax = 60, .yMax = 40});
  EXPECT_EQ(sheet.canvas.PixelAt(20, 99), kWhite) << "south-west corner";
  EXPECT_EQ(sheet.canvas.PixelAt(119, 20), kWhite) << "north-east corner";
  EXPECT_EQ(sheet.canvas.PixelAt(19, 50), kGrey) << "west of the extent";
  EXPECT_EQ(sheet.canvas.PixelAt(120, 50), kGrey) << "east of the extent";
  EXPECT_EQ(sheet.canvas.PixelAt(50, 19), kGrey) << "north of the extent";
}
