// Window operations and the view history on a render job: fitting, placing,
// the cell mask, the 30-view history, pans, zooms, centring and rescaling
// after a resize.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/drawing/vistas.h"

using namespace atacor;

namespace {

// A job for a loaded map, as the region loader makes it: extent and cell grid
// frame the same rectangle, a picture of W x H pixels, no window yet.
RenderJob MapJob(const WorldRect& extent, int W = 100, int H = 100) { return MakeRenderJob(extent, 0, 0, W, H); }

// The job at another picture size (the image control resized).
RenderJob& Sized(RenderJob& job, int W, int H) {
  job.pixelWidth = W;
  job.pixelHeight = H;
  return job;
}

void ExpectWindow(const RenderJob& job, WorldRect expected, const char* what) {
  EXPECT_DOUBLE_EQ(job.window.xMin, expected.xMin) << what;
  EXPECT_DOUBLE_EQ(job.window.xMax, expected.xMax) << what;
  EXPECT_DOUBLE_EQ(job.window.yMin, expected.yMin) << what;
  EXPECT_DOUBLE_EQ(job.window.yMax, expected.yMax) << what;
}

bool SameView(const RenderJob& a, const RenderJob& b) {
  for (int i = 0; i < 8; ++i)
    if (a.cellMask[i] != b.cellMask[i]) return false;
  return a.window == b.window && a.scaleX == b.scaleX && a.scaleY == b.scaleY;
}

}  // namespace

// ---------------------------------------------------------------------------
// FitWindow and PlaceWindow

