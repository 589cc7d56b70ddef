// Window operations and the view history on a display context without a
// canvas: fitting, placing, the cell mask, the 30-view history, pans, zooms,
// centring and rescaling after a resize.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/drawing/vistas.h"

using namespace atacor;

namespace {

// A context for a loaded map: extent and cell grid frame set to the same
// rectangle, as the region loader does; no window yet.
DisplayContext MapContext(double xMin, double xMax, double yMin, double yMax) {
  DisplayContext ctx;
  ctx.extentXMin = ctx.gridXMin = xMin;
  ctx.extentXMax = ctx.gridXMax = xMax;
  ctx.extentYMin = ctx.gridYMin = yMin;
  ctx.extentYMax = ctx.gridYMax = yMax;
  return ctx;
}

struct Window {
  double xMin, xMax, yMin, yMax;
};

void ExpectWindow(const DisplayContext& ctx, Window expected, const char* what) {
  EXPECT_DOUBLE_EQ(ctx.windowXMin, expected.xMin) << what;
  EXPECT_DOUBLE_EQ(ctx.windowXMax, expected.xMax) << what;
  EXPECT_DOUBLE_EQ(ctx.windowYMin, expected.yMin) << what;
  EXPECT_DOUBLE_EQ(ctx.windowYMax, expected.yMax) << what;
}

bool SameContext(const DisplayContext& a, const DisplayContext& b) {
  for (int i = 0; i < 8; ++i)
    if (a.cellMask[i] != b.cellMask[i]) return false;
  return a.windowXMin == b.windowXMin && a.windowXMax == b.windowXMax &&
         a.windowYMin == b.windowYMin && a.windowYMax == b.windowYMax && a.scaleX == b.scaleX &&
         a.scaleY == b.scaleY;
}

}  // namespace

// ---------------------------------------------------------------------------
// FitWindow and PlaceWindow

TEST(FitWindowTest, ShowsTheRequestAtOneScaleKeptInsideTheExtent) {
  struct Case {
    const char* what;
    int W, H;
    Window request;
    double scale;
    Window window;
  };
  const Case cases[] = {
      {"square canvas: window grows north beyond the extent", 200, 200, {0, 1000, 0, 500}, 0.2,
       {0, 1000, 0, 1000}},
      {"wide canvas: window grows east beyond the extent", 400, 100, {0, 1000, 0, 500}, 0.2,
       {0, 2000, 0, 500}},
      {"request clamped to the extent's east edge", 200, 200, {900, 1100, 0, 100}, 2,
       {900, 1000, 0, 100}},
      {"window moved back west to end at the extent's edge", 600, 100, {700, 1000, 0, 100}, 1,
       {400, 1000, 0, 100}},
      {"but never past the extent's west edge", 400, 100, {900, 1000, 0, 500}, 0.2,
       {0, 2000, 0, 500}},
      {"request reaching past the south-west corner", 100, 100, {-500, 100, -300, 100}, 1,
       {0, 100, 0, 100}},
  };
  for (const Case& c : cases) {
    DisplayContext ctx = MapContext(0, 1000, 0, 500);
    FitWindow(c.W, c.H, c.request.xMin, c.request.xMax, c.request.yMin, c.request.yMax, ctx);
    EXPECT_DOUBLE_EQ(ctx.scaleX, c.scale) << c.what;
    EXPECT_DOUBLE_EQ(ctx.scaleY, c.scale) << c.what;
    ExpectWindow(ctx, c.window, c.what);
    // The window is exactly the canvas at that scale.
    EXPECT_DOUBLE_EQ(ctx.windowXMax - ctx.windowXMin, c.W / ctx.scaleX) << c.what;
    EXPECT_DOUBLE_EQ(ctx.windowYMax - ctx.windowYMin, c.H / ctx.scaleY) << c.what;
  }
}

