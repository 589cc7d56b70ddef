// Arc layer: drawing and filling rules, lookups by id and value, bounds, the
// ring lookup with its ties and exact closure, and damaged vertex data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <thread>

#include "tests/viewer/mapdata/support.h"
#include "viewer/drawing/graphtools.h"

namespace atacor::testing {
namespace {

class ArcLayerTest : public ::testing::Test {
 protected:
  std::unique_ptr<PvArcLayer> Load(const std::vector<fx::ArcFileRecord>& arcs, int capacity = 100) {
    EXPECT_TRUE(fx::WriteArcLayer(dir.path(), "Arcos", arcs));
    return std::make_unique<PvArcLayer>(dir.path(), "Arcos", capacity);
  }
  static fx::ArcFileRecord Arc(std::vector<fx::XY> vertices, int32_t id = 0, float value = 0) {
    fx::ArcFileRecord a;
    a.vertices = std::move(vertices);
    a.id = id;
    a.value = value;
    return a;
  }
  fixtures::TempDirectory dir;
  RecordingUi ui;
  TestView view{0.5};  // 0.5 px/m: the window is 0..2000 m by 0..2000 m
};

TEST_F(ArcLayerTest, DrawConvertsWithHalfPixelRoundingAndDropsRepeatedPixels) {
  // x: 0.5*2.9+0.5 = 1.95 -> 1; 0.5*3+0.5 = 2 -> 2; y: 1000 - trunc(0.5*10+0.5) = 995;
  // (3.4, 10.4) gives (2, 995) again and (100.2, 200) repeats (50, 900).
  auto layer = Load({Arc({{2.9f, 10}, {3, 10}, {3.4f, 10.4f}, {100, 200}, {100.2f, 200}})});
  layer->Draw(view.job, view.canvas, 0x123456);
  auto lines = view.canvas.Calls("Polyline");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{1, 995}, {2, 995}, {50, 900}}));
  EXPECT_EQ(lines[0].penColour, 0x123456);
  EXPECT_EQ(lines[0].penMode, PenMode::Copy);
  EXPECT_EQ(lines[0].penStyle, PenStyle::Solid);
  EXPECT_EQ(lines[0].penWidth, layer->Palette().WidthFor(0, 0, 0));
  EXPECT_EQ(view.canvas.setters, (std::vector<std::string>{"PenColour", "PenMode", "PenStyle", "PenWidth"}));
}

TEST_F(ArcLayerTest, DrawSkipsArcsOutsideTheWindowMaskAndUnusableVertices) {
  fx::ArcFileRecord visible = Arc({{0, 0}, {100, 0}});
  fx::ArcFileRecord elsewhere = Arc({{0, 0}, {200, 0}});
  elsewhere.cellMask = {0, 0, 0, 0, 0, 0, 0, 0x80};
  fx::ArcFileRecord offsetPastEnd = Arc({{0, 0}, {300, 0}});
  offsetPastEnd.vertexOffset = 1 << 20;
  fx::ArcFileRecord notFinite = Arc({{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 5}, {400, 0}});
  fx::ArcFileRecord negativeOffset = Arc({{0, 0}, {500, 0}});
  negativeOffset.vertexOffset = -8;
  view.job.cellMask[7] = 0x7F;  // the one cell of 'elsewhere' is not shown
  auto layer = Load({visible, elsewhere, offsetPastEnd, notFinite, negativeOffset});
  ASSERT_EQ(layer->Count(), 5);
  layer->Draw(view.job, view.canvas, 1);
  auto lines = view.canvas.Calls("Polyline");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points.back(), (Point{50, 1000}));

  // Another job draws with its own mask and scale, on its own canvas.
  TestView other(1.0);
  layer->Draw(other.job, other.canvas, 2);
  EXPECT_EQ(other.canvas.Calls("Polyline").size(), 2u);
  EXPECT_EQ(view.canvas.Calls("Polyline").size(), 1u);
}