TEST(FitWindowTest, ShowsTheRequestAtOneScaleKeptInsideTheExtent) {
  struct Case {
    const char* what;
    int W, H;
    WorldRect request;
    double scale;
    WorldRect window;
  };
  const Case cases[] = {
      {"square canvas: window grows north beyond the extent", 200, 200, {0, 0, 1000, 500}, 0.2,
       {0, 0, 1000, 1000}},
      {"wide canvas: window grows east beyond the extent", 400, 100, {0, 0, 1000, 500}, 0.2,
       {0, 0, 2000, 500}},
      {"request clamped to the extent's east edge", 200, 200, {900, 0, 1100, 100}, 2,
       {900, 0, 1000, 100}},
      {"window moved back west to end at the extent's edge", 600, 100, {700, 0, 1000, 100}, 1,
       {400, 0, 1000, 100}},
      {"but never past the extent's west edge", 400, 100, {900, 0, 1000, 500}, 0.2,
       {0, 0, 2000, 500}},
      {"request reaching past the south-west corner", 100, 100, {-500, -300, 100, 100}, 1,
       {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    RenderJob job = MapJob({0, 0, 1000, 500}, c.W, c.H);
    FitWindow(job, c.request);
    EXPECT_DOUBLE_EQ(job.scaleX, c.scale) << c.what;
    EXPECT_DOUBLE_EQ(job.scaleY, c.scale) << c.what;
    ExpectWindow(job, c.window, c.what);
    // The window is exactly the canvas at that scale.
    EXPECT_DOUBLE_EQ(job.window.Width(), c.W / job.scaleX) << c.what;
    EXPECT_DOUBLE_EQ(job.window.Height(), c.H / job.scaleY) << c.what;
  }
}

TEST(FitWindowTest, RequestsWithoutAreaAndCanvasesWithoutPixelsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int W, H;
    WorldRect request;
  };
  const Case cases[] = {
      {"wholly east of the extent", 200, 200, {1100, 0, 1200, 100}},
      {"wholly south of the extent", 200, 200, {0, -300, 100, -200}},
      {"zero width", 200, 200, {500, 0, 500, 100}},
      {"inverted", 200, 200, {600, 0, 500, 100}},
      {"not a number", 200, 200, {nan, 0, 500, 100}},
      {"canvas of zero width", 0, 200, {0, 0, 1000, 500}},
      {"canvas of zero height", 200, 0, {0, 0, 1000, 500}},
  };
  for (const Case& c : cases) {
    RenderJob job = MapJob({0, 0, 1000, 500}, 200, 200);
    FitWindow(job, {100, 100, 300, 300});
    RenderJob before = job;
    FitWindow(Sized(job, c.W, c.H), c.request);
    EXPECT_TRUE(SameView(job, before)) << c.what;
  }
}

TEST(FitWindowTest, RecomputesTheCellMaskOfTheNewWindow) {
  RenderJob job = MapJob({0, 0, 800, 800});
  FitWindow(job, {0, 0, 800, 800});
  for (int r = 0; r < 8; ++r) EXPECT_EQ(job.cellMask[r], 0xFF) << "row " << r;

  FitWindow(job, {150, 600, 250, 700});  // columns 1 and 2, rows 6 and 7
  const uint8_t expected[8] = {0, 0, 0, 0, 0, 0, 0x06, 0x06};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(job.cellMask[r], expected[r]) << "row " << r;
}

TEST(PlaceWindowTest, CopiesBothScalesAndKeepsTheCornerInsideTheExtent) {
  struct Case {
    const char* what;
    double xMin, yMin, scaleX, scaleY;
    WorldRect window;
  };
  const Case cases[] = {
      {"inside", 100, 50, 1, 2, {100, 50, 300, 150}},
      {"corner south-west of the extent", -100, -50, 1, 2, {0, 0, 200, 100}},
      {"corner too far east and north", 950, 480, 1, 2, {800, 400, 1000, 500}},
      {"window larger than the extent", 500, 100, 0.1, 0.1, {0, 0, 2000, 2000}},
  };
  for (const Case& c : cases) {
    RenderJob job = MapJob({0, 0, 1000, 500}, 200, 200);
    PlaceWindow(job, {c.xMin, c.yMin, c.scaleX, c.scaleY});
    EXPECT_EQ(job.scaleX, c.scaleX) << c.what;
    EXPECT_EQ(job.scaleY, c.scaleY) << c.what;
    ExpectWindow(job, c.window, c.what);
  }

  // A scale that was never set cannot be shown; the view stays.
  RenderJob job = MapJob({0, 0, 1000, 500}, 200, 200);
  PlaceWindow(job, {.xMin = 100, .yMin = 50, .scaleX = 1, .scaleY = 1});
  RenderJob before = job;
  PlaceWindow(job, {.xMin = 0, .yMin = 0, .scaleX = 0, .scaleY = 1});
  EXPECT_TRUE(SameView(job, before));
  PlaceWindow(job, {.xMin = 0, .yMin = 0, .scaleX = 1, .scaleY = -1});
  EXPECT_TRUE(SameView(job, before));
}

TEST(RefitWindowTest, FitsTheCurrentWindowIntoTheNewCanvasSize) {
  RenderJob job = MapJob({0, 0, 1000, 1000});
  FitWindow(job, {200, 200, 400, 400});  // scale 0.5
  RefitWindow(Sized(job, 200, 100));  // twice as wide: the height decides
  EXPECT_DOUBLE_EQ(job.scaleX, 0.5);
  ExpectWindow(job, {200, 200, 600, 400}, "wider canvas");
  RefitWindow(Sized(job, 400, 400));  // window 200..600 x 200..400 shown whole at scale 1
  EXPECT_DOUBLE_EQ(job.scaleX, 1);
  ExpectWindow(job, {200, 200, 600, 600}, "larger canvas");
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
    ComputeCellMask({c.wx0, c.wy0, c.wx1, c.wy1}, {c.fx0, c.fy0, c.fx1, c.fy1}, mask);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(mask[r], c.mask[r]) << c.what << ", row " << r;
  }
}

TEST(ComputeCellMaskTest, ContextMaskIsComputedInSinglePrecision) {
  // 99.999999 m is 100 m as a float: exactly on the boundary of column 1,
  // whereas in double precision it would still lie in column 0.
  RenderJob job = MapJob({0, 0, 800, 800});
  job.window = {.xMin = 99.999999, .yMin = 0, .xMax = 150, .yMax = 50};
  UpdateCellMask(job);
  EXPECT_EQ(job.cellMask[0], 0x02);
}

// ---------------------------------------------------------------------------
// History

namespace {

// An extent 0 .. 10000 square on a 100 x 100 canvas: scale 0.01 shows it all.
struct HistoryTest : ::testing::Test {
  RenderJob job = MapJob({0, 0, 10000, 10000});
  PvVistas views;

