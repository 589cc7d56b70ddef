// The ring index on its own: its layer grid, its edge bands and the shortcut
// for edges far east or west of the point must answer as PointInRing over
// every ring in index order, for layouts chosen to stress each structure;
// rings it cannot index (extreme coordinates, spent budget) keep their place
// in the index order.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/viewer/mapdata/support.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/ringindex.h"

namespace atacor {
namespace {

using Ring = std::vector<Vertex>;

Ring Rectangle(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// A ring of n vertices around (cx, cy) whose radius jumps between lo and hi
// times r: long, steep zigzag edges that cross many bands.
Ring Jagged(std::mt19937& rng, int n, float cx, float cy, float r, float lo = 0.3f, float hi = 1.0f) {
  return testing::JaggedRing<Vertex>(rng, n, cx, cy, r, lo, hi);
}

struct Built {
  RingIndex index;
  std::vector<Ring> rings;
  std::vector<RingIndex::Ring> kinds;
};

// reserve: -1 adds the rings as they come; otherwise the vertices to make
// room for first (the layer's count, or a wrong one, which must not matter).
void Build(Built& b, std::vector<Ring> rings, long long reserve = -1) {
  b.rings = std::move(rings);
  if (reserve >= 0) b.index.Reserve(reserve, static_cast<int>(b.rings.size()));
  for (const Ring& r : b.rings) b.kinds.push_back(b.index.AddRing(r.data(), static_cast<int>(r.size()), true));
  b.index.Finish();
}

// What PvArcLayer::PolygonAt does with the index.
int Indexed(const Built& b, float x, float y) {
  return b.index.ForCandidates(x, y, [&](int i) {
    if (b.index.Kind(i) == RingIndex::Ring::Indexed) return b.index.Contains(i, x, y);
    const Ring& r = b.rings[static_cast<size_t>(i)];
    return PointInRing(x, y, r.data(), static_cast<int>(r.size()));
  });
}

int Reference(const Built& b, float x, float y) {
  for (size_t i = 0; i < b.rings.size(); ++i)
    if (PointInRing(x, y, b.rings[i].data(), static_cast<int>(b.rings[i].size()))) return static_cast<int>(i);
  return -1;
}

// Probes on and next to every vertex and edge, on the rays' lines through
// vertices, just outside every ring's box, and a lattice over the whole
// layout a little beyond its extent.
std::vector<Vertex> Probes(const std::vector<Ring>& rings, std::mt19937& rng) {
  std::vector<Vertex> probes;
  float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX;
  for (const Ring& ring : rings) {
    float rx0 = FLT_MAX, rx1 = -FLT_MAX;
    for (size_t k = 0; k < ring.size(); ++k) {
      const Vertex a = ring[k], b = ring[(k + 1) % ring.size()];
      rx0 = std::min(rx0, a.x);
      rx1 = std::max(rx1, a.x);
      y0 = std::min(y0, a.y);
      y1 = std::max(y1, a.y);
      probes.push_back(a);
      probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
      probes.push_back({std::nextafter(a.x, FLT_MAX), a.y});
      probes.push_back({std::nextafter(a.x, -FLT_MAX), a.y});
      probes.push_back({a.x, std::nextafter(a.y, FLT_MAX)});
      probes.push_back({a.x, std::nextafter(a.y, -FLT_MAX)});
      probes.push_back({a.x + (b.x - a.x) * 0.25f, a.y});
    }
    const float my = (ring.front().y + ring[ring.size() / 2].y) / 2;
    for (int k = 1; k <= 64; k *= 2) {
      const float dx = k * std::max(std::fabs(rx0), std::fabs(rx1)) * 0x1p-24f;
      probes.push_back({rx0 - dx, my});
      probes.push_back({rx1 + dx, my});
    }
    x0 = std::min(x0, rx0);
    x1 = std::max(x1, rx1);
  }
  const float w = x1 - x0, h = y1 - y0;
  for (int i = 0; i <= 60; ++i)
    for (int j = 0; j <= 60; ++j) probes.push_back({x0 - 0.05f * w + 1.1f * w * i / 60, y0 - 0.05f * h + 1.1f * h * j / 60});
  std::uniform_real_distribution<float> ux(x0, x1), uy(y0, y1);
  for (int i = 0; i < 2000; ++i) probes.push_back({ux(rng), uy(rng)});
  return probes;
}

TEST(RingIndexTest, LayoutsAnswerAsThePlainRule) {
  std::mt19937 rng(99);
  struct Case {
    std::string name;
    std::vector<Ring> rings;
  };
  std::vector<Case> cases;
  {  // One ring covering every grid cell, below and above many small ones.
    std::vector<Ring> r{Jagged(rng, 900, 5000, 5000, 5000, 0.9f)};
    for (int i = 0; i < 40; ++i) r.push_back(Jagged(rng, 30, 500.0f + 230 * i, 5000, 200));
    r.push_back(Rectangle(-100, -100, 10100, 10100));
    cases.push_back({"huge and small", r});
  }
  {  // Two clusters far apart: most cells are empty.
    std::vector<Ring> r;
    for (int i = 0; i < 10; ++i) r.push_back(Jagged(rng, 50, 100.0f * i, 0, 60));
    for (int i = 0; i < 10; ++i) r.push_back(Jagged(rng, 50, 1e7f + 100.0f * i, 1e7f, 60));
    cases.push_back({"far apart", r});
  }
  {  // No width, then no height: degenerate grid axes.
    cases.push_back({"zero width", {{{5, 0}, {5, 10}, {5, 20}, {5, 0}}, {{5, 3}, {5, 8}, {5, 3}}, Rectangle(5, 0, 5, 4)}});
    cases.push_back({"zero height", {{{0, 7}, {10, 7}, {20, 7}, {0, 7}}, Rectangle(0, 7, 30, 7)}});
  }
  {  // Slivers and long flat edges: the far-edge shortcut against the exact
     // side value, where an edge's ends are close to the point in x.
    cases.push_back({"slivers",
                     {{{0, 0}, {1000, 0.001f}, {0, 0.002f}, {0, 0}},
                      {{0, 10}, {0.0001f, 500}, {0.0002f, 10}, {0, 10}},
                      {{-3, -3}, {3000, 2}, {-3, 3}, {2999, -2}, {-3, -3}},
                      Jagged(rng, 400, 500, 250, 300, 0.99f, 1.0f)}});
  }
  {  // Coarse floats: at 1e7 a step is one metre, near 1e30 far more.
    cases.push_back({"coarse", {Jagged(rng, 200, 1.6e7f, -1.6e7f, 50), Rectangle(1e7f, 1e7f, 1e7f + 3, 1e7f + 2)}});
    cases.push_back({"near the limit", {Rectangle(-9e29f, -9e29f, 9e29f, 9e29f), Jagged(rng, 100, 5e29f, 0, 4e29f)}});
  }
  {  // Overlapping and self-crossing rings of every size, in no order.
    std::vector<Ring> r;
    std::uniform_real_distribution<float> c(0, 3000);
    std::uniform_int_distribution<int> n(3, 700);
    for (int i = 0; i < 50; ++i) r.push_back(Jagged(rng, n(rng), c(rng), c(rng), 400, 0.05f));
    r.push_back({{0, 0}, {3000, 3000}, {3000, 0}, {0, 3000}, {0, 0}});
    cases.push_back({"tangle", r});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b;
    Build(b, c.rings);
    for (RingIndex::Ring kind : b.kinds) ASSERT_EQ(kind, RingIndex::Ring::Indexed);
    // The same rings with room made for them first, and with far too little
    // room: the same index.
    long long vertices = 0;
    for (const Ring& r : c.rings) vertices += static_cast<long long>(r.size());
    Built reserved, short_;
    Build(reserved, c.rings, vertices);
    Build(short_, c.rings, 1);
    EXPECT_EQ(reserved.kinds, b.kinds);
    EXPECT_EQ(reserved.index.EdgeEntryCount(), b.index.EdgeEntryCount());
    EXPECT_EQ(short_.index.EdgeEntryCount(), b.index.EdgeEntryCount());
    int inside = 0;
    const std::vector<Vertex> probes = Probes(c.rings, rng);
    for (const Vertex& p : probes) {
      const int expected = Reference(b, p.x, p.y);
      ASSERT_EQ(Indexed(b, p.x, p.y), expected) << "at " << p.x << ", " << p.y;
      ASSERT_EQ(Indexed(reserved, p.x, p.y), expected) << "reserved, at " << p.x << ", " << p.y;
      ASSERT_EQ(Indexed(short_, p.x, p.y), expected) << "short reserve, at " << p.x << ", " << p.y;
      inside += expected >= 0;
    }
    if (c.name.rfind("zero", 0) != 0) {  // a ring without area holds nothing
      EXPECT_GT(inside, 100);
      EXPECT_LT(inside, static_cast<int>(probes.size()) - 100);
    }
  }
}

TEST(RingIndexTest, GridAndBandsAreSizedToTheLayer) {
  std::mt19937 rng(5);
  Built b;
  std::vector<Ring> strip;  // 4 x 40 rings, like the country: a tall strip
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < 4; ++col) strip.push_back(Jagged(rng, 200, 1000.0f * col, 1000.0f * row, 500, 0.9f));
  Build(b, strip);
  // About four cells per ring, shaped like the strip: more rows than columns.
  EXPECT_GE(b.index.GridColumns() * b.index.GridRows(), 160);
  EXPECT_LE(b.index.GridColumns() * b.index.GridRows(), 4 * 160);
  EXPECT_GT(b.index.GridRows(), 4 * b.index.GridColumns());
  // Each edge is copied into few bands.
  EXPECT_GE(b.index.EdgeEntryCount(), 160 * 200);
  EXPECT_LE(b.index.EdgeEntryCount(), 160 * (3 * 200 + 64));
}

TEST(RingIndexTest, RingsLeftToThePlainRuleKeepTheirPlaceInTheOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::mt19937 rng(3);
  const Ring big = Jagged(rng, 300, 50, 50, 50, 0.95f);  // more edges than the budget below
  Built b{RingIndex(100), {}, {}};
  Build(b, {Rectangle(0, 0, 10, 10),                     // 0 indexed
            big,                                         // 1 over the budget: plain
            Rectangle(5, 5, 60, 60),                     // 2 indexed, still fits
            {{0, 0}, {nan, 5}, {20, 20}, {0, 20}, {0, 0}},  // 3 not finite: plain
            Rectangle(-2e30f, 0, 100, 100),              // 4 beyond 1e30: plain
            {{0, 0}, {100, 0}, {100, 100}, {0, 100.5f}},   // 5 open: skipped
            Rectangle(50, 50, 70, 70)});                 // 6 indexed
  using K = RingIndex::Ring;
  EXPECT_EQ(b.kinds, (std::vector<K>{K::Indexed, K::Plain, K::Indexed, K::Plain, K::Plain, K::Skip, K::Indexed}));
  EXPECT_LE(b.index.EdgeEntryCount(), 100);

  const std::vector<std::pair<Vertex, int>> table = {
      {{5, 5}, 0},      // indexed 0 before everything
      {{50, 50}, 1},    // the plain ring 1 before indexed 2 and 6
      {{58, 58}, Reference(b, 58, 58)},
      {{65, 65}, Reference(b, 65, 65)},
      {{200, 5}, -1},
  };
  for (const auto& [p, expected] : table) {
    EXPECT_EQ(Indexed(b, p.x, p.y), expected) << p.x << ", " << p.y;
    EXPECT_EQ(Reference(b, p.x, p.y), expected);
  }
  // Far outside the grid only the plain rings are asked.
  for (const Vertex& p : std::vector<Vertex>{{-1e29f, 50}, {50, 1e29f}, {-1.5e30f, 50}})
    EXPECT_EQ(Indexed(b, p.x, p.y), Reference(b, p.x, p.y)) << p.x << ", " << p.y;
  EXPECT_EQ(Reference(b, -1.5e30f, 50), 4);

  Built none;
  Build(none, {});
  EXPECT_EQ(Indexed(none, 0, 0), -1);
}

}  // namespace
}  // namespace atacor