// A square of value 7 cut into two rings along x = 100: the cut is drawn by
// neither, the square's outline is drawn whole. A neighbour of another value
// keeps the edge it shares, and open lines that share a stretch keep it.
TEST_F(ArcLayerTest, DrawLeavesOutSeamsBetweenRingsOfOneValue) {
  auto layer = Load({
      Arc({{0, 0}, {100, 0}, {100, 200}, {0, 200}, {0, 0}}, 1, 7),          // west half, cut edge 2
      Arc({{100, 200}, {100, 0}, {200, 0}, {200, 200}, {100, 200}}, 2, 7),  // east half, cut edge 1
      Arc({{200, 0}, {300, 0}, {300, 200}, {200, 200}, {200, 0}}, 3, 8),    // a neighbour of another value
      Arc({{0, 400}, {100, 400}, {200, 400}}, 4, 7),                         // open lines over one stretch
      Arc({{100, 400}, {200, 400}, {300, 400}}, 5, 7),
  });
  layer->Draw(view.job, view.canvas, 1);
  std::vector<std::vector<Point>> lines;
  for (const auto& call : view.canvas.Calls("Polyline")) lines.push_back(call.points);
  // 0.5 px/m; y = 1000 - 0.5 y.
  const std::vector<std::vector<Point>> expected = {
      {{0, 1000}, {50, 1000}},                          // west half up to the cut
      {{50, 900}, {0, 900}, {0, 1000}},                 // and on from its top end
      {{50, 1000}, {100, 1000}, {100, 900}, {50, 900}},  // east half after its cut edge
      {{100, 1000}, {150, 1000}, {150, 900}, {100, 900}, {100, 1000}},  // the neighbour, whole
      {{0, 800}, {50, 800}, {100, 800}},
      {{50, 800}, {100, 800}, {150, 800}},
  };
  EXPECT_EQ(lines, expected);
  // Drawn again (the seams are found once), the same lines.
  view.canvas.calls.clear();
  layer->Draw(view.job, view.canvas, 1);
  EXPECT_EQ(view.canvas.Calls("Polyline").size(), expected.size());
}