  // Records a view of a 100 m window with lower-left corner (x, 0).
  void RecordAt(double x) { views.ZoomToRect(job, {x, 0, x + 100, 100}); }
};

}  // namespace

TEST_F(HistoryTest, StartsEmptyAndResetEmptiesIt) {
  EXPECT_FALSE(views.HasCurrent());
  EXPECT_FALSE(views.PreviousView(job));
  EXPECT_FALSE(views.NextView(job));
  RecordAt(0);
  RecordAt(100);
  EXPECT_TRUE(views.HasCurrent());
  views.Reset();
  EXPECT_FALSE(views.HasCurrent());
  EXPECT_EQ(views.count, 0);
  EXPECT_FALSE(views.PreviousView(job));
}

TEST_F(HistoryTest, StepsBackAndForwardWithinTheRecordedViews) {
  RecordAt(0);
  RecordAt(1000);
  RecordAt(2000);
  ASSERT_EQ(views.count, 3);
  ASSERT_EQ(views.current, 2);
  EXPECT_FALSE(views.NextView(job)) << "on the last entry";

  EXPECT_TRUE(views.PreviousView(job));
  ExpectWindow(job, {1000, 0, 1100, 100}, "one back");
  EXPECT_TRUE(views.PreviousView(job));
  ExpectWindow(job, {0, 0, 100, 100}, "two back");
  RenderJob first = job;
  EXPECT_FALSE(views.PreviousView(job)) << "on the first entry";
  EXPECT_TRUE(SameView(job, first));

  EXPECT_TRUE(views.NextView(job));
  ExpectWindow(job, {1000, 0, 1100, 100}, "one forward");
  EXPECT_EQ(views.count, 3);
}

TEST_F(HistoryTest, ANewViewCutsOffTheViewsAhead) {
  RecordAt(0);
  RecordAt(1000);
  RecordAt(2000);
  views.PreviousView(job);
  views.PreviousView(job);
  RecordAt(5000);
  EXPECT_EQ(views.count, 2);
  EXPECT_EQ(views.current, 1);
  EXPECT_FALSE(views.NextView(job));
  EXPECT_TRUE(views.PreviousView(job));
  ExpectWindow(job, {0, 0, 100, 100}, "the view before the new one");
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

  EXPECT_TRUE(views.PreviousView(job));
  ExpectWindow(job, {2900, 0, 3000, 100}, "the view shown before the new one");
  for (int i = 0; i < 28; ++i) EXPECT_TRUE(views.PreviousView(job));
  ExpectWindow(job, {100, 0, 200, 100}, "the oldest view kept");
  EXPECT_FALSE(views.PreviousView(job));
}

TEST_F(HistoryTest, RecordedViewIsShownFromItsCornerAndScale) {
  job.window = {.xMin = 300, .yMin = 400, .xMax = 0, .yMax = 0};  // the far corner follows from the scale
  job.scaleX = 0.5;
  job.scaleY = 0.25;
  views.RecordView(job);
  EXPECT_DOUBLE_EQ(views.entries[0].scaleY, 0.25);
  ExpectWindow(job, {300, 400, 500, 800}, "placed from the entry");
}

// An exact view is shown where it was asked for, past the extent's edges
// too, and comes back the same through the history; one that cannot be shown
// leaves job and history alone.
TEST_F(HistoryTest, ExactViewsAreShownAsRecorded) {
  ASSERT_TRUE(views.ShowExactView(job, ViewEntry{-300, 9950, 0.5, 0.5}));
  ExpectWindow(job, {-300, 9950, -100, 10150}, "past the west and north edges");
  EXPECT_TRUE(views.entries[views.current].exact);
  views.ZoomToRect(job, {0, 0, 1000, 1000});
  ExpectWindow(job, {0, 0, 1000, 1000}, "a fitted view");
  EXPECT_TRUE(views.PreviousView(job));
  ExpectWindow(job, {-300, 9950, -100, 10150}, "the exact view again");
  const int count = views.count;
  for (const ViewEntry& bad : {ViewEntry{0, 0, 0, 0.5}, ViewEntry{NAN, 0, 1, 1}, ViewEntry{0, 0, -1, -1}}) {
    EXPECT_FALSE(views.ShowExactView(job, bad));
    EXPECT_EQ(views.count, count);
    ExpectWindow(job, {-300, 9950, -100, 10150}, "unchanged");
  }
}

