// Pixel rules of the canvas's own line and polygon code: which pixels a line
// and a fill paint, that clipping never changes them, and that nothing is
// written outside the buffer whatever the coordinates.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/qt/pixel_drawing.h"

using namespace atacor;
using namespace atacor::pixels;

namespace {

constexpr uint32_t kBlank = 0;
constexpr uint32_t kGuard = 0xDEADBEEF;
constexpr uint32_t kInk = 0xFF0000FF;

// A width x height surface inside a frame of guard pixels that no drawing may
// touch.
class Buffer {
 public:
  Buffer(int width, int height, int frame = 3)
      : width_(width), height_(height), frame_(frame), stride_(width + 2 * frame),
        data_(static_cast<size_t>(stride_ * (height + 2 * frame)), kGuard) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Ref(x, y) = kBlank;
  }
  Surface View() { return {&Ref(0, 0), width_, height_, stride_}; }
  uint32_t At(int x, int y) const { return data_[Index(x, y)]; }
  bool Painted(int x, int y) const { return At(x, y) != kBlank; }
  int PaintedCount() const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += Painted(x, y);
    return n;
  }
  bool FrameIntact() const {
    for (int y = -frame_; y < height_ + frame_; ++y)
      for (int x = -frame_; x < width_ + frame_; ++x) {
        bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
        if (!inside && At(x, y) != kGuard) return false;
      }
    return true;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>((y + frame_) * stride_ + x + frame_); }
  uint32_t& Ref(int x, int y) { return data_[Index(x, y)]; }
  int width_, height_, frame_, stride_;
  std::vector<uint32_t> data_;
};

using PixelSet = std::set<std::pair<int, int>>;

PixelSet PaintedPixels(const Buffer& b) {
  PixelSet s;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Painted(x, y)) s.insert({x, y});
  return s;
}

const Ink kSet{Ink::Op::Set, kInk};
const Ink kXor{Ink::Op::Xor, 0x00FFFFFF};

// ---------------------------------------------------------------- lines

TEST(PixelLineTest, EveryOctantPaintsMaxDeltaPixelsFromTheStartUpToTheEnd) {
  // Axis directions, diagonals, and shallow and steep lines in all octants.
  const int deltas[][2] = {{9, 0},  {-9, 0}, {0, 9},  {0, -9},  {7, 7},   {-7, 7},  {7, -7}, {-7, -7},
                           {11, 4}, {4, 11}, {-4, 11}, {-11, 4}, {-11, -4}, {-4, -11}, {4, -11}, {11, -4},
                           {10, 5}, {5, -10}, {1, 0}, {0, -1},  {1, 1},   {12, 1},  {-1, 12}};
  for (const auto& d : deltas) {
    const int dx = d[0], dy = d[1];
    SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
    Buffer b(32, 32);
    const Point from{15, 15}, to{15 + dx, 15 + dy};
    Line(b.View(), from, to, kSet);
    const int major = std::max(std::abs(dx), std::abs(dy)), minor = std::min(std::abs(dx), std::abs(dy));
    EXPECT_EQ(b.PaintedCount(), major);
    EXPECT_TRUE(b.Painted(from.x, from.y));
    EXPECT_FALSE(b.Painted(to.x, to.y));
    // One pixel per step along the major axis, each the nearest to the ideal
    // line, and the run connected.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    std::set<int> stepsSeen;
    for (auto [x, y] : PaintedPixels(b)) {
      const int along = xMajor ? x - from.x : y - from.y;
      const int across = xMajor ? y - from.y : x - from.x;
      const int steps = std::abs(along);
      EXPECT_LT(steps, major);
      EXPECT_TRUE(along == 0 || (along > 0) == ((xMajor ? dx : dy) > 0)) << x << "," << y;
      // |across - steps * minor / major| <= 1/2, in integers.
      const int ideal2 = 2 * steps * minor * ((xMajor ? dy : dx) < 0 ? -1 : 1);
      EXPECT_LE(std::abs(2 * across * major - ideal2), major) << x << "," << y;
      stepsSeen.insert(steps);
    }
    EXPECT_EQ(static_cast<int>(stepsSeen.size()), major);
    EXPECT_TRUE(b.FrameIntact());
  }
}