// A job with a projection puts every vertex where the projection says, rounded
// as the linear transform rounds; the projection that is the job's own linear
// transform draws exactly what the job draws without one.
TEST_F(ArcLayerTest, AProjectionPlacesTheVerticesOfLinesAndFills) {
  auto layer = Load({Arc({{0, 0}, {100, 0}, {100, 200}, {0, 200}, {0, 0}}, 1, 7), Arc({{10, 10}, {60, 30}}, 2)});
  layer->Fill(view.job, view.canvas, 0x00FF00);
  layer->Draw(view.job, view.canvas, 1);
  const std::vector<std::string> plain = view.canvas.log;

  const AffineProjection linear(0.5, 0, 0, 0, 0.5, 0);
  TestView same{0.5};
  same.job.projection = &linear;
  layer->Fill(same.job, same.canvas, 0x00FF00);
  layer->Draw(same.job, same.canvas, 1);
  EXPECT_EQ(same.canvas.log, plain);

  // Turned a quarter: u = y, v = 1000 - x, then 10 px east.
  const AffineProjection turned(0, 1, 10.2, -1, 0, 1000);
  TestView other{0.5};
  other.job.projection = &turned;
  layer->Fill(other.job, other.canvas, 0x00FF00);
  layer->Draw(other.job, other.canvas, 1);
  const auto fills = other.canvas.Calls("Polygon");
  ASSERT_EQ(fills.size(), 1u);
  // (x, y) -> pixel (trunc(y + 10.7), 1000 - trunc(1000 - x + 0.5)).
  EXPECT_EQ(fills[0].points, (std::vector<Point>{{10, 0}, {10, 100}, {210, 100}, {210, 0}, {10, 0}}));
  const auto lines = other.canvas.Calls("Polyline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{20, 10}, {40, 60}}));
}

// Pictures of one layer drawn on several threads at once, each job with its
// own scale and canvas, are the pictures each job gives alone.
TEST_F(ArcLayerTest, ThreadsDrawingOneLayerAtOnceEachGetTheirOwnPicture) {
  std::mt19937 rng(7);
  std::vector<fx::ArcFileRecord> arcs;
  for (int i = 0; i < 40; ++i)
    arcs.push_back(Arc(JaggedRing<fx::XY>(rng, 400 + 50 * i, 300.0f + 35 * i, 1000, 280), i, static_cast<float>(i % 3)));
  auto layer = Load(arcs);
  ASSERT_EQ(layer->Count(), 40);
  constexpr int kThreads = 8;
  std::vector<std::vector<std::string>> alone(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    TestView v(0.2 + 0.11 * t);
    layer->Fill(v.job, v.canvas, -1);
    layer->Draw(v.job, v.canvas, 1);
    alone[static_cast<size_t>(t)] = v.canvas.log;
  }
  // A fresh layer, so that the seams are found by the first of the threads.
  auto shared = std::make_unique<PvArcLayer>(dir.path(), "Arcos", 100);
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        TestView v(0.2 + 0.11 * t);
        shared->Fill(v.job, v.canvas, -1);
        shared->Draw(v.job, v.canvas, 1);
        mismatches[static_cast<size_t>(t)] += v.canvas.log != alone[static_cast<size_t>(t)];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

TEST_F(ArcLayerTest, VertexCountOutsideBufferRangeIsRejectedAtLoad) {
  std::vector<fx::XY> many(5000, {1, 1});
  fx::ArcFileRecord full = Arc(many, 1);
  fx::ArcFileRecord zero = Arc({{0, 0}}, 2);
  zero.vertexCount = 0;
  fx::ArcFileRecord tooMany = Arc({{0, 0}}, 3);
  tooMany.vertexCount = 5001;
  fx::ArcFileRecord negative = Arc({{0, 0}}, 4);
  negative.vertexCount = -1;
  fx::ArcFileRecord last = Arc({{0, 0}}, 5);
  auto layer = Load({full, zero, tooMany, negative, last});
  ASSERT_EQ(layer->Count(), 2);
  EXPECT_EQ(layer->Item(0).Id, 1);
  EXPECT_EQ(layer->Item(1).Id, 5);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ArcLayerTest, TruncatedVertexFileSkipsOnlyTheArcsItCannotHold) {
  auto files = fx::ArcLayerBytes({Arc(fx::RectangleRing(0, 0, 10, 10), 0), Arc(fx::RectangleRing(20, 0, 30, 10), 1)});
  ASSERT_TRUE(fx::WriteBytes(dir.File("Arcos.LIN"), files.lin));
  ASSERT_TRUE(fx::WriteBytes(dir.File("Arcos.CAD"), files.cad.substr(0, files.cad.size() - 4)));
  PvArcLayer layer(dir.path(), "Arcos", 10);
  ASSERT_EQ(layer.Count(), 2);
  std::vector<Vertex> buffer(PvArcLayer::kMaxVertices);
  EXPECT_TRUE(layer.ReadVertices(0, buffer.data()));
  EXPECT_FALSE(layer.ReadVertices(1, buffer.data()));
  EXPECT_FALSE(layer.ReadVertices(2, buffer.data()));
  EXPECT_FALSE(layer.ReadVertices(-1, buffer.data()));
  EXPECT_EQ(layer.PolygonAt(5, 5), 0);
  EXPECT_EQ(layer.PolygonAt(25, 5), -1);
  WorldRect bounds;
  EXPECT_FALSE(layer.BoundsById(1, bounds));
  layer.Fill(view.job, view.canvas, 0xFF);
  layer.Draw(view.job, view.canvas, 0xFF);
  EXPECT_EQ(view.canvas.Calls("Polygon").size(), 1u);
  EXPECT_EQ(view.canvas.Calls("Polyline").size(), 1u);
}

TEST_F(ArcLayerTest, MissingVertexFileLeavesLayerEmptyAndSilent) {
  ASSERT_TRUE(fx::WriteBytes(dir.File("Arcos.LIN"), fx::ArcLayerBytes({Arc({{0, 0}})}).lin));
  PvArcLayer layer(dir.path(), "Arcos", 10);
  EXPECT_EQ(layer.Count(), 0);
  EXPECT_FALSE(layer.IsOpen());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ArcLayerTest, FillNeedsClosureWithinToleranceButDrawDoesNot) {
  auto nearly = fx::RectangleRing(0, 0, 100, 100);
  nearly.back().x = 0.005f;  // 0.000025 <= 0.0001: filled
  auto open = fx::RectangleRing(200, 0, 300, 100);
  open.back().x = 200.02f;   // 0.0004: not a ring
  auto layer = Load({Arc(nearly), Arc(open), Arc({{500, 500}})});
  layer->Fill(view.job, view.canvas, 0x00FF00);
  auto polygons = view.canvas.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 2u);  // the ring and the one-vertex arc
  EXPECT_EQ(polygons[0].points.size(), 5u);
  EXPECT_EQ(polygons[0].points.front(), polygons[0].points.back());
  EXPECT_EQ(polygons[1].points, (std::vector<Point>{{250, 750}}));
  for (const auto& p : polygons) {
    EXPECT_EQ(p.penColour, 0x00FF00);
    EXPECT_EQ(p.brushColour, 0x00FF00);
    EXPECT_EQ(p.brushStyle, BrushStyle::Solid);
    EXPECT_EQ(p.penWidth, 1);
  }
  layer->Draw(view.job, view.canvas, 0);
  auto lines = view.canvas.Calls("Polyline");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].points.size(), 1u);  // one vertex: a move, nothing drawn

  // The same nearly closed ring contains nothing for the lookup: closure must be exact.
  EXPECT_EQ(layer->PolygonAt(50, 50), -1);
}