TEST_F(HistoryTest, ViewsWithoutScaleAndAnEmptyHistoryShowTheWholeExtent) {
  // A view recorded before any scale was set.
  views.RecordView(job);
  EXPECT_DOUBLE_EQ(job.scaleX, 0.01);
  ExpectWindow(job, {0, 0, 10000, 10000}, "entry with scale 0");

  PvVistas empty;
  RenderJob other = MapJob({0, 0, 2000, 1000}, 200, 100);
  empty.ApplyCurrentView(other);
  EXPECT_DOUBLE_EQ(other.scaleX, 0.1);
  ExpectWindow(other, {0, 0, 2000, 1000}, "empty history");
}

TEST_F(HistoryTest, ZoomToRectRecordsEvenWhenTheRectangleCannotBeFitted) {
  RecordAt(1000);
  RenderJob before = job;
  views.ZoomToRect(job, {500, 0, 500, 100});  // zero width
  EXPECT_EQ(views.count, 2);
  EXPECT_TRUE(SameView(job, before));
  views.ZoomToRect(job, {20000, 0, 30000, 100});  // outside the extent
  EXPECT_EQ(views.count, 3);
  EXPECT_TRUE(SameView(job, before));
}

TEST(ShowFullExtentTest, FitsTheExtentUnlessTheWindowIsExactlyTheExtent) {
  RenderJob job = MapJob({0, 0, 1000, 500}, 200, 100);
  PvVistas views;
  EXPECT_TRUE(views.ShowFullExtent(job));  // first view of a region
  EXPECT_EQ(views.count, 1);
  ExpectWindow(job, {0, 0, 1000, 500}, "matching aspect");
  EXPECT_FALSE(views.ShowFullExtent(job));
  EXPECT_EQ(views.count, 1);

  // With another aspect the fitted window never equals the extent, so every
  // call fits and records again.
  RenderJob square = MapJob({0, 0, 1000, 500}, 200, 200);
  PvVistas squareViews;
  EXPECT_TRUE(squareViews.ShowFullExtent(square));
  ExpectWindow(square, {0, 0, 1000, 1000}, "square canvas");
  EXPECT_TRUE(squareViews.ShowFullExtent(square));
  EXPECT_EQ(squareViews.count, 2);
}

// ---------------------------------------------------------------------------
// Pans

TEST(PanTest, MovesNineTenthsOfTheWindowAndStopsAtTheExtent) {
  enum Direction { Up, Right, Down, Left };
  struct Case {
    const char* what;
    double extent;  // square extent 0 .. extent
    WorldRect start;  // a 1000 m window on a 100 x 100 canvas
    Direction direction;
    WorldRect end;
  };
  const Case cases[] = {
      {"right, full step", 5000, {0, 0, 1000, 1000}, Right, {900, 0, 1900, 1000}},
      {"right, step cut from 900 m to 500 m", 1500, {0, 0, 1000, 1000}, Right, {500, 0, 1500, 1000}},
      {"left, full step", 5000, {2000, 0, 3000, 1000}, Left, {1100, 0, 2100, 1000}},
      {"left, step cut", 1500, {500, 0, 1500, 1000}, Left, {0, 0, 1000, 1000}},
      {"up, full step", 5000, {0, 0, 1000, 1000}, Up, {0, 900, 1000, 1900}},
      {"up, step cut", 1500, {0, 0, 1000, 1000}, Up, {0, 500, 1000, 1500}},
      {"down, full step", 5000, {0, 2000, 1000, 3000}, Down, {0, 1100, 1000, 2100}},
      {"down, step cut", 1500, {0, 400, 1000, 1400}, Down, {0, 0, 1000, 1000}},
  };
  for (const Case& c : cases) {
    RenderJob job = MapJob({0, 0, c.extent, c.extent});
    PvVistas views;
    views.ZoomToRect(job, c.start);
    ExpectWindow(job, c.start, c.what);
    bool moved = false;
    switch (c.direction) {
      case Up: moved = views.PanUp(job); break;
      case Right: moved = views.PanRight(job); break;
      case Down: moved = views.PanDown(job); break;
      case Left: moved = views.PanLeft(job); break;
    }
    EXPECT_TRUE(moved) << c.what;
    ExpectWindow(job, c.end, c.what);
    EXPECT_DOUBLE_EQ(job.scaleX, 0.1) << c.what;
    EXPECT_EQ(views.count, 2) << c.what;
  }
}