TEST(FitWindowTest, RequestsWithoutAreaAndCanvasesWithoutPixelsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int W, H;
    Window request;
  };
  const Case cases[] = {
      {"wholly east of the extent", 200, 200, {1100, 1200, 0, 100}},
      {"wholly south of the extent", 200, 200, {0, 100, -300, -200}},
      {"zero width", 200, 200, {500, 500, 0, 100}},
      {"inverted", 200, 200, {600, 500, 0, 100}},
      {"not a number", 200, 200, {nan, 500, 0, 100}},
      {"canvas of zero width", 0, 200, {0, 1000, 0, 500}},
      {"canvas of zero height", 200, 0, {0, 1000, 0, 500}},
  };
  for (const Case& c : cases) {
    DisplayContext ctx = MapContext(0, 1000, 0, 500);
    FitWindow(200, 200, 100, 300, 100, 300, ctx);
    DisplayContext before = ctx;
    FitWindow(c.W, c.H, c.request.xMin, c.request.xMax, c.request.yMin, c.request.yMax, ctx);
    EXPECT_TRUE(SameContext(ctx, before)) << c.what;
  }
}

TEST(FitWindowTest, RecomputesTheCellMaskOfTheNewWindow) {
  DisplayContext ctx = MapContext(0, 800, 0, 800);
  FitWindow(100, 100, 0, 800, 0, 800, ctx);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(ctx.cellMask[r], 0xFF) << "row " << r;

  FitWindow(100, 100, 150, 250, 600, 700, ctx);  // columns 1 and 2, rows 6 and 7
  const uint8_t expected[8] = {0, 0, 0, 0, 0, 0, 0x06, 0x06};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(ctx.cellMask[r], expected[r]) << "row " << r;
}

TEST(PlaceWindowTest, CopiesBothScalesAndKeepsTheCornerInsideTheExtent) {
  struct Case {
    const char* what;
    double xMin, yMin, scaleX, scaleY;
    Window window;
  };
  const Case cases[] = {
      {"inside", 100, 50, 1, 2, {100, 300, 50, 150}},
      {"corner south-west of the extent", -100, -50, 1, 2, {0, 200, 0, 100}},
      {"corner too far east and north", 950, 480, 1, 2, {800, 1000, 400, 500}},
      {"window larger than the extent", 500, 100, 0.1, 0.1, {0, 2000, 0, 2000}},
  };
  for (const Case& c : cases) {
    DisplayContext ctx = MapContext(0, 1000, 0, 500);
    PlaceWindow(200, 200, c.xMin, c.yMin, c.scaleX, c.scaleY, ctx);
    EXPECT_EQ(ctx.scaleX, c.scaleX) << c.what;
    EXPECT_EQ(ctx.scaleY, c.scaleY) << c.what;
    ExpectWindow(ctx, c.window, c.what);
  }

  // A scale that was never set cannot be shown; the view stays.
  DisplayContext ctx = MapContext(0, 1000, 0, 500);
  PlaceWindow(200, 200, 100, 50, 1, 1, ctx);
  DisplayContext before = ctx;
  PlaceWindow(200, 200, 0, 0, 0, 1, ctx);
  EXPECT_TRUE(SameContext(ctx, before));
  PlaceWindow(200, 200, 0, 0, 1, -1, ctx);
  EXPECT_TRUE(SameContext(ctx, before));
}

TEST(RefitWindowTest, FitsTheCurrentWindowIntoTheNewCanvasSize) {
  DisplayContext ctx = MapContext(0, 1000, 0, 1000);
  FitWindow(100, 100, 200, 400, 200, 400, ctx);  // scale 0.5
  RefitWindow(200, 100, ctx);                    // twice as wide: the height decides
  EXPECT_DOUBLE_EQ(ctx.scaleX, 0.5);
  ExpectWindow(ctx, {200, 600, 200, 400}, "wider canvas");
  RefitWindow(400, 400, ctx);  // window 200..600 x 200..400 shown whole at scale 1
  EXPECT_DOUBLE_EQ(ctx.scaleX, 1);
  ExpectWindow(ctx, {200, 600, 200, 600}, "larger canvas");
}

// ---------------------------------------------------------------------------
// Cell mask