TEST_F(ArcLayerTest, FillWithNegativeColourStepsPaleSequenceOverEveryArc) {
  std::vector<fx::ArcFileRecord> arcs;
  for (int i = 0; i < 4; ++i) arcs.push_back(Arc(fx::RectangleRing(10.0f * i, 0, 10.0f * i + 5, 5)));
  arcs[1].cellMask = {};  // invisible: not filled, but advances the sequence
  auto layer = Load(arcs);
  layer->Fill(view.job, view.canvas, -1);
  auto polygons = view.canvas.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 3u);
  auto rgb = [](int r, int g, int b) { return r + 256 * g + 65536 * b; };
  EXPECT_EQ(polygons[0].brushColour, rgb(191, 201, 191));
  EXPECT_EQ(polygons[1].brushColour, rgb(201, 201, 201));  // third arc
  EXPECT_EQ(polygons[2].brushColour, rgb(201, 211, 201));  // fourth: green again
}

TEST_F(ArcLayerTest, ThePaleSequenceWrapsEachComponentAtSixtyFour) {
  // 40 rings: each component steps past 63 at least once.
  std::vector<fx::ArcFileRecord> arcs;
  for (int i = 0; i < 40; ++i) arcs.push_back(Arc(fx::RectangleRing(10.0f * i, 0, 10.0f * i + 5, 5)));
  auto layer = Load(arcs);
  layer->Fill(view.job, view.canvas, -7);
  const auto polygons = view.canvas.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 40u);
  int component[3] = {0, 0, 0}, k = 0;
  for (int i = 0; i < 40; ++i) {
    k = (k + 1) % 3;
    component[k] = (component[k] + 10) % 64;
    EXPECT_EQ(polygons[static_cast<size_t>(i)].brushColour,
              component[0] + 256 * component[1] + 65536 * component[2] + 12566463)
        << i;
  }
}