TEST(PanTest, AtTheEdgeNothingMovesAndNothingIsRecorded) {
  RenderJob job = MapJob({0, 0, 1000, 1000});
  PvVistas views;
  views.ZoomToRect(job, {0, 0, 1000, 1000});  // window equals the extent
  RenderJob before = job;
  EXPECT_FALSE(views.PanUp(job));
  EXPECT_FALSE(views.PanRight(job));
  EXPECT_FALSE(views.PanDown(job));
  EXPECT_FALSE(views.PanLeft(job));
  EXPECT_TRUE(SameView(job, before));
  EXPECT_EQ(views.count, 1);
}

// ---------------------------------------------------------------------------
// Zooms and centring

TEST(ZoomTest, ZoomInHalvesTheWindowAboutTheCentreOfItsPartInsideTheExtent) {
  RenderJob job = MapJob({0, 0, 1000, 500}, 200, 200);
  PvVistas views;
  views.ShowFullExtent(job);  // 0..1000 x 0..1000 at 0.2
  views.ZoomIn(job);
  // Centre (500, 250): the window reaches north beyond the extent, so the
  // centre is taken over the part 0..500 only.
  EXPECT_DOUBLE_EQ(job.scaleX, 0.4);
  ExpectWindow(job, {250, 0, 750, 500}, "zoomed in");
  EXPECT_EQ(views.count, 2);

  EXPECT_TRUE(views.ZoomOut(job));
  EXPECT_DOUBLE_EQ(job.scaleX, 0.2);
  ExpectWindow(job, {0, 0, 1000, 1000}, "zoomed out, clamped to the extent");
  EXPECT_EQ(views.count, 3);
  EXPECT_FALSE(views.ZoomOut(job)) << "already shows the whole extent";
  EXPECT_EQ(views.count, 3);
}

TEST(ZoomTest, ZoomOutExpandsByHalfAWindowEachSide) {
  RenderJob job = MapJob({0, 0, 10000, 10000});
  PvVistas views;
  views.ZoomToRect(job, {4000, 4000, 5000, 5000});
  EXPECT_TRUE(views.ZoomOut(job));
  EXPECT_DOUBLE_EQ(job.scaleX, 0.05);
  ExpectWindow(job, {3500, 3500, 5500, 5500}, "twice the size");
}

TEST(ZoomTest, ZoomInIsCarriedOutEvenAtVeryLargeScales) {
  RenderJob job = MapJob({0, 0, 1000, 1000});
  PvVistas views;
  views.ShowFullExtent(job);
  for (int i = 1; i <= 40; ++i) {
    double before = job.scaleX;
    views.ZoomIn(job);
    // Rounding of the ever smaller window makes the factor inexact.
    ASSERT_NEAR(job.scaleX / before, 2, 1e-3) << "zoom " << i;
    ASSERT_GE(job.window.xMin, 0);
    ASSERT_LE(job.window.xMax, 1000);
  }
  EXPECT_EQ(views.count, PvVistas::kCapacity);
  EXPECT_NEAR(job.window.xMin + job.window.xMax, 1000, 1e-6) << "still centred";

  // Far beyond double precision the halved window can no longer be told from
  // a point; the fit then keeps the last window, which stays sound.
  for (int i = 0; i < 100; ++i) views.ZoomIn(job);
  EXPECT_TRUE(std::isfinite(job.scaleX));
  EXPECT_GT(job.scaleX, 1e12);
  EXPECT_GE(job.window.xMin, 0);
  EXPECT_LE(job.window.xMax, 1000);
  EXPECT_EQ(views.count, PvVistas::kCapacity);
}

