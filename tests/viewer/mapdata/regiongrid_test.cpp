// The grid of settled answers behind PvArcLayer::PrepareForManyLookups must
// never change an answer: with the grid, PolygonAt answers as the plain rule
// for random layouts, for rings that touch and nest, on the lines through
// vertices (where the crossing rule itself breaks the inside-out parity) and
// beyond the layer; and it must settle most of a real-looking layer.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/viewer/mapdata/support.h"
#include "viewer/mapdata/regiongrid.h"

namespace atacor::testing {
namespace {

using Ring = std::vector<fx::XY>;

// A ring of n vertices around (cx, cy), radius jumping between 0.3 r and r.
Ring Jagged(std::mt19937& rng, int n, float cx, float cy, float r) { return JaggedRing<fx::XY>(rng, n, cx, cy, r); }

class RegionGridTest : public ::testing::Test {
 protected:
  PvArcLayer& Load(const std::vector<Ring>& rings, const std::string& name) {
    std::vector<fx::ArcFileRecord> arcs;
    for (size_t i = 0; i < rings.size(); ++i) {
      fx::ArcFileRecord a;
      a.vertices = rings[i];
      a.id = static_cast<int32_t>(i);
      arcs.push_back(a);
    }
    EXPECT_TRUE(fx::WriteArcLayer(dir.path(), name, arcs));
    layers.push_back(std::make_unique<PvArcLayer>(dir.path(), name, 1000));
    return *layers.back();
  }

  // Probes: a lattice over the layer and beyond, random points, and for every
  // vertex points on its line near it and far from it.
  static std::vector<std::pair<double, double>> Probes(const std::vector<Ring>& rings, std::mt19937& rng,
                                                       double low, double high) {
    std::vector<std::pair<double, double>> probes;
    for (double x = low; x <= high; x += (high - low) / 97)
      for (double y = low; y <= high; y += (high - low) / 89) probes.push_back({x, y});
    std::uniform_real_distribution<double> u(low, high);
    for (int i = 0; i < 5000; ++i) probes.push_back({u(rng), u(rng)});
    for (const Ring& ring : rings)
      for (size_t k = 0; k < ring.size(); k += 2) {
        const fx::XY& v = ring[k];
        probes.push_back({u(rng), v.y});
        probes.push_back({v.x - 5, v.y});
        probes.push_back({v.x, v.y});
      }
    return probes;
  }

  // Answers with the grid against the plain rule of a second copy of the layer.
  static int Disagreements(PvArcLayer& gridded, PvArcLayer& plain,
                           const std::vector<std::pair<double, double>>& probes) {
    int wrong = 0;
    for (const auto& [x, y] : probes) {
      if (gridded.PolygonAt(x, y) != plain.PolygonAtPlain(x, y)) {
        if (++wrong < 5) ADD_FAILURE() << "at " << x << ", " << y;
      }
    }
    return wrong;
  }