// What the canvas holds after a layer drew is what the next layer draws with
// (points take the pen colour): the pen and brush are those the last arc the
// cell mask lets through would leave, whether or not it lies on the picture.
TEST_F(ArcLayerTest, TheCanvasStateAfterDrawingDoesNotDependOnWhatIsOnThePicture) {
  std::ofstream(dir.path() + "/Anchos.clr") << "PALETTE_TITLE = Anchos\nPALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\n"
                                               "DEFAULT_WIDTH = 1\nDEFAULT_PEN = 1\nDEFAULT_DEFINITION = otro\n"
                                               "2 RGB010200030 4 0 dos\n3 RGB200010030 9 0 tres\n";
  // On the picture (0..2000 m), off it to the east, and off it with a mask
  // that hides it; the last two in both orders.
  const fx::ArcFileRecord on = Arc(fx::RectangleRing(10, 10, 500, 500), 1, 2);
  const fx::ArcFileRecord off = Arc(fx::RectangleRing(5000, 10, 6000, 500), 2, 3);
  fx::ArcFileRecord hidden = Arc(fx::RectangleRing(7000, 10, 8000, 500), 3, 9);
  hidden.cellMask = {};
  const std::vector<std::vector<fx::ArcFileRecord>> layers = {{on, off}, {off, on}, {on, off, hidden}, {off, hidden}};
  using Operation = void (*)(PvArcLayer&, const RenderJob&, Canvas&);
  const Operation operations[] = {
      [](PvArcLayer& l, const RenderJob& j, Canvas& c) { l.Draw(j, c, 0x123456); },
      [](PvArcLayer& l, const RenderJob& j, Canvas& c) { l.FillByPalette(j, c); },
      [](PvArcLayer& l, const RenderJob& j, Canvas& c) { l.Fill(j, c, -1); },
      [](PvArcLayer& l, const RenderJob& j, Canvas& c) { l.FillWhereValue(j, c, 0x654321, 3, 9); },
  };
  for (size_t l = 0; l < layers.size(); ++l) {
    auto layer = Load(layers[l]);
    layer->SetPalette(dir.path() + "/Anchos.clr");
    for (size_t o = 0; o < std::size(operations); ++o) {
      SCOPED_TRACE(::testing::Message() << "layer " << l << " operation " << o);
      RecordingCanvas picture(1000, 1000), endless(1 << 28, 1 << 28);
      operations[o](*layer, view.job, picture);
      operations[o](*layer, view.job, endless);
      EXPECT_EQ(picture.state().penColour, endless.state().penColour);
      EXPECT_EQ(picture.state().penWidth, endless.state().penWidth);
      EXPECT_EQ(picture.state().brushColour, endless.state().brushColour);
      EXPECT_EQ(picture.state().brushStyle, endless.state().brushStyle);
      // The endless canvas draws everything; the picture leaves out what lies off it.
      EXPECT_LE(picture.calls.size(), endless.calls.size());
    }
  }
}

TEST_F(ArcLayerTest, FillWhereValueComparesTruncatedValues) {
  struct Case {
    float value;
    int a, b;
    bool filled;
  };
  const std::vector<Case> cases = {
      {9.8f, 7, 9, true},   {10.0f, 7, 9, false}, {7.0f, 7, 9, true},  {-1.0f, -1, -1, true},
      {-0.5f, -1, -1, false}, {-1.9f, -1, -1, true}, {3e9f, 7, 9, false},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    view.canvas.calls.clear();
    auto layer = Load({Arc(fx::RectangleRing(0, 0, 10, 10), 0, c.value)});
    layer->FillWhereValue(view.job, view.canvas, 0x0000FF, c.a, c.b);
    EXPECT_EQ(view.canvas.Calls("Polygon").size(), c.filled ? 1u : 0u);
  }
}

TEST_F(ArcLayerTest, FindByIdAndValueFollowTheirScanOrder) {
  std::vector<fx::ArcFileRecord> low, high;
  for (int i = 0; i < 10; ++i) {
    low.push_back(Arc({{0, 0}}, i + 1, static_cast<float>(i % 3 == 0 ? 7 : i)));
    high.push_back(Arc({{0, 0}}, i + 10));
  }
  auto layer = Load(low);
  ASSERT_NE(layer->FindById(5), nullptr);
  EXPECT_EQ(layer->FindById(5), &layer->Item(4));
  EXPECT_EQ(layer->FindById(10), &layer->Item(9));  // starts at Count-1
  EXPECT_EQ(layer->FindById(0), nullptr);
  EXPECT_EQ(layer->FindById(-3), nullptr);
  EXPECT_EQ(layer->FindByValue(7.0f), &layer->Item(9));  // value 7 at 0, 3, 6, 9: the highest index
  EXPECT_EQ(layer->FindByValue(7.0001f), nullptr);
  EXPECT_FLOAT_EQ(layer->ValueAt(4), 4.0f);

  auto shifted = Load(high);
  EXPECT_EQ(shifted->FindById(5), nullptr);  // the search starts at index 5, which holds 15
  EXPECT_EQ(shifted->FindById(15), &shifted->Item(5));

  // An arc stored above its id is never found.
  auto above = Load({Arc({{0, 0}}, 5), Arc({{0, 0}}, 6), Arc({{0, 0}}, 7), Arc({{0, 0}}, 1)});
  EXPECT_EQ(above->FindById(1), nullptr);
}