TEST(CentreOnTest, CentresOnTheNearestPointThatKeepsTheWindowInside) {
  struct Case {
    const char* what;
    double extentX;  // extent 0 .. extentX by 0 .. 1000
    double x, y;
    WorldRect window;  // a 200 m window on a 100 x 100 canvas
  };
  const Case cases[] = {
      {"well inside", 1000, 300, 700, {200, 600, 400, 800}},
      {"near the north-west corner", 1000, 10, 990, {0, 800, 200, 1000}},
      {"near the south-east corner", 1000, 995, 5, {800, 0, 1000, 200}},
      {"extent narrower than the window: starts at its west edge", 100, 50, 500, {0, 400, 200, 600}},
  };
  for (const Case& c : cases) {
    RenderJob job = MapJob({0, 0, c.extentX, 1000});
    PlaceWindow(job, {.xMin = 0, .yMin = 0, .scaleX = 0.5, .scaleY = 0.5});
    if (c.extentX >= 400) PlaceWindow(job, {.xMin = 400, .yMin = 400, .scaleX = 0.5, .scaleY = 0.5});
    PvVistas views;
    EXPECT_TRUE(views.CentreOn(job, c.x, c.y)) << c.what;
    ExpectWindow(job, c.window, c.what);
    EXPECT_EQ(views.count, 1) << c.what;
  }
}

TEST(CentreOnTest, TheCentreOfTheCurrentWindowDoesNotMoveIt) {
  RenderJob job = MapJob({0, 0, 1000, 1000});
  PvVistas views;
  views.ZoomToRect(job, {200, 600, 400, 800});
  RenderJob before = job;
  EXPECT_FALSE(views.CentreOn(job, 300, 700));
  EXPECT_TRUE(SameView(job, before));
  EXPECT_EQ(views.count, 1);
  // A corner point already clamped to the current window does not move it either.
  views.ZoomToRect(job, {0, 0, 200, 200});
  EXPECT_FALSE(views.CentreOn(job, 1, 1));
  EXPECT_EQ(views.count, 2);
}

// ---------------------------------------------------------------------------
// Resizing

TEST(RescaleViewsTest, DoublingTheImageDoublesEveryRecordedScale) {
  RenderJob job = MapJob({0, 0, 10000, 10000});
  PvVistas views;
  views.ShowFullExtent(job);
  views.ZoomToRect(job, {2000, 2000, 4000, 4000});
  views.ZoomToRect(job, {3000, 3000, 3500, 3500});
  const double before[3] = {0.01, 0.05, 0.2};
  for (int i = 0; i < 3; ++i) ASSERT_DOUBLE_EQ(views.entries[i].scaleX, before[i]);

  views.RescaleViews(Sized(job, 200, 200));
  EXPECT_DOUBLE_EQ(job.scaleX, 0.4);
  ExpectWindow(job, {3000, 3000, 3500, 3500}, "same ground, larger image");
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(views.entries[i].scaleX, 2 * before[i]) << i;
    EXPECT_DOUBLE_EQ(views.entries[i].scaleY, 2 * before[i]) << i;
  }
  EXPECT_TRUE(views.PreviousView(job));
  ExpectWindow(job, {2000, 2000, 4000, 4000}, "stepping back shows the same ground");
}

TEST(RescaleViewsTest, WithoutAWindowOrWithoutPixelsTheHistoryIsKept) {
  RenderJob fresh = MapJob({0, 0, 10000, 10000}, 200, 200);
  PvVistas none;
  none.RescaleViews(fresh);
  EXPECT_EQ(fresh.scaleX, 0);

  // A minimised window reports a size of 0: the views must survive it.
  RenderJob job = MapJob({0, 0, 10000, 10000});
  PvVistas views;
  views.ZoomToRect(job, {2000, 2000, 4000, 4000});
  views.RescaleViews(Sized(job, 0, 0));
  EXPECT_DOUBLE_EQ(job.scaleX, 0.05);
  EXPECT_DOUBLE_EQ(views.entries[0].scaleX, 0.05);
  EXPECT_TRUE(std::isfinite(job.window.xMax));
}