TEST(PixelLineTest, HalfwayStepsRoundAwayFromTheStart) {
  struct Case {
    Point from, to;
    PixelSet pixels;
  };
  const Case cases[] = {
      {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {{4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {{1, 5}, {3, 0}, {{1, 5}, {1, 4}, {2, 3}, {2, 2}, {3, 1}}},
      {{2, 2}, {5, 3}, {{2, 2}, {3, 2}, {4, 3}}},
  };
  for (const Case& k : cases) {
    Buffer b(8, 8);
    Line(b.View(), k.from, k.to, kSet);
    EXPECT_EQ(PaintedPixels(b), k.pixels) << k.from.x << "," << k.from.y << " to " << k.to.x << "," << k.to.y;
  }
}

// The same lines on a small surface and, shifted, in the middle of a larger
// one where they are not clipped: the small one shows exactly the window.
TEST(PixelLineTest, ClippingKeepsTheVisiblePixelsOfTheWholeLine) {
  constexpr int kW = 17, kH = 11, kPad = 40;
  std::vector<std::pair<Point, Point>> lines = {
      // Across each edge, from inside and from outside, and past corners.
      {{5, 5}, {-20, 3}},  {{5, 5}, {30, 8}},   {{5, 5}, {7, -25}},  {{5, 5}, {9, 30}},
      {{-10, 5}, {5, 5}},  {{-10, -10}, {30, 20}}, {{30, -5}, {-8, 15}}, {{-1, -1}, {17, 11}},
      {{16, -30}, {16, 30}}, {{0, -1}, {0, 11}}, {{-5, 10}, {25, 10}}, {{-5, 11}, {25, 11}},
      {{-30, -30}, {-5, 20}}, {{20, 12}, {40, 30}}, {{-3, 14}, {14, -3}}, {{-39, 50}, {56, -39}}};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-kPad, kW + kPad - 1);
  for (int i = 0; i < 3000; ++i)
    lines.push_back({{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}});
  for (const auto& [from, to] : lines) {
    SCOPED_TRACE(testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y);
    Buffer small(kW, kH), large(kW + 2 * kPad, kH + 2 * kPad);
    Line(small.View(), from, to, kSet);
    Line(large.View(), {from.x + kPad, from.y + kPad}, {to.x + kPad, to.y + kPad}, kSet);
    ASSERT_TRUE(small.FrameIntact());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(small.Painted(x, y), large.Painted(x + kPad, y + kPad)) << x << "," << y;
  }
}

TEST(PixelLineTest, HugeCoordinatesClipExactlyAndQuickly) {
  constexpr int k30 = 1 << 30;
  struct Case {
    const char* what;
    Point from, to;
    PixelSet (*expected)();
  };
  const Case cases[] = {
      // Horizontal across the whole surface.
      {"row", {-k30, 4}, {k30, 4}, [] {
         PixelSet s;
         for (int x = 0; x < 20; ++x) s.insert({x, 4});
         return s;
       }},
      // The minor step falls exactly at x = 0 (halfway): row 8 from there on.
      {"one step at the origin", {-k30, 7}, {k30, 8}, [] {
         PixelSet s;
         for (int x = 0; x < 20; ++x) s.insert({x, 8});
         return s;
       }},
      // The diagonal through the origin.
      {"diagonal", {-k30, -k30}, {k30, k30}, [] {
         PixelSet s;
         for (int k = 0; k < 15; ++k) s.insert({k, k});
         return s;
       }},
      {"column, upwards", {3, INT_MAX}, {3, INT_MIN}, [] {
         PixelSet s;
         for (int y = 0; y < 15; ++y) s.insert({3, y});
         return s;
       }},
      // x + y = -1 all along: it passes the corner without touching it.
      {"anti-diagonal from the extremes", {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, [] { return PixelSet{}; }},
      {"diagonal from the extremes", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, [] {
         PixelSet s;
         for (int k = 0; k < 15; ++k) s.insert({k, k});
         return s;
       }},
      {"far outside", {-k30, -k30}, {-k30 + 5, k30}, [] { return PixelSet{}; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Buffer b(20, 15);
    Line(b.View(), k.from, k.to, kSet);
    EXPECT_TRUE(b.FrameIntact());
    EXPECT_EQ(PaintedPixels(b), k.expected());
  }
}

// ---------------------------------------------------------------- polylines

TEST(PixelPolylineTest, JointsArePaintedOnceSoExclusiveOrTwiceRestores) {
  const Point path[] = {{2, 2}, {12, 2}, {12, 9}, {4, 13}, {4, 13}, {1, 6}};
  Buffer b(16, 16);
  Polyline(b.View(), path, 6, false, kXor);
  // Joints survive the exclusive-or: each was painted exactly once.
  EXPECT_TRUE(b.Painted(12, 2));
  EXPECT_TRUE(b.Painted(12, 9));
  EXPECT_TRUE(b.Painted(4, 13));
  EXPECT_FALSE(b.Painted(1, 6));  // the last point, as LineTo leaves it
  EXPECT_EQ(b.PaintedCount(), 10 + 7 + 8 + 7);
  Polyline(b.View(), path, 6, false, kXor);
  EXPECT_EQ(b.PaintedCount(), 0);
  EXPECT_TRUE(b.FrameIntact());
}

TEST(PixelPolylineTest, ClosedOutlinePaintsEveryVertexOnce) {
  const Point square[] = {{3, 3}, {9, 3}, {9, 7}, {3, 7}};
  Buffer b(12, 12);
  Polyline(b.View(), square, 4, true, kXor);
  EXPECT_EQ(b.PaintedCount(), 2 * (6 + 4));
  for (const Point& p : square) EXPECT_TRUE(b.Painted(p.x, p.y));
  EXPECT_FALSE(b.Painted(5, 5));
}

TEST(PixelPolylineTest, DegenerateInput) {
  const Point one[] = {{5, 5}};
  const Point same[] = {{5, 5}, {5, 5}, {5, 5}};
  Buffer b(10, 10);
  Polyline(b.View(), one, 1, true, kSet);
  Polyline(b.View(), same, 3, true, kSet);
  Polyline(b.View(), nullptr, 4, false, kSet);
  Polyline(b.View(), same, 0, false, kSet);
  EXPECT_EQ(b.PaintedCount(), 0);
  Surface none;  // no memory at all
  Polyline(none, same, 3, false, kSet);
  Line(none, {0, 0}, {5, 5}, kSet);
}

// ---------------------------------------------------------------- polygons

// Pixel centre (x + 0.5, y + 0.5) inside by the odd-even rule, a centre on an
// edge counting as right of it: exact in doubles for these small integers.
bool CentreInside(const std::vector<Point>& polygon, int px, int py) {
  const double cx = px + 0.5, cy = py + 0.5;
  bool inside = false;
  for (size_t i = 0; i < polygon.size(); ++i) {
    Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (!(a.y <= cy && cy < b.y)) continue;
    // Crossing X <= cx  <=>  (cx - a.x) (b.y - a.y) >= (cy - a.y) (b.x - a.x).
    if ((cx - a.x) * (b.y - a.y) >= (cy - a.y) * (b.x - a.x)) inside = !inside;
  }
  return inside;
}

void ExpectFillMatchesCentres(const std::vector<Point>& polygon, int width, int height) {
  Buffer b(width, height);
  FillScratch scratch;
  FillPolygon(b.View(), polygon.data(), static_cast<int>(polygon.size()), kInk, scratch);
  ASSERT_TRUE(b.FrameIntact());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ASSERT_EQ(b.Painted(x, y), CentreInside(polygon, x, y)) << x << "," << y;
}

TEST(PixelPolygonTest, RectangleFillsExactlyItsPixelCentreInterior) {
  struct Case {
    std::vector<Point> points;
    int left, top, right, bottom;  // expected painted columns left..right-1, rows top..bottom-1
  };
  const Case cases[] = {
      {{{2, 3}, {9, 3}, {9, 8}, {2, 8}}, 2, 3, 9, 8},      // clockwise on screen
      {{{9, 8}, {9, 3}, {2, 3}, {2, 8}}, 2, 3, 9, 8},      // the other way round, other start
      {{{-5, -5}, {4, -5}, {4, 3}, {-5, 3}}, 0, 0, 4, 3},  // over the top-left corner
      {{{10, 6}, {40, 6}, {40, 40}, {10, 40}}, 10, 6, 12, 12},
      {{{3, 3}, {4, 3}, {4, 4}, {3, 4}}, 3, 3, 4, 4},  // one pixel
  };
  for (const Case& k : cases) {
    Buffer b(12, 12);
    FillScratch scratch;
    FillPolygon(b.View(), k.points.data(), static_cast<int>(k.points.size()), kInk, scratch);
    EXPECT_TRUE(b.FrameIntact());
    PixelSet expected;
    for (int y = k.top; y < k.bottom; ++y)
      for (int x = k.left; x < k.right; ++x) expected.insert({x, y});
    EXPECT_EQ(PaintedPixels(b), expected) << k.points[0].x << "," << k.points[0].y;
  }
}

TEST(PixelPolygonTest, OddEvenRuleLeavesHolesAndStarCentres) {
  // An outer ring and an inner ring joined by a cut travelled both ways, as
  // ring files store holes.
  const std::vector<Point> holed = {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0},
                                    {4, 4}, {4, 8},  {8, 8},   {8, 4},  {4, 4}};
  Buffer b(14, 14);
  FillScratch scratch;
  FillPolygon(b.View(), holed.data(), static_cast<int>(holed.size()), kInk, scratch);
  EXPECT_EQ(b.PaintedCount(), 144 - 16);
  EXPECT_FALSE(b.Painted(5, 5));
  EXPECT_TRUE(b.Painted(3, 5));
  EXPECT_TRUE(b.Painted(8, 5));

  const std::vector<Point> star = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  Buffer s(21, 21);
  FillPolygon(s.View(), star.data(), 5, kInk, scratch);
  EXPECT_FALSE(s.Painted(10, 10));  // the pentagon in the middle is crossed twice
  EXPECT_TRUE(s.Painted(10, 3));    // a tip
  ExpectFillMatchesCentres(holed, 14, 14);
  ExpectFillMatchesCentres(star, 21, 21);
}

TEST(PixelPolygonTest, RandomPolygonsFillTheCentresInsideThemAndClipCleanly) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-12, 40);
  std::uniform_int_distribution<int> size(3, 12);
  FillScratch scratch;  // reused across fills, as the canvas does
  for (int i = 0; i < 400; ++i) {
    std::vector<Point> polygon(static_cast<size_t>(size(random)));
    for (Point& p : polygon) p = {coordinate(random), coordinate(random)};
    SCOPED_TRACE(i);
    Buffer b(29, 23);
    FillPolygon(b.View(), polygon.data(), static_cast<int>(polygon.size()), kInk, scratch);
    ASSERT_TRUE(b.FrameIntact());
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 29; ++x) ASSERT_EQ(b.Painted(x, y), CentreInside(polygon, x, y)) << x << "," << y;
  }
}

TEST(PixelPolygonTest, NeighboursSharingAnEdgeSplitItsPixels) {
  // A square cut along a slanted line: every centre goes to exactly one half.
  const std::vector<Point> left = {{0, 0}, {7, 0}, {3, 11}, {0, 11}};
  const std::vector<Point> right = {{7, 0}, {12, 0}, {12, 11}, {3, 11}};
  Buffer a(12, 11), c(12, 11);
  FillScratch scratch;
  FillPolygon(a.View(), left.data(), 4, kInk, scratch);
  FillPolygon(c.View(), right.data(), 4, kInk, scratch);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_NE(a.Painted(x, y), c.Painted(x, y)) << x << "," << y;
}

TEST(PixelPolygonTest, DegenerateAndFarAwayPolygons) {
  constexpr int k30 = 1 << 30;
  struct Case {
    const char* what;
    std::vector<Point> points;
    int painted;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"one point", {{3, 3}}, 0},
      {"two points", {{1, 1}, {8, 6}}, 0},
      {"collinear", {{1, 1}, {5, 3}, {9, 5}}, 0},
      {"flat", {{1, 4}, {9, 4}, {5, 4}}, 0},
      {"left of the surface", {{-30, 0}, {-1, 0}, {-1, 9}, {-30, 9}}, 0},
      {"below the surface", {{0, 10}, {9, 10}, {9, 40}}, 0},
      {"far away", {{k30, k30}, {k30 + 9, k30}, {k30, k30 + 9}}, 0},
      {"around the surface, huge", {{-k30, -k30}, {k30, -k30}, {k30, k30}, {-k30, k30}}, 100},
      {"around the surface, extremes", {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}, 100},
      {"huge triangle over half", {{-k30, -k30}, {k30, k30}, {-k30, k30}}, 45},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Buffer b(10, 10);
    FillScratch scratch;
    FillPolygon(b.View(), k.points.empty() ? nullptr : k.points.data(), static_cast<int>(k.points.size()), kInk,
                scratch);
    EXPECT_TRUE(b.FrameIntact());
    EXPECT_EQ(b.PaintedCount(), k.painted);
  }
  // The huge triangle fills the centres left of its slanted edge; those on it
  // (x == y) belong to the outside on its right.
  Buffer b(10, 10);
  FillScratch scratch;
  const Point triangle[] = {{-k30, -k30}, {k30, k30}, {-k30, k30}};
  FillPolygon(b.View(), triangle, 3, kInk, scratch);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.Painted(x, y), x < y) << x << "," << y;
}