TEST_F(ArcLayerTest, BoundsCoverEveryVertex) {
  auto layer = Load({Arc({{5, -3}, {-2, 8}, {7, 1}}, 0)});
  WorldRect bounds;
  ASSERT_TRUE(layer->BoundsById(0, bounds));
  EXPECT_EQ(bounds, (WorldRect{.xMin = -2, .yMin = -3, .xMax = 7, .yMax = 8}));
  EXPECT_FALSE(layer->Bounds(nullptr, bounds));
  EXPECT_FALSE(layer->BoundsById(3, bounds));
}

// A polygon stored as several rings of one value (a comuna with islands) is
// the box of all of them, not of the last ring alone; inactive rings and
// other values stay out.
TEST_F(ArcLayerTest, BoundsByValueCoverEveryRingOfTheValue) {
  fx::ArcFileRecord inactive = Arc(fx::RectangleRing(-900, -900, -800, -800), 4, 7);
  inactive.active = false;
  auto layer = Load({Arc(fx::RectangleRing(0, 0, 10, 10), 0, 7), Arc(fx::RectangleRing(50, 50, 60, 60), 1, 8),
                     Arc(fx::RectangleRing(100, -20, 110, -10), 2, 7), Arc(fx::RectangleRing(30, 5, 31, 6), 3, 7),
                     inactive});
  WorldRect bounds;
  ASSERT_TRUE(layer->BoundsByValue(7, bounds));
  EXPECT_EQ(bounds, (WorldRect{.xMin = 0, .yMin = -20, .xMax = 110, .yMax = 10}));
  ASSERT_TRUE(layer->BoundsByValue(8, bounds));
  EXPECT_EQ(bounds, (WorldRect{.xMin = 50, .yMin = 50, .xMax = 60, .yMax = 60}));
  EXPECT_FALSE(layer->BoundsByValue(9, bounds));
}

TEST_F(ArcLayerTest, PolygonAtGivesTiesToTheLowerIndex) {
  std::vector<fx::ArcFileRecord> arcs;
  for (int i = 0; i < 9; ++i) arcs.push_back(Arc(fx::RectangleRing(100.0f * i, 0, 100.0f * i + 50, 50), i, 10.0f + i));
  arcs[3].vertices = fx::RectangleRing(1000, 1000, 1200, 1200);
  arcs[7].vertices = fx::RectangleRing(1100, 1100, 1300, 1300);
  auto layer = Load(arcs);
  EXPECT_EQ(layer->PolygonAt(1150, 1150), 3);
  EXPECT_EQ(layer->PolygonAt(1250, 1250), 7);
  EXPECT_FLOAT_EQ(layer->ValueAt(layer->PolygonAt(1250, 1250)), 17.0f);
  EXPECT_EQ(layer->PolygonAt(25, 25), 0);
  EXPECT_EQ(layer->PolygonAt(75, 25), -1);

  // Shared boundary: the point on the common edge goes to the lower index.
  auto shared = Load({Arc(fx::RectangleRing(0, 0, 10, 10)), Arc(fx::RectangleRing(10, 0, 20, 10))});
  EXPECT_EQ(shared->PolygonAt(10, 5), shared->PolygonAtPlain(10, 5));
  EXPECT_EQ(shared->PolygonAt(15, 5), 1);

  layer->CloseFiles();
  EXPECT_EQ(layer->PolygonAt(1150, 1150), -1);
  std::vector<Vertex> buffer(PvArcLayer::kMaxVertices);
  EXPECT_FALSE(layer->ReadVertices(0, buffer.data()));
}