TEST(ComputeCellMaskTest, MarksTheCellsTheWindowTouches) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float wx0, wx1, wy0, wy1;
    float fx0, fx1, fy0, fy1;
    uint8_t mask[8];
  };
  const Case cases[] = {
      {"two columns of the southern row", 150, 250, 0, 99, 0, 800, 0, 800, {0x06, 0, 0, 0, 0, 0, 0, 0}},
      {"a window on a cell boundary marks the cell beyond", 100, 200, 100, 200, 0, 800, 0, 800,
       {0, 0x06, 0x06, 0, 0, 0, 0, 0}},
      {"the whole frame", 0, 800, 0, 800, 0, 800, 0, 800,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"past the east and north edges: up to column and row 7", 750, 5000, 750, 5000, 0, 800, 0, 800,
       {0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"less than a cell west of the frame truncates to column 0", -50, -10, 0, 50, 0, 800, 0, 800,
       {0x01, 0, 0, 0, 0, 0, 0, 0}},
      {"more than a cell west of the frame marks nothing", -300, -200, 0, 50, 0, 800, 0, 800, {}},
      {"wholly north of the frame marks nothing", 0, 800, 900, 1000, 0, 800, 0, 800, {}},
      {"frame offset from the origin", 1150, 1250, 2000, 2099, 1000, 1800, 2000, 2800,
       {0x06, 0, 0, 0, 0, 0, 0, 0}},
      {"frame of zero width marks nothing", 0, 10, 0, 10, 5, 5, 0, 800, {}},
      {"frame of zero height marks nothing", 0, 10, 0, 10, 0, 800, 5, 5, {}},
      // 12499.7 + 250000.296875 rounds up to 262500 as a float: exactly 7/8 of
      // the frame, where the exact difference would stay in column 6.
      {"differences are rounded to single precision", 12499.7001953125f, 20000, 12499.7001953125f,
       20000, -250000.296875f, 49999.703125f, -250000.296875f, 49999.703125f,
       {0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"window not a number marks nothing", nan, nan, nan, nan, 0, 800, 0, 800, {}},
  };
  for (const Case& c : cases) {
    uint8_t mask[8];
    for (uint8_t& byte : mask) byte = 0xA5;  // must be cleared first
    ComputeCellMask(c.wx0, c.wx1, c.wy0, c.wy1, c.fx0, c.fx1, c.fy0, c.fy1, mask);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(mask[r], c.mask[r]) << c.what << ", row " << r;
  }
}

TEST(ComputeCellMaskTest, ContextMaskIsComputedInSinglePrecision) {
  // 99.999999 m is 100 m as a float: exactly on the boundary of column 1,
  // whereas in double precision it would still lie in column 0.
  DisplayContext ctx = MapContext(0, 800, 0, 800);
  ctx.windowXMin = 99.999999;
  ctx.windowXMax = 150;
  ctx.windowYMin = 0;
  ctx.windowYMax = 50;
  UpdateCellMask(ctx);
  EXPECT_EQ(ctx.cellMask[0], 0x02);
}

// ---------------------------------------------------------------------------
// History

namespace {

constexpr int kW = 100;
constexpr int kH = 100;

// An extent 0 .. 10000 square on a 100 x 100 canvas: scale 0.01 shows it all.
struct HistoryTest : ::testing::Test {
  DisplayContext ctx = MapContext(0, 10000, 0, 10000);
  PvVistas views;

  // Records a view of a 100 m window with lower-left corner (x, 0).
  void RecordAt(double x) { views.ZoomToRect(kW, kH, ctx, x, x + 100, 0, 100); }
};

}  // namespace

TEST_F(HistoryTest, StartsEmptyAndResetEmptiesIt) {
  EXPECT_FALSE(views.HasCurrent());
  EXPECT_FALSE(views.PreviousView(kW, kH, ctx));
  EXPECT_FALSE(views.NextView(kW, kH, ctx));
  RecordAt(0);
  RecordAt(100);
  EXPECT_TRUE(views.HasCurrent());
  views.Reset();
  EXPECT_FALSE(views.HasCurrent());
  EXPECT_EQ(views.count, 0);
  EXPECT_FALSE(views.PreviousView(kW, kH, ctx));
}

TEST_F(HistoryTest, StepsBackAndForwardWithinTheRecordedViews) {
  RecordAt(0);
  RecordAt(1000);
  RecordAt(2000);
  ASSERT_EQ(views.count, 3);
  ASSERT_EQ(views.current, 2);
  EXPECT_FALSE(views.NextView(kW, kH, ctx)) << "on the last entry";

  EXPECT_TRUE(views.PreviousView(kW, kH, ctx));
  ExpectWindow(ctx, {1000, 1100, 0, 100}, "one back");
  EXPECT_TRUE(views.PreviousView(kW, kH, ctx));
  ExpectWindow(ctx, {0, 100, 0, 100}, "two back");
  DisplayContext first = ctx;
  EXPECT_FALSE(views.PreviousView(kW, kH, ctx)) << "on the first entry";
  EXPECT_TRUE(SameContext(ctx, first));

  EXPECT_TRUE(views.NextView(kW, kH, ctx));
  ExpectWindow(ctx, {1000, 1100, 0, 100}, "one forward");
  EXPECT_EQ(views.count, 3);
}

TEST_F(HistoryTest, ANewViewCutsOffTheViewsAhead) {
  RecordAt(0);
  RecordAt(1000);
  RecordAt(2000);
  views.PreviousView(kW, kH, ctx);
  views.PreviousView(kW, kH, ctx);
  RecordAt(5000);
  EXPECT_EQ(views.count, 2);
  EXPECT_EQ(views.current, 1);
  EXPECT_FALSE(views.NextView(kW, kH, ctx));
  EXPECT_TRUE(views.PreviousView(kW, kH, ctx));
  ExpectWindow(ctx, {0, 100, 0, 100}, "the view before the new one");
}

TEST_F(HistoryTest, TheThirtyFirstViewDropsTheOldest) {
  for (int i = 0; i < PvVistas::kCapacity; ++i) RecordAt(100.0 * i);
  ASSERT_EQ(views.count, 30);
  ASSERT_EQ(views.current, 29);

  RecordAt(5000);
  EXPECT_EQ(views.count, 30);
  EXPECT_EQ(views.current, 29);
  // Views 1 .. 29 moved down in order; the new one is last.
  for (int i = 0; i < 29; ++i) EXPECT_DOUBLE_EQ(views.entries[i].xMin, 100.0 * (i + 1)) << i;
  EXPECT_DOUBLE_EQ(views.entries[29].xMin, 5000);

  EXPECT_TRUE(views.PreviousView(kW, kH, ctx));
  ExpectWindow(ctx, {2900, 3000, 0, 100}, "the view shown before the new one");
  for (int i = 0; i < 28; ++i) EXPECT_TRUE(views.PreviousView(kW, kH, ctx));
  ExpectWindow(ctx, {100, 200, 0, 100}, "the oldest view kept");
  EXPECT_FALSE(views.PreviousView(kW, kH, ctx));
}

TEST_F(HistoryTest, RecordedViewIsShownFromItsCornerAndScale) {
  ctx.windowXMin = 300;
  ctx.windowYMin = 400;
  ctx.windowXMax = ctx.windowYMax = 0;  // the far corner follows from the scale
  ctx.scaleX = 0.5;
  ctx.scaleY = 0.25;
  views.RecordView(kW, kH, ctx);
  EXPECT_DOUBLE_EQ(views.entries[0].scaleY, 0.25);
  ExpectWindow(ctx, {300, 500, 400, 800}, "placed from the entry");
}

TEST_F(HistoryTest, ViewsWithoutScaleAndAnEmptyHistoryShowTheWholeExtent) {
  // A view recorded before any scale was set.
  views.RecordView(kW, kH, ctx);
  EXPECT_DOUBLE_EQ(ctx.scaleX, 0.01);
  ExpectWindow(ctx, {0, 10000, 0, 10000}, "entry with scale 0");

  PvVistas empty;
  DisplayContext other = MapContext(0, 2000, 0, 1000);
  empty.ApplyCurrentView(200, 100, other);
  EXPECT_DOUBLE_EQ(other.scaleX, 0.1);
  ExpectWindow(other, {0, 2000, 0, 1000}, "empty history");
}

TEST_F(HistoryTest, ZoomToRectRecordsEvenWhenTheRectangleCannotBeFitted) {
  RecordAt(1000);
  DisplayContext before = ctx;
  views.ZoomToRect(kW, kH, ctx, 500, 500, 0, 100);  // zero width
  EXPECT_EQ(views.count, 2);
  EXPECT_TRUE(SameContext(ctx, before));
  views.ZoomToRect(kW, kH, ctx, 20000, 30000, 0, 100);  // outside the extent
  EXPECT_EQ(views.count, 3);
  EXPECT_TRUE(SameContext(ctx, before));
}

TEST(ShowFullExtentTest, FitsTheExtentUnlessTheWindowIsExactlyTheExtent) {
  DisplayContext ctx = MapContext(0, 1000, 0, 500);
  PvVistas views;
  EXPECT_TRUE(views.ShowFullExtent(200, 100, ctx));  // first view of a region
  EXPECT_EQ(views.count, 1);
  ExpectWindow(ctx, {0, 1000, 0, 500}, "matching aspect");
  EXPECT_FALSE(views.ShowFullExtent(200, 100, ctx));
  EXPECT_EQ(views.count, 1);

  // With another aspect the fitted window never equals the extent, so every
  // call fits and records again.
  DisplayContext square = MapContext(0, 1000, 0, 500);
  PvVistas squareViews;
  EXPECT_TRUE(squareViews.ShowFullExtent(200, 200, square));
  ExpectWindow(square, {0, 1000, 0, 1000}, "square canvas");
  EXPECT_TRUE(squareViews.ShowFullExtent(200, 200, square));
  EXPECT_EQ(squareViews.count, 2);
}

// ---------------------------------------------------------------------------
// Pans

TEST(PanTest, MovesNineTenthsOfTheWindowAndStopsAtTheExtent) {
  enum Direction { Up, Right, Down, Left };
  struct Case {
    const char* what;
    double extent;  // square extent 0 .. extent
    Window start;   // a 1000 m window on a 100 x 100 canvas
    Direction direction;
    Window end;
  };
  const Case cases[] = {
      {"right, full step", 5000, {0, 1000, 0, 1000}, Right, {900, 1900, 0, 1000}},
      {"right, step cut from 900 m to 500 m", 1500, {0, 1000, 0, 1000}, Right, {500, 1500, 0, 1000}},
      {"left, full step", 5000, {2000, 3000, 0, 1000}, Left, {1100, 2100, 0, 1000}},
      {"left, step cut", 1500, {500, 1500, 0, 1000}, Left, {0, 1000, 0, 1000}},
      {"up, full step", 5000, {0, 1000, 0, 1000}, Up, {0, 1000, 900, 1900}},
      {"up, step cut", 1500, {0, 1000, 0, 1000}, Up, {0, 1000, 500, 1500}},
      {"down, full step", 5000, {0, 1000, 2000, 3000}, Down, {0, 1000, 1100, 2100}},
      {"down, step cut", 1500, {0, 1000, 400, 1400}, Down, {0, 1000, 0, 1000}},
  };
  for (const Case& c : cases) {
    DisplayContext ctx = MapContext(0, c.extent, 0, c.extent);
    PvVistas views;
    views.ZoomToRect(100, 100, ctx, c.start.xMin, c.start.xMax, c.start.yMin, c.start.yMax);
    ExpectWindow(ctx, c.start, c.what);
    bool moved = false;
    switch (c.direction) {
      case Up: moved = views.PanUp(100, 100, ctx); break;
      case Right: moved = views.PanRight(100, 100, ctx); break;
      case Down: moved = views.PanDown(100, 100, ctx); break;
      case Left: moved = views.PanLeft(100, 100, ctx); break;
    }
    EXPECT_TRUE(moved) << c.what;
    ExpectWindow(ctx, c.end, c.what);
    EXPECT_DOUBLE_EQ(ctx.scaleX, 0.1) << c.what;
    EXPECT_EQ(views.count, 2) << c.what;
  }
}

TEST(PanTest, AtTheEdgeNothingMovesAndNothingIsRecorded) {
  DisplayContext ctx = MapContext(0, 1000, 0, 1000);
  PvVistas views;
  views.ZoomToRect(100, 100, ctx, 0, 1000, 0, 1000);  // window equals the extent
  DisplayContext before = ctx;
  EXPECT_FALSE(views.PanUp(100, 100, ctx));
  EXPECT_FALSE(views.PanRight(100, 100, ctx));
  EXPECT_FALSE(views.PanDown(100, 100, ctx));
  EXPECT_FALSE(views.PanLeft(100, 100, ctx));
  EXPECT_TRUE(SameContext(ctx, before));
  EXPECT_EQ(views.count, 1);
}

// ---------------------------------------------------------------------------
// Zooms and centring

TEST(ZoomTest, ZoomInHalvesTheWindowAboutTheCentreOfItsPartInsideTheExtent) {
  DisplayContext ctx = MapContext(0, 1000, 0, 500);
  PvVistas views;
  views.ShowFullExtent(200, 200, ctx);  // 0..1000 x 0..1000 at 0.2
  views.ZoomIn(200, 200, ctx);
  // Centre (500, 250): the window reaches north beyond the extent, so the
  // centre is taken over the part 0..500 only.
  EXPECT_DOUBLE_EQ(ctx.scaleX, 0.4);
  ExpectWindow(ctx, {250, 750, 0, 500}, "zoomed in");
  EXPECT_EQ(views.count, 2);

  EXPECT_TRUE(views.ZoomOut(200, 200, ctx));
  EXPECT_DOUBLE_EQ(ctx.scaleX, 0.2);
  ExpectWindow(ctx, {0, 1000, 0, 1000}, "zoomed out, clamped to the extent");
  EXPECT_EQ(views.count, 3);
  EXPECT_FALSE(views.ZoomOut(200, 200, ctx)) << "already shows the whole extent";
  EXPECT_EQ(views.count, 3);
}

TEST(ZoomTest, ZoomOutExpandsByHalfAWindowEachSide) {
  DisplayContext ctx = MapContext(0, 10000, 0, 10000);
  PvVistas views;
  views.ZoomToRect(100, 100, ctx, 4000, 5000, 4000, 5000);
  EXPECT_TRUE(views.ZoomOut(100, 100, ctx));
  EXPECT_DOUBLE_EQ(ctx.scaleX, 0.05);
  ExpectWindow(ctx, {3500, 5500, 3500, 5500}, "twice the size");
}

TEST(ZoomTest, ZoomInIsCarriedOutEvenAtVeryLargeScales) {
  DisplayContext ctx = MapContext(0, 1000, 0, 1000);
  PvVistas views;
  views.ShowFullExtent(100, 100, ctx);
  for (int i = 1; i <= 40; ++i) {
    double before = ctx.scaleX;
    views.ZoomIn(100, 100, ctx);
    // Rounding of the ever smaller window makes the factor inexact.
    ASSERT_NEAR(ctx.scaleX / before, 2, 1e-3) << "zoom " << i;
    ASSERT_GE(ctx.windowXMin, 0);
    ASSERT_LE(ctx.windowXMax, 1000);
  }
  EXPECT_EQ(views.count, PvVistas::kCapacity);
  EXPECT_NEAR(ctx.windowXMin + ctx.windowXMax, 1000, 1e-6) << "still centred";

  // Far beyond double precision the halved window can no longer be told from
  // a point; the fit then keeps the last window, which stays sound.
  for (int i = 0; i < 100; ++i) views.ZoomIn(100, 100, ctx);
  EXPECT_TRUE(std::isfinite(ctx.scaleX));
  EXPECT_GT(ctx.scaleX, 1e12);
  EXPECT_GE(ctx.windowXMin, 0);
  EXPECT_LE(ctx.windowXMax, 1000);
  EXPECT_EQ(views.count, PvVistas::kCapacity);
}

TEST(CentreOnTest, CentresOnTheNearestPointThatKeepsTheWindowInside) {
  struct Case {
    const char* what;
    double extentX;  // extent 0 .. extentX by 0 .. 1000
    double x, y;
    Window window;  // a 200 m window on a 100 x 100 canvas
  };
  const Case cases[] = {
      {"well inside", 1000, 300, 700, {200, 400, 600, 800}},
      {"near the north-west corner", 1000, 10, 990, {0, 200, 800, 1000}},
      {"near the south-east corner", 1000, 995, 5, {800, 1000, 0, 200}},
      {"extent narrower than the window: starts at its west edge", 100, 50, 500, {0, 200, 400, 600}},
  };
  for (const Case& c : cases) {
    DisplayContext ctx = MapContext(0, c.extentX, 0, 1000);
    PlaceWindow(100, 100, 0, 0, 0.5, 0.5, ctx);
    if (c.extentX >= 400) PlaceWindow(100, 100, 400, 400, 0.5, 0.5, ctx);
    PvVistas views;
    EXPECT_TRUE(views.CentreOn(100, 100, ctx, c.x, c.y)) << c.what;
    ExpectWindow(ctx, c.window, c.what);
    EXPECT_EQ(views.count, 1) << c.what;
  }
}

TEST(CentreOnTest, TheCentreOfTheCurrentWindowDoesNotMoveIt) {
  DisplayContext ctx = MapContext(0, 1000, 0, 1000);
  PvVistas views;
  views.ZoomToRect(100, 100, ctx, 200, 400, 600, 800);
  DisplayContext before = ctx;
  EXPECT_FALSE(views.CentreOn(100, 100, ctx, 300, 700));
  EXPECT_TRUE(SameContext(ctx, before));
  EXPECT_EQ(views.count, 1);
  // A corner point already clamped to the current window does not move it either.
  views.ZoomToRect(100, 100, ctx, 0, 200, 0, 200);
  EXPECT_FALSE(views.CentreOn(100, 100, ctx, 1, 1));
  EXPECT_EQ(views.count, 2);
}

// ---------------------------------------------------------------------------
// Resizing

TEST(RescaleViewsTest, DoublingTheImageDoublesEveryRecordedScale) {
  DisplayContext ctx = MapContext(0, 10000, 0, 10000);
  PvVistas views;
  views.ShowFullExtent(100, 100, ctx);
  views.ZoomToRect(100, 100, ctx, 2000, 4000, 2000, 4000);
  views.ZoomToRect(100, 100, ctx, 3000, 3500, 3000, 3500);
  const double before[3] = {0.01, 0.05, 0.2};
  for (int i = 0; i < 3; ++i) ASSERT_DOUBLE_EQ(views.entries[i].scaleX, before[i]);

  views.RescaleViews(200, 200, ctx);
  EXPECT_DOUBLE_EQ(ctx.scaleX, 0.4);
  ExpectWindow(ctx, {3000, 3500, 3000, 3500}, "same ground, larger image");
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(views.entries[i].scaleX, 2 * before[i]) << i;
    EXPECT_DOUBLE_EQ(views.entries[i].scaleY, 2 * before[i]) << i;
  }
  EXPECT_TRUE(views.PreviousView(200, 200, ctx));
  ExpectWindow(ctx, {2000, 4000, 2000, 4000}, "stepping back shows the same ground");
}

TEST(RescaleViewsTest, WithoutAWindowOrWithoutPixelsTheHistoryIsKept) {
  DisplayContext fresh = MapContext(0, 10000, 0, 10000);
  PvVistas none;
  none.RescaleViews(200, 200, fresh);
  EXPECT_EQ(fresh.scaleX, 0);

  // A minimised window reports a size of 0: the views must survive it.
  DisplayContext ctx = MapContext(0, 10000, 0, 10000);
  PvVistas views;
  views.ZoomToRect(100, 100, ctx, 2000, 4000, 2000, 4000);
  views.RescaleViews(0, 0, ctx);
  EXPECT_DOUBLE_EQ(ctx.scaleX, 0.05);
  EXPECT_DOUBLE_EQ(views.entries[0].scaleX, 0.05);
  EXPECT_TRUE(std::isfinite(ctx.windowXMax));
}
