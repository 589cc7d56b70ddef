// Conversions, rectangle helpers, the strokes and fills the drawing routines
// ask of a canvas, and the planar geometry and month sort, without a window.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/fixtures/recording_canvas.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/vistas.h"

using namespace atacor;
using atacor::testing::RecordingCanvas;

namespace {

RenderJob WindowJob(double xMin, double yMin, double scale, int width, int height) {
  RenderJob job = MakeRenderJob({-1e9, -1e9, 1e9, 1e9}, 0, 0, width, height);
  job.window = {xMin, yMin, xMin + width / scale, yMin + height / scale};
  job.scaleX = job.scaleY = scale;
  return job;
}

std::vector<std::string> Lines(std::initializer_list<const char*> lines) {
  return std::vector<std::string>(lines.begin(), lines.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// Conversions

TEST(WorldToPixelTest, TruncatesTheEastingOffsetToWholeMetresBeforeScaling) {
  struct Case {
    double x, y;
    int px, py;  // py relative to the pixel height 100
  };
  const Case cases[] = {
      {0.9, 0.9, 0, 100 - 9},     // easting 0.9 m -> 0 m; northing 9 pixels
      {1.5, 2.25, 10, 100 - 22},  // no +0.5 rounding either way
      {10, 10, 100, 0},           // the window's top-right corner
      {-1.5, -0.5, -10, 105},     // outside: no clamping, truncation toward zero
      {-0.5, 10.05, 0, 0},
  };
  RenderJob job = WindowJob(0, 0, 10, 100, 100);
  for (const Case& c : cases) {
    Point p = WorldToPixel(c.x, c.y, job);
    EXPECT_EQ(p.x, c.px) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.py) << c.x << "," << c.y;
  }

  // Offsets are taken from the window's corner.
  RenderJob shifted = WindowJob(1000.5, 2000, 2, 100, 50);
  Point p = WorldToPixel(1010, 2010, shifted);
  EXPECT_EQ(p.x, 18);  // trunc(9.5) = 9 m at 2 pixels per metre
  EXPECT_EQ(p.y, 50 - 20);
}

TEST(WorldToPixelTest, FarPointsSaturateInsteadOfWrapping) {
  // A deep zoom: 1000 pixels per metre, a point 10000 km away.
  RenderJob job = WindowJob(0, 0, 1000, 100, 100);
  Point east = WorldToPixel(1e7, 1e7, job);
  EXPECT_EQ(east.x, kPixelLimit);
  EXPECT_EQ(east.y, 100 - kPixelLimit);
  Point west = WorldToPixel(-1e7, -1e7, job);
  EXPECT_EQ(west.x, -kPixelLimit);
  EXPECT_EQ(west.y, 100 + kPixelLimit);
  EXPECT_EQ(TruncateToPixel(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncateToPixel(-2.9), -2);
}

TEST(PixelToWorldTest, InsideIncludesTheWindowEdgesOnly) {
  // A window set by the fitting operation, as on the map.
  RenderJob job = MakeRenderJob({0, 0, 1000, 500}, 0, 0, 300, 200);
  // Scale 0.75; the window is moved south to end at the extent's north edge.
  FitWindow(job, {.xMin = 500, .yMin = 300, .xMax = 900, .yMax = 500});
  ASSERT_DOUBLE_EQ(job.scaleX, 0.75);
  ASSERT_LT(job.window.yMin, 300);
  struct Case {
    int px, py;
    bool inside;
  };
  const Case cases[] = {
      {0, 200, true},    {300, 0, true},    {150, 100, true},  {301, 100, false},
      {-1, 100, false},  {150, -1, false},  {150, 201, false}, {300, 200, true},
  };
  for (const Case& c : cases) {
    double x, y;
    EXPECT_EQ(PixelToWorld(c.px, c.py, job, x, y), c.inside) << c.px << "," << c.py;
  }
  double x, y;
  PixelToWorld(150, 100, job, x, y);
  EXPECT_DOUBLE_EQ(x, 700);
  EXPECT_DOUBLE_EQ(y, 500 - 100 / 0.75);  // half-way down a window that ends at 500
}

TEST(PixelToUtmTest, AddsTheOriginButTestsTheWindowOnMapValues) {
  RenderJob job = WindowJob(0, 0, 0.1, 100, 100);  // window 0..1000 both ways
  job.originX = 250000;
  job.originY = 6000000;
  double X, Y;
  EXPECT_TRUE(PixelToUtm(50, 25, job, X, Y));
  EXPECT_DOUBLE_EQ(X, 250500);
  EXPECT_DOUBLE_EQ(Y, 6000750);
  EXPECT_FALSE(PixelToUtm(101, 25, job, X, Y));
  EXPECT_DOUBLE_EQ(X, 251010);
}

TEST(UtmToMapTest, InsideIsJudgedAgainstTheCellGridNotTheExtent) {
  RenderJob job = MakeRenderJob({0, 0, 5000, 5000}, 300000, 7000000, 0, 0);
  job.cellFrame = {.xMin = 0, .yMin = 0, .xMax = 1000, .yMax = 2000};
  struct Case {
    double X, Y;
    bool inside;
  };
  const Case cases[] = {
      {300000, 7000000, true},  {301000, 7002000, true},  {301000.01, 7000000, false},
      {300500, 6999999, false}, {303000, 7003000, false},  // inside the extent only
  };
  for (const Case& c : cases) {
    double x, y;
    EXPECT_EQ(UtmToMap(c.X, c.Y, job, x, y), c.inside) << c.X << "," << c.Y;
    EXPECT_DOUBLE_EQ(x, c.X - 300000);
    EXPECT_DOUBLE_EQ(y, c.Y - 7000000);
  }
}

// ---------------------------------------------------------------------------
// Rectangle helpers

TEST(RectTest, InitRectNormalisesAndClampRectPullsEachEdgeInOrder) {
  struct Case {
    const char* what;
    Rect rect;
    Rect expected;
  };
  const Rect bounds{0, 0, 100, 50};
  const Case cases[] = {
      {"inside", {10, 5, 20, 15}, {10, 5, 20, 15}},
      {"overhanging every side", {-10, -5, 120, 60}, {0, 0, 100, 50}},
      {"wholly left: zero width at x = 0", {-30, 5, -10, 15}, {0, 5, 0, 15}},
      {"wholly below: zero height at the bottom", {10, 70, 20, 90}, {10, 50, 20, 50}},
  };
  for (const Case& c : cases) {
    Rect r;
    InitRect(r, c.rect.right, c.rect.bottom, c.rect.left, c.rect.top);  // given swapped
    EXPECT_EQ(r.left, c.rect.left) << c.what;
    EXPECT_EQ(r.top, c.rect.top) << c.what;
    ClampRect(r, bounds);
    EXPECT_EQ(r.left, c.expected.left) << c.what;
    EXPECT_EQ(r.top, c.expected.top) << c.what;
    EXPECT_EQ(r.right, c.expected.right) << c.what;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
  }

  // With inverted bounds the order shows: the opposite side has the last word.
  Rect r{5, 5, 5, 5};
  ClampRect(r, Rect{10, 10, 0, 0});
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 10);

  Rect n{30, 40, 10, 20};
  NormalizeRect(n);
  EXPECT_EQ(n.left, 10);
  EXPECT_EQ(n.top, 20);
  EXPECT_EQ(n.right, 30);
  EXPECT_EQ(n.bottom, 40);
}

// ---------------------------------------------------------------------------
// What the drawing routines ask of the canvas

TEST(FillRectTest, PixelRectIsNormalisedAndClampedToTheCanvas) {
  struct Case {
    const char* what;
    int left, top, right, bottom;
    const char* fill;
  };
  const Case cases[] = {
      {"inside", 10, 5, 20, 15, "fill 10,5 20,15"},
      {"swapped corners", 20, 15, 10, 5, "fill 10,5 20,15"},
      {"overhanging", -5, -5, 500, 500, "fill 0,0 80,60"},
      {"wholly left of the canvas", -30, 5, -10, 15, "fill 0,5 0,15"},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas(80, 60);
    FillPixelRect(WindowJob(0, 0, 1, 80, 60), canvas, 0x123456, Rect{c.left, c.top, c.right, c.bottom});
    EXPECT_EQ(canvas.log, Lines({"brush colour 123456", c.fill})) << c.what;
  }
}

TEST(FillRectTest, WorldRectGoesThroughWorldToPixel) {
  RecordingCanvas canvas(100, 100);
  // North edge beyond the window.
  FillWorldRect(WindowJob(0, 0, 10, 100, 100), canvas, 0xFFFFFF, {.xMin = 1.9, .yMin = 2.5, .xMax = 5.5, .yMax = 20});
  EXPECT_EQ(canvas.log, Lines({"brush colour FFFFFF", "fill 10,0 50,75"}));
}

TEST(ClearImageTest, FillsTheWholeCanvasWithASolidBrush) {
  RecordingCanvas canvas(64, 48);
  ClearImage(canvas, 0xE0E0E0);
  EXPECT_EQ(canvas.log, Lines({"brush style 0", "brush colour E0E0E0", "fill 0,0 64,48"}));
}

TEST(FrameWorldRectTest, StrokesStopAPenWidthShortOfTheNextCorner) {
  // Window 0..100 x 0..60 at one pixel per metre; extent 0..80 x 0..60.
  RenderJob job = WindowJob(0, 0, 1, 100, 60);
  job.extent = {.xMin = 0, .yMin = 0, .xMax = 80, .yMax = 60};
  struct Case {
    const char* what;
    int width;
    WorldRect rect;
    std::vector<std::string> strokes;
  };
  const Case cases[] = {
      {"width 1 inside", 1, {10, 20, 30, 40},
       Lines({"move 10,20", "line 29,20", "move 30,20", "line 30,39", "move 30,40", "line 11,40",
              "move 10,40", "line 10,21"})},
      {"width 2 clamped to the extent; west, north and south edges pulled in by 1, east not", 2,
       {-10, 0, 200, 200},
       Lines({"move 1,1", "line 78,1", "move 80,1", "line 80,57", "move 80,59", "line 3,59",
              "move 1,59", "line 1,3"})},
      {"width 3 at the window's bottom: south edge pulled in by 1", 3, {10, 0, 30, 40},
       Lines({"move 10,20", "line 27,20", "move 30,20", "line 30,56", "move 30,59", "line 13,59",
              "move 10,59", "line 10,23"})},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas(100, 60);
    FrameWorldRect(job, canvas, FramePen{0x30FFFF, PenStyle::Dot, c.width, PenMode::Xor}, c.rect);
    std::vector<std::string> expected =
        Lines({"pen colour 30FFFF", "pen style 2", "", "pen mode 1"});
    expected[2] = "pen width " + std::to_string(c.width);
    expected.insert(expected.end(), c.strokes.begin(), c.strokes.end());
    EXPECT_EQ(canvas.log, expected) << c.what;
  }
}

TEST(CrossMarkerTest, SetsAnInvertingPenOfWidthThreeAndDrawsTwoStrokes) {
  RecordingCanvas canvas(100, 100);
  DrawCrossMarker(canvas, 40, 60, 0x800080);
  EXPECT_EQ(canvas.log, Lines({"pen colour 800080", "pen mode 2", "pen style 0", "pen width 3",
                               "move 15,60", "line 65,60", "move 40,35", "line 40,85"}));
}

// ---------------------------------------------------------------------------
// Geometry

TEST(GeometryTest, SquaredDistanceAndSamePoint) {
  EXPECT_EQ(SquaredDistance(1, 2, 4, 6), 25.0);
  // 4097 squared needs 25 bits: exact only beyond single precision.
  EXPECT_EQ(SquaredDistance(0, 0, 4097, 0), 16785409.0);
  EXPECT_EQ(SquaredDistance(0, 0, 0, 0), 0.0);
  // A closing gap of 0.01 m is within the arc layer's squared tolerance.
  DrawingSettings settings;
  EXPECT_LE(SquaredDistance(0, 0, 0.01f, 0), settings.squaredClosureTolerance);
  EXPECT_GT(SquaredDistance(0, 0, 0.0101f, 0), settings.squaredClosureTolerance);

  EXPECT_TRUE(SamePoint(1.5f, -2, 1.5f, -2));
  EXPECT_FALSE(SamePoint(1.5f, -2, std::nextafter(1.5f, 2.0f), -2));
  EXPECT_FALSE(SamePoint(1.5f, -2, 1.5f, 2));
}

TEST(GeometryTest, SideProductRoundsTheDifferencesToSinglePrecision) {
  // A.x - M.x = 1e-9 + 1 is 1 as a float, which puts A exactly on the line
  // y = x - 1; in double precision it would lie just below it and the
  // product with B (also below) would be positive.
  Vertex a{1e-9f, -1}, b{3, -5}, m{-1, -2}, n{2, 1};
  EXPECT_EQ(SideProduct(a, b, m, n), 0.0);
  EXPECT_TRUE(SegmentsCross(a, b, m, n));

  // Products are doubles: with a ray end at the largest float they would
  // overflow in single precision.
  Vertex p{0, 0}, rayEnd{FLT_MAX, 0}, up{10, 1e30f}, down{10, -1e30f};
  double product = SideProduct(up, down, p, rayEnd);
  EXPECT_TRUE(std::isfinite(product));
  EXPECT_LT(product, 0);
}

TEST(GeometryTest, SegmentsCrossCountsTouchingAndCollinearContact) {
  struct Case {
    const char* what;
    Vertex a, b, m, n;
    bool cross;
  };
  const Case cases[] = {
      {"proper crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
      {"disjoint", {0, 0}, {1, 1}, {5, 0}, {6, 1}, false},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
      {"end touches the other segment", {0, 0}, {5, 5}, {5, 5}, {10, 0}, true},
      {"end on the other's interior", {5, 0}, {5, 5}, {0, 5}, {10, 5}, true},
      {"T short of the other", {5, 0}, {5, 4}, {0, 5}, {10, 5}, false},
      {"collinear overlapping", {0, 0}, {6, 0}, {4, 0}, {10, 0}, true},
      {"collinear apart: every side is zero", {0, 0}, {1, 0}, {5, 0}, {6, 0}, true},
      {"single point on the line beyond the segment", {20, 0}, {20, 0}, {0, 0}, {10, 0}, true},
      {"single point off the line", {5, 1}, {5, 1}, {0, 0}, {10, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsCross(c.a, c.b, c.m, c.n), c.cross) << c.what;
    EXPECT_EQ(SegmentsCross(c.m, c.n, c.a, c.b), c.cross) << c.what << " (swapped)";
  }
}

TEST(PointInPolygonTest, ClosedRingsWithBothRaysOdd) {
  const std::vector<Vertex> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const std::vector<Vertex> open = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.001f}};
  // A triangle whose ring starts and ends at its east apex (10, 5).
  const std::vector<Vertex> triangle = {{10, 5}, {0, 0}, {0, 10}, {10, 5}};
  const std::vector<Vertex> utm = {{300000, 6000000}, {310000, 6000000}, {310000, 6010000},
                                   {300000, 6010000}, {300000, 6000000}};
  // An L-shaped ring: the notch lies between its arms.
  const std::vector<Vertex> ell = {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}, {0, 0}};
  struct Case {
    const char* what;
    const std::vector<Vertex>* ring;
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {"square centre", &square, 5, 5, true},
      {"east of the square", &square, 15, 5, false},
      {"west of the square", &square, -5, 5, false},
      {"north of the square", &square, 5, 15, false},
      {"on the west edge", &square, 0, 5, false},
      {"on the east edge", &square, 10, 5, false},
      // Northing of a vertex: the edges that start there are skipped.
      {"on the south edge", &square, 5, 0, false},
      {"on the north edge", &square, 5, 10, false},
      {"open ring, centre", &open, 5, 5, false},
      {"open ring, near a corner", &open, 1, 1, false},
      {"open ring, far away", &open, 100, 100, false},
      // The apex is touched by the edge that starts and the edge that ends
      // there; only the ending one counts, so the apex's northing is inside.
      {"triangle at the apex's northing", &triangle, 5, 5, true},
      {"east of the apex", &triangle, 15, 5, false},
      {"west of the triangle at the apex's northing", &triangle, -5, 5, false},
      {"triangle below the apex", &triangle, 2, 3, true},
      {"UTM-sized square, centre", &utm, 305000, 6005000, true},
      {"UTM-sized square, just outside", &utm, 310001, 6005000, false},
      {"L, in the lower arm", &ell, 15, 2, true},
      {"L, in the upper arm", &ell, 2, 15, true},
      {"L, in the notch", &ell, 15, 15, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInPolygon(c.x, c.y, c.ring->data(), static_cast<int>(c.ring->size())), c.inside)
        << c.what;
  }
}

TEST(PointInPolygonTest, AnEdgeStartingAtThePointsNorthingIsNotCounted) {
  // The triangle with its ring started at a west corner: the apex (10, 5) is
  // touched by (0, 10) -> (10, 5), which ends there and counts, and by
  // (10, 5) -> (0, 0), which starts there and is skipped: one crossing.
  const Vertex rotated[] = {{0, 0}, {0, 10}, {10, 5}, {0, 0}};
  EXPECT_TRUE(PointInPolygon(5, 5, rotated, 4));

  // A spike whose tip (20, 5) ends the edge from (10, 4) and starts the edge
  // to (10, 6). Counting both would make the east ray even and reject the
  // point; skipping the one that starts at the tip keeps it inside.
  const Vertex spike[] = {{0, 0}, {10, 0}, {10, 4}, {20, 5}, {10, 6}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_TRUE(PointInPolygon(5, 5, spike, 8));

  // A notch cut up from the south edge with its tip at (5, 5): the tip ends
  // the edge from (3, 0), which touches the west ray and counts, and starts
  // the edge to (7, 0), which is skipped. So the west ray of (8, 5) counts
  // the tip once besides the west edge, and the point east of the notch is
  // rejected although it lies inside; one metre higher it is accepted.
  const Vertex notch[] = {{0, 0}, {3, 0}, {5, 5}, {7, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_FALSE(PointInPolygon(8, 5, notch, 8));  // east ray 1, west ray 2
  EXPECT_TRUE(PointInPolygon(8, 6, notch, 8));
}

TEST(PointInPolygonTest, DegenerateRingsContainNothing) {
  const Vertex one[] = {{5, 5}};
  EXPECT_FALSE(PointInPolygon(5, 5, one, 1));
  EXPECT_FALSE(PointInPolygon(5, 5, one, 0));
  EXPECT_FALSE(PointInPolygon(5, 5, nullptr, 4));
  const Vertex segment[] = {{0, 0}, {10, 10}, {0, 0}};
  EXPECT_FALSE(PointInPolygon(5, 5, segment, 3));
}

// The ring lookup's test: a point level with a vertex and on no edge gets the
// half-open crossing answer; every other point, boundary points included,
// keeps PointInPolygon's.
TEST(PointInRingTest, LevelWithAVertexDecidedByTheHalfOpenRule) {
  // A notch cut up from the south edge, its tip at (5, 5).
  const std::vector<Vertex> notch = {{0, 0}, {3, 0}, {5, 5}, {7, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  // Two tips at northing 5 pointing inwards from the east and the west sides.
  const std::vector<Vertex> bowtie = {{0, 0},  {10, 0},  {10, 4}, {8, 5},  {10, 6},
                                      {10, 10}, {0, 10}, {0, 6}, {2, 5}, {0, 4}, {0, 0}};
  // A U open to the south between x 4 and 6, closed above northing 8.
  const std::vector<Vertex> cup = {{0, 0},   {4, 0},  {4, 8},  {6, 8},  {6, 0},  {10, 0},
                                   {10, 10}, {0, 10}, {0, 0}};
  const std::vector<Vertex> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const std::vector<Vertex> open = {{0, 0}, {3, 0}, {5, 5}, {7, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.5f}};
  struct Case {
    const char* what;
    const std::vector<Vertex>* ring;
    float x, y;
    bool boundary;        // on an edge: PointInRing answers as PointInPolygon
    bool inside;          // otherwise: the true answer
    bool pointInPolygon;  // and what PointInPolygon says
  };
  const Case cases[] = {
      {"east of the notch's tip", &notch, 8, 5, false, true, false},
      {"west of the notch's tip", &notch, 2, 5, false, true, false},
      {"above the tip", &notch, 8, 6, false, true, true},
      {"inside the notch, under the tip", &notch, 5, 2, false, false, false},
      {"the tip itself", &notch, 5, 5, true, false, false},
      {"on the notch's edge", &notch, 4, 2.5f, true, false, false},
      {"between the bowtie's tips", &bowtie, 5, 5, false, true, true},
      {"bowtie, east of the east tip", &bowtie, 9, 5, false, false, false},
      {"bowtie, beyond the east side", &bowtie, 12, 5, false, false, false},
      {"cup, in the west arm level with the inner corner", &cup, 2, 8, false, true, false},
      {"cup, in the east arm level with the inner corner", &cup, 8, 8, false, true, false},
      {"cup, in the gap below the bridge", &cup, 5, 4, false, false, false},
      {"cup, in the bridge", &cup, 5, 9, false, true, true},
      {"cup, on the bridge's lower edge", &cup, 5, 8, true, false, false},
      {"square, south edge", &square, 5, 0, true, false, false},
      {"square, corner", &square, 10, 10, true, false, false},
      {"square, centre (no vertex at this northing)", &square, 5, 5, false, true, true},
      {"open ring level with a vertex", &open, 8, 5, false, false, false},
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.ring->size());
    const bool rule = PointInPolygon(c.x, c.y, c.ring->data(), count);
    if (c.boundary) {
      EXPECT_EQ(PointInRing(c.x, c.y, c.ring->data(), count), rule) << c.what;
    } else {
      EXPECT_EQ(rule, c.pointInPolygon) << c.what;
      EXPECT_EQ(PointInRing(c.x, c.y, c.ring->data(), count), c.inside) << c.what;
    }
  }
  EXPECT_FALSE(PointInRing(5, 5, nullptr, 4));
  EXPECT_FALSE(PointInRing(5, 5, square.data(), 0));
}

TEST(PointInRingTest, HalfOpenCrossingOfOneEdge) {
  struct Case {
    const char* what;
    float ax, ay, bx, by, x, y;
    EdgeCrossing expected;
  };
  const Case cases[] = {
      {"upward, east of the point", 5, 0, 5, 10, 0, 5, EdgeCrossing::kEast},
      {"downward, east of the point", 5, 10, 5, 0, 0, 5, EdgeCrossing::kEast},
      {"upward, west of the point", -5, 0, -5, 10, 0, 5, EdgeCrossing::kNone},
      {"through the point", 0, 0, 10, 10, 5, 5, EdgeCrossing::kBoundary},
      {"lower end on the line counts", 5, 5, 5, 10, 0, 5, EdgeCrossing::kEast},
      {"upper end on the line does not", 5, 0, 5, 5, 0, 5, EdgeCrossing::kNone},
      {"level edge through the point", 0, 5, 10, 5, 3, 5, EdgeCrossing::kBoundary},
      {"level edge beside the point", 4, 5, 10, 5, 3, 5, EdgeCrossing::kNone},
      {"end at the point", 3, 5, 9, 0, 3, 5, EdgeCrossing::kBoundary},
      {"both ends above", 5, 6, 8, 9, 0, 5, EdgeCrossing::kNone},
      {"both ends below", 5, 1, 8, 4, 0, 5, EdgeCrossing::kNone},
      {"slanted, the crossing just east", 0, 0, 10, 10, 4.999f, 5, EdgeCrossing::kEast},
      {"slanted, the crossing just west", 0, 0, 10, 10, 5.001f, 5, EdgeCrossing::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(HalfOpenCrossing(c.ax, c.ay, c.bx, c.by, c.x, c.y), c.expected) << c.what;
}

TEST(SortIndicesDescendingTest, ExchangeSortWithItsTieOrder) {
  struct Case {
    std::vector<float> values;
    std::vector<int> indices;
  };
  const Case cases[] = {
      {std::vector<float>(12, 8.33f), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{1, 1, 2}, {2, 1, 0}},        // not stable: the two 1s change places
      {{2, 1, 1, 3}, {3, 0, 2, 1}},  // likewise
      {{0.5f, 3, 1, 2}, {1, 3, 2, 0}},
      {{12.1f, 11.0f, 9.5f, 6.2f, 4.0f, 2.9f, 2.5f, 3.1f, 5.0f, 7.4f, 9.8f, 11.9f},
       {0, 11, 1, 10, 2, 9, 3, 8, 4, 7, 5, 6}},
      {{-1, 0}, {1, 0}},
      {{7}, {0}},
  };
  for (const Case& c : cases) {
    std::vector<float> values = c.values;
    std::vector<int> indices(values.size(), -1);
    SortIndicesDescending(values.data(), static_cast<int>(values.size()), indices.data());
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(values, c.values) << "the values passed in are not changed";
  }
  int untouched = 42;
  SortIndicesDescending(nullptr, 0, &untouched);
  EXPECT_EQ(untouched, 42);
}