// A ring of n vertices around (cx, cy) with random radii; some vertices share
// northings and lie on a coarse grid so probes hit vertices and edges exactly.
std::vector<fx::XY> RandomRing(std::mt19937& rng, int n, float cx, float cy, float radius, bool grid) {
  std::uniform_real_distribution<float> r(0.2f * radius, radius);
  std::vector<fx::XY> ring;
  for (int i = 0; i < n; ++i) {
    float angle = 6.2831853f * i / n;
    float rr = r(rng);
    float x = cx + rr * std::cos(angle), y = cy + rr * std::sin(angle);
    if (grid) x = std::round(x / 8) * 8, y = std::round(y / 8) * 8;
    ring.push_back({x, y});
  }
  ring.push_back(ring.front());
  return ring;
}

TEST_F(ArcLayerTest, IndexedLookupAnswersExactlyAsPointInRing) {
  std::mt19937 rng(12345);
  std::vector<fx::ArcFileRecord> arcs;
  std::vector<std::vector<fx::XY>> rings;
  for (int i = 0; i < 60; ++i) {
    std::uniform_int_distribution<int> count(3, 400);
    std::uniform_real_distribution<float> c(0, 2000);
    rings.push_back(RandomRing(rng, count(rng), c(rng), c(rng), 300, i % 2 == 0));
  }
  // Adversarial rings: horizontal runs, a spike, a self-touching bow tie,
  // a ring far from the origin where float steps are coarse.
  rings.push_back({{0, 100}, {50, 100}, {100, 100}, {100, 200}, {50, 100.0001f}, {0, 200}, {0, 100}});
  rings.push_back({{500, 500}, {900, 500.5f}, {500, 501}, {520, 700}, {500, 500}});
  rings.push_back({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}});
  rings.push_back(fx::RectangleRing(1e7f, 1e7f, 1e7f + 64, 1e7f + 64));
  for (size_t i = 0; i < rings.size(); ++i) arcs.push_back(Arc(rings[i], static_cast<int>(i)));
  auto layer = Load(arcs, 100);

  std::vector<std::pair<float, float>> probes;
  std::uniform_real_distribution<float> u(-100, 2100);
  for (int i = 0; i < 5000; ++i) probes.push_back({u(rng), u(rng)});
  for (const auto& ring : rings)
    for (size_t k = 0; k + 1 < ring.size(); k += 3) {
      const fx::XY a = ring[k], b = ring[k + 1];
      probes.push_back({a.x, a.y});                                  // on a vertex
      probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});          // on an edge
      probes.push_back({a.x - 3, a.y});                              // same northing as a vertex
      probes.push_back({a.x + 3, a.y});
      probes.push_back({std::nextafter(a.x, 1e30f), a.y});
    }
  for (float y : {-1e31f, 1e31f}) probes.push_back({5, y});
  probes.push_back({std::numeric_limits<float>::quiet_NaN(), 5});
  probes.push_back({std::numeric_limits<float>::infinity(), 5});

  ASSERT_EQ(layer->Count(), static_cast<int>(rings.size()));
  std::vector<std::vector<Vertex>> stored(rings.size(), std::vector<Vertex>(PvArcLayer::kMaxVertices));
  for (size_t i = 0; i < rings.size(); ++i) ASSERT_TRUE(layer->ReadVertices(static_cast<int>(i), stored[i].data()));
  int inside = 0;
  for (const auto& [x, y] : probes) {
    int expected = -1;
    for (int i = 0; i < layer->Count() && expected < 0; ++i)
      if (PointInRing(x, y, stored[static_cast<size_t>(i)].data(), layer->Item(i).VertexCount)) expected = i;
    ASSERT_EQ(layer->PolygonAt(x, y), expected) << "at " << x << ", " << y;
    ASSERT_EQ(layer->PolygonAtPlain(x, y), expected);
    inside += expected >= 0;
  }
  // The probes must exercise both answers.
  EXPECT_GT(inside, 500);
  EXPECT_LT(inside, static_cast<int>(probes.size()) - 500);
}