TEST(PixelRectTest, FillsLeftToRightMinusOneAndClips) {
  struct Case {
    int left, top, right, bottom, painted;
  };
  const Case cases[] = {{2, 3, 6, 5, 8}, {-4, -4, 2, 1, 2}, {8, 8, 30, 30, 4}, {5, 5, 5, 9, 0},
                        {6, 2, 3, 8, 0}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 100}};
  for (const Case& k : cases) {
    Buffer b(10, 10);
    FillRect(b.View(), k.left, k.top, k.right, k.bottom, kInk);
    EXPECT_TRUE(b.FrameIntact());
    EXPECT_EQ(b.PaintedCount(), k.painted) << k.left << "," << k.top << "," << k.right << "," << k.bottom;
  }
  Buffer b(10, 10);
  FillRect(b.View(), 2, 3, 6, 5, kInk);
  EXPECT_TRUE(b.Painted(2, 3));
  EXPECT_TRUE(b.Painted(5, 4));
  EXPECT_FALSE(b.Painted(6, 4));
  EXPECT_FALSE(b.Painted(5, 5));
}

// Fills of millions of pixels are shared out among threads in bands of rows:
// the pixels and the painted marks are those of the rules, on a surface
// whose stride puts row starts anywhere in a mask word, with the frame
// intact; the background then goes only where nothing was painted.
TEST(PixelLargeFillTest, BandsOfRowsPaintWhatTheRulesSay) {
  const int width = 2101, height = 1403;  // 2.9 million pixels, stride 2107
  Buffer b(width, height);
  const Surface surface = b.View();
  std::vector<uint64_t> words((static_cast<size_t>(height) * static_cast<size_t>(surface.stride) + 63) / 64, 0);
  const PaintedMask painted{words.data()};
  auto marked = [&](int x, int y) {
    const size_t bit = static_cast<size_t>(y) * static_cast<size_t>(surface.stride) + static_cast<size_t>(x);
    return (words[bit >> 6] >> (bit & 63) & 1) != 0;
  };
  // A five-pointed star over most of the surface (its centre left empty by
  // the odd-even rule) and a bar across its lower part.
  const std::vector<Point> star = {{1050, -40}, {1700, 1390}, {80, 460}, {2060, 460}, {400, 1390}};
  FillScratch scratch;
  FillPolygon(surface, star.data(), static_cast<int>(star.size()), kInk, scratch, &painted);
  constexpr uint32_t kBar = 0xFF00FF00;
  FillRect(surface, -10, 1000, width + 10, 1200, kBar, &painted);
  const ValueRect background[] = {{0, 0, width, height, 0xFF111111}, {0, 0, width / 2, height, 0xFF222222}};
  FillUnpainted(surface, background, 2, painted);
  ASSERT_TRUE(b.FrameIntact());
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool bar = y >= 1000 && y < 1200, inside = CentreInside(star, x, y);
      const uint32_t expected = bar ? kBar : inside ? kInk : x < width / 2 ? 0xFF222222 : 0xFF111111;
      if (b.At(x, y) != expected || marked(x, y) != (bar || inside)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