  fixtures::TempDirectory dir;
  RecordingUi ui;
  TestView view;
  std::vector<std::unique_ptr<PvArcLayer>> layers;
};

TEST_F(RegionGridTest, RandomOverlappingRingsAnswerAsThePlainRule) {
  std::mt19937 rng(2024);
  std::vector<Ring> rings;
  std::uniform_real_distribution<float> centre(0, 20000);
  std::uniform_int_distribution<int> count(3, 200);
  for (int i = 0; i < 50; ++i) rings.push_back(Jagged(rng, count(rng), centre(rng), centre(rng), 2500));
  PvArcLayer& gridded = Load(rings, "Azar");
  PvArcLayer& plain = Load(rings, "Azar");
  gridded.PrepareForManyLookups();
  EXPECT_GT(RegionGrid(plain).SettledShare(), 0.3);
  EXPECT_EQ(Disagreements(gridded, plain, Probes(rings, rng, -3000, 23000)), 0);
}

TEST_F(RegionGridTest, TouchingNestedAndOpenRingsAnswerAsThePlainRule) {
  std::mt19937 rng(7);
  std::vector<Ring> rings = {
      fx::RectangleRing(0, 0, 1000, 1000),       // tiles sharing edges and corners
      fx::RectangleRing(1000, 0, 2000, 1000),
      fx::RectangleRing(0, 1000, 1000, 2000),
      fx::RectangleRing(200, 200, 400, 400),     // inside the first: the first still wins
      fx::RectangleRing(3000, 3000, 3000.5f, 5000),  // a sliver far thinner than a cell
      {{5000, 0}, {6000, 0}, {6000, 1000}},      // open: holds nothing, but its edges count as edges
      {{2500, 2500}, {4000, 2500}, {2500, 4000}, {4000, 4000}, {2500, 2500}},  // bow tie
  };
  PvArcLayer& gridded = Load(rings, "Tocan");
  PvArcLayer& plain = Load(rings, "Tocan");
  gridded.PrepareForManyLookups();
  EXPECT_EQ(Disagreements(gridded, plain, Probes(rings, rng, -500, 7000)), 0);
  EXPECT_EQ(gridded.PolygonAt(300, 300), 0);
  EXPECT_EQ(gridded.PolygonAt(3000.25, 4000), 4);
}

TEST_F(RegionGridTest, LinesThroughVerticesKeepTheCrossingRulesAnswer) {
  // A square with a notch from the top whose lowest vertex is (5000, 5000):
  // the line y = 5000 through a point west of the notch meets an edge that
  // ends on it and one that starts on it. A crossing rule that counted one
  // and not the other would break the parity there, and the grid, settled
  // from the cells around, would answer otherwise than the lookup.
  std::vector<Ring> rings = {{{0, 0}, {10000, 0}, {10000, 10000}, {6000, 10000}, {5000, 5000}, {4000, 10000},
                              {0, 10000}, {0, 0}}};
  PvArcLayer& gridded = Load(rings, "Muesca");
  PvArcLayer& plain = Load(rings, "Muesca");
  gridded.PrepareForManyLookups();
  RegionGrid grid(plain, 4096);
  ASSERT_EQ(grid.Answer(1500, 5001), 0);  // settled, far from every edge
  EXPECT_EQ(grid.Answer(1500, 5000), plain.PolygonAtPlain(1500, 5000));
  EXPECT_EQ(gridded.PolygonAt(1500, 5000), plain.PolygonAtPlain(1500, 5000));
  EXPECT_EQ(plain.PolygonAtPlain(1500, 5000), 0);
  std::mt19937 rng(3);
  EXPECT_EQ(Disagreements(gridded, plain, Probes(rings, rng, -1000, 11000)), 0);
}

TEST_F(RegionGridTest, SettlesMostOfALayerAndGoesWithItsFiles) {
  // 300 comuna-like tiles of 4 km with wavy shared borders.
  std::vector<Ring> rings;
  for (int row = 0; row < 15; ++row)
    for (int column = 0; column < 20; ++column) {
      const float x0 = column * 4000.0f, y0 = row * 4000.0f;
      Ring ring;
      for (int k = 0; k < 40; ++k) ring.push_back({x0 + k * 100.0f, y0});
      for (int k = 0; k < 40; ++k) ring.push_back({x0 + 4000, y0 + k * 100.0f});
      for (int k = 0; k < 40; ++k) ring.push_back({x0 + 4000 - k * 100.0f, y0 + 4000});
      for (int k = 0; k < 40; ++k) ring.push_back({x0, y0 + 4000 - k * 100.0f});
      ring.push_back(ring.front());
      rings.push_back(ring);
    }
  PvArcLayer& layer = Load(rings, "Comunas");
  RegionGrid grid(layer);
  EXPECT_GT(grid.SettledShare(), 0.8);
  EXPECT_EQ(grid.Answer(2050, 2050), 0);  // off the vertex lines (every 100 m)
  EXPECT_EQ(grid.Answer(78050, 58050), 299);
  layer.PrepareForManyLookups();
  EXPECT_EQ(layer.PolygonAt(2000, 2000), 0);
  layer.CloseFiles();
  EXPECT_EQ(layer.PolygonAt(2000, 2000), -1);  // closed: nothing, the grid is gone with the files
}

TEST_F(RegionGridTest, LayersItCannotServeStayEmpty) {
  std::vector<Ring> huge = {fx::RectangleRing(-3e38f, -3e38f, 3e38f, 3e38f)};
  EXPECT_TRUE(RegionGrid(Load(huge, "Enorme")).Empty());
  EXPECT_TRUE(RegionGrid(Load({}, "Vacia")).Empty());
  EXPECT_EQ(RegionGrid(Load({}, "Vacia2")).Answer(0, 0), RegionGrid::kUnsettled);
}

}  // namespace
}  // namespace atacor::testing