TEST_F(ArcLayerTest, RingsWithExtremeOrMissingCoordinatesStillFollowThePlainRule) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto layer = Load({Arc({{0, 0}, {nan, 5}, {10, 10}, {0, 0}}), Arc({{0, 0}, {inf, 0}, {inf, inf}, {0, 0}}),
                     Arc({{-3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, 3e38f}, {-3e38f, 3e38f}, {-3e38f, -3e38f}}),
                     Arc(fx::RectangleRing(0, 0, 10, 10))});
  for (auto [x, y] : std::vector<std::pair<double, double>>{{5, 5}, {5, 0}, {1e35, 5}, {5, -1e38}, {0, 0}}) {
    EXPECT_EQ(layer->PolygonAt(x, y), layer->PolygonAtPlain(x, y)) << x << ", " << y;
  }
  layer->Draw(view.job, view.canvas, 0);
  layer->FillByPalette(view.job, view.canvas);
  for (const auto& call : view.canvas.calls)
    for (const Point& p : call.points) EXPECT_LE(std::abs(static_cast<long long>(p.x)), 1LL << 30);
}

// Points beyond 1e30 or not finite are outside what the ring index takes;
// the layer's box answers most of them at once (a batch of such points took
// a reading of every ring each). The answers stay the plain rule's, next to
// rings of ordinary and of huge coordinates alike.
TEST_F(ArcLayerTest, FarPointsAnswerAsThePlainRule) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<std::vector<fx::XY>> rings = {fx::RectangleRing(0, 0, 2000, 1000), fx::RectangleRing(500, 200, 700, 900),
                                            {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}, {0, 0}}};
  std::vector<std::vector<fx::XY>> huge = rings;
  huge.push_back(fx::RectangleRing(1e35f, -10, 2e35f, 10000));
  huge.push_back({{-3e38f, -5}, {-1e36f, -5}, {-1e36f, 5}, {-3e38f, 5}, {-3e38f, -5}});
  std::vector<std::pair<float, float>> probes;
  for (float far : {1e31f, 1e35f, 1.5e35f, 2e35f, 3e38f, inf})
    for (float sign : {1.0f, -1.0f})
      for (float near : {0.0f, 5.0f, 500.0f, 999.0f, 1000.0f}) {
        probes.push_back({sign * far, near});
        probes.push_back({near, sign * far});
        probes.push_back({sign * far, sign * far});
        probes.push_back({std::nextafter(sign * far, inf), near});
        probes.push_back({std::nextafter(sign * far, -inf), near});
      }
  probes.push_back({std::numeric_limits<float>::quiet_NaN(), 5});
  probes.push_back({5, std::numeric_limits<float>::quiet_NaN()});
  for (const auto& set : {rings, huge}) {
    std::vector<fx::ArcFileRecord> arcs;
    for (size_t i = 0; i < set.size(); ++i) arcs.push_back(Arc(set[i], static_cast<int>(i)));
    auto layer = Load(arcs);
    ASSERT_EQ(layer->Count(), static_cast<int>(set.size()));
    std::vector<std::vector<Vertex>> stored(set.size(), std::vector<Vertex>(PvArcLayer::kMaxVertices));
    for (size_t i = 0; i < set.size(); ++i) ASSERT_TRUE(layer->ReadVertices(static_cast<int>(i), stored[i].data()));
    int inside = 0;
    for (const auto& [x, y] : probes) {
      int expected = -1;
      for (int i = 0; i < layer->Count() && expected < 0; ++i)
        if (PointInRing(x, y, stored[static_cast<size_t>(i)].data(), layer->Item(i).VertexCount)) expected = i;
      EXPECT_EQ(layer->PolygonAt(x, y), expected) << "at " << x << ", " << y;
      inside += expected >= 0;
    }
    // Far points do lie in the huge rings.
    EXPECT_EQ(inside > 0, set.size() > rings.size());
  }
}

}  // namespace
}  // namespace atacor::testing
