// The fitted drawing of a symbol, on a canvas that records its calls: scale,
// margin and origin of the fit, the pixel of each point, the two layers and
// their colour tables, pen widths, polylines against polygons, the axes, and
// what happens to symbols without a finite scale or with damaged elements.
#include <gtest/gtest.h>

#include "tests/fixtures/recording_canvas.h"
#include "tests/viewer/drawing/simbolos_temp_dir.h"
#include "viewer/drawing/simbolos.h"

namespace atacor {
namespace {

using fixtures::SymbolElementRecord;
using fixtures::SymbolFileText;
using testing::Stroke;
using testing::FontScaledText;
using testing::RecordingCanvas;

constexpr Colour kRed = 0x0000FF;

// A symbol in memory, built through the reader from the fixture text.
class SymbolDrawing : public testing::SymbolFiles {
 protected:
  PvSymbol Load(const std::vector<SymbolElementRecord>& elements) { return LoadText(SymbolFileText(elements)); }
  PvSymbol LoadText(const std::string& text) {
    PvSymbol symbol;
    EXPECT_TRUE(LoadSymbol(Write("T.SYM", text), symbol));
    return symbol;
  }
};

std::vector<Point> Corners(const Stroke& s) { return s.points; }

bool SamePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

std::string Describe(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    text += '(';
    text += std::to_string(p.x);
    text += ',';
    text += std::to_string(p.y);
    text += ')';
  }
  return text;
}

TEST_F(SymbolDrawing, FitsTheBoxExtendedToTheOriginIntoTheImage) {
  struct FitCase {
    const char* name;
    std::vector<fixtures::SymbolPoint> points;
    double scale;
    int originX, originY;
    std::vector<Point> pixels;
  };
  // A 241-pixel preview: w = h = 240, margin 24, 192 pixels for the box.
  const FitCase cases[] = {
      {"positive quadrant: origin at the lower left", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 19.2, 24, 216,
       {{24, 216}, {216, 216}, {216, 24}, {24, 24}}},
      {"box far from the origin is extended to it", {{5, 5}, {10, 10}}, 19.2, 24, 216, {{120, 120}, {216, 24}}},
      {"centred", {{-5, -5}, {5, 5}}, 19.2, 120, 120, {{24, 216}, {216, 24}}},
      // x-extent 10 limits the scale; the y-box 0..4 is centred: cy = (76 + 240) / 2.
      {"wide box, truncated pixels", {{-2, 0}, {8, 4}}, 19.2, 62, 158, {{24, 158}, {215, 82}}},
      {"negative quadrant", {{-4, -2}, {0, -1}}, 48.0, 216, 72, {{24, 168}, {216, 120}}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    PvSymbol symbol = Load({{.colourIndex = 1, .shape = 2, .layer = 1, .width = 0, .points = c.points}});
    SymbolFit fit = FitSymbol(symbol, 240, 240);
    EXPECT_TRUE(fit.finite);
    EXPECT_DOUBLE_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.margin, 24);
    EXPECT_EQ(fit.originX, c.originX);
    EXPECT_EQ(fit.originY, c.originY);

    RecordingCanvas canvas(241, 241, FontScaledText());
    DrawFittedSymbol(symbol, canvas);
    std::vector<Stroke> polygons = canvas.Of(Stroke::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_TRUE(SamePoints(polygons[0].points, c.pixels)) << Describe(polygons[0].points);
    // Axes through the origin pixel, from margin to margin.
    std::vector<Stroke> lines = canvas.Of(Stroke::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(SamePoints(lines[0].points, {{24, c.originY}, {216, c.originY}})) << Describe(lines[0].points);
    EXPECT_TRUE(SamePoints(lines[1].points, {{c.originX, 24}, {c.originX, 216}})) << Describe(lines[1].points);
    for (const Stroke& axis : lines) {
      EXPECT_EQ(axis.penColour, kRed);
      EXPECT_EQ(axis.penWidth, 1);
    }
  }
}

TEST_F(SymbolDrawing, MarginAndScaleFollowTheSmallerSideOfTheImage) {
  PvSymbol symbol = Load({{.shape = 2, .points = {{0, 0}, {10, 10}}}});
  // 101 x 61 pixels: w = 100, h = 60, margin 6; the height limits: 48 / 10.
  SymbolFit fit = FitSymbol(symbol, 100, 60);
  EXPECT_EQ(fit.margin, 6);
  EXPECT_FLOAT_EQ(static_cast<float>(fit.scale), 4.8f);
  EXPECT_EQ(fit.originX, (100 - 48) / 2);
  EXPECT_EQ(fit.originY, (48 + 60) / 2);
}

TEST_F(SymbolDrawing, ClearsToWhiteThenDrawsBackgroundBeforeForeground) {
  PvSymbol symbol = Load({
      {.colourIndex = 2, .shape = 2, .layer = 1, .width = 0, .points = {{0, 0}, {1, 0}, {1, 1}}},
      {.colourIndex = 3, .shape = 2, .layer = 0, .width = 0, .points = {{0, 0}, {-1, 0}, {-1, -1}}},
      {.colourIndex = 4, .shape = 2, .layer = 1, .width = 0, .points = {{0, 0}, {0, 1}, {-1, 1}}},
      {.colourIndex = 5, .shape = 2, .layer = 2, .width = 0, .points = {{0, 0}, {0, -1}, {1, -1}}},
  });
  RecordingCanvas canvas(241, 241, FontScaledText());
  DrawFittedSymbol(symbol, canvas);
  ASSERT_GE(canvas.strokes.size(), 5u);
  const Stroke& clear = canvas.strokes[0];
  EXPECT_EQ(clear.kind, Stroke::Fill);
  EXPECT_EQ(clear.brushColour, 0xFFFFFF);
  EXPECT_TRUE(SamePoints(clear.points, {{0, 0}, {240, 240}}));

  std::vector<Stroke> polygons = canvas.Of(Stroke::Polygon);
  ASSERT_EQ(polygons.size(), 4u);
  // Background pass in file order (elements 2 and 4), then the foreground (1 and 3).
  const Colour expected[] = {0x008000, 0x00FF00, 0x800000, 0x000080};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(polygons[i].penColour, expected[i]) << i;
    EXPECT_EQ(polygons[i].brushColour, expected[i]) << i;
    EXPECT_EQ(polygons[i].brushStyle, BrushStyle::Solid) << i;
    EXPECT_EQ(polygons[i].penMode, PenMode::Copy) << i;
  }
}

TEST_F(SymbolDrawing, ColourIndexIsTruncatedAndHeldToTheTables) {
  struct ColourCase {
    double index;
    Colour background, foreground;
  } cases[] = {{-3, 0xC0C0C0, 0x000000}, {0, 0xC0C0C0, 0x000000},  {0.9, 0xC0C0C0, 0x000000},
               {1, 0xC0C0C0, 0x000000},  {1.99, 0xC0C0C0, 0x000000}, {2, 0xFFFF00, 0x800000},
               {2.9, 0xFFFF00, 0x800000}, {3, 0x008000, 0xFF0000},  {4.5, 0x00FFFF, 0x000080},
               {5, 0x00FF00, 0x808000},  {7.5, 0x00FF00, 0x808000},  {1e30, 0x00FF00, 0x808000}};
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(SymbolBackgroundColour(c.index), c.background);
    EXPECT_EQ(SymbolForegroundColour(c.index), c.foreground);
    // And through a drawn element of each layer.
    for (double layer : {0.0, 1.0}) {
      PvSymbol symbol = Load({{.colourIndex = c.index, .shape = 2, .layer = layer, .points = {{0, 0}, {3, 3}}}});
      RecordingCanvas canvas(241, 241, FontScaledText());
      DrawFittedSymbol(symbol, canvas);
      ASSERT_EQ(canvas.Of(Stroke::Polygon).size(), 1u);
      EXPECT_EQ(canvas.Of(Stroke::Polygon)[0].penColour, layer == 1 ? c.foreground : c.background);
    }
  }
}

TEST_F(SymbolDrawing, PenWidthIsScaledAndAtLeastOne) {
  // Box 0..10 in a 241-pixel preview: 19.2 pixels per unit.
  struct WidthCase {
    double width;
    int pen;
  } cases[] = {{0, 1}, {-2, 1}, {0.02, 1}, {0.05, 1}, {0.06, 1}, {0.5, 9}, {1, 19}, {2.5, 48}};
  for (const WidthCase& c : cases) {
    PvSymbol symbol = Load({{.shape = 1, .layer = 1, .width = c.width, .points = {{0, 0}, {10, 10}}}});
    RecordingCanvas canvas(241, 241, FontScaledText());
    DrawFittedSymbol(symbol, canvas);
    std::vector<Stroke> lines = canvas.Of(Stroke::Line);
    ASSERT_EQ(lines.size(), 3u);  // the polyline's segment and the two axes
    EXPECT_EQ(lines[0].penWidth, c.pen) << c.width;
    // Scaled in place (the file's number is read in single precision).
    EXPECT_DOUBLE_EQ(symbol.records[2].b, static_cast<double>(static_cast<float>(c.width)) * (192.0 / 10));
  }
}

TEST_F(SymbolDrawing, ShapeOneIsAPolylineAnythingElseAPolygon) {
  const std::vector<fixtures::SymbolPoint> zigzag = {{0, 0}, {5, 10}, {10, 0}, {10, 10}};
  for (double shape : {1.0, 1.7, 0.0, 2.0, -1.0}) {
    SCOPED_TRACE(shape);
    PvSymbol symbol = Load({{.shape = shape, .layer = 1, .points = zigzag}});
    RecordingCanvas canvas(241, 241, FontScaledText());
    DrawFittedSymbol(symbol, canvas);
    std::vector<Stroke> lines = canvas.Of(Stroke::Line);
    std::vector<Stroke> polygons = canvas.Of(Stroke::Polygon);
    const std::vector<Point> pixels = {{24, 216}, {120, 24}, {216, 216}, {216, 24}};
    if (static_cast<int>(shape) == 1) {
      ASSERT_EQ(lines.size(), 3u + 2u);
      EXPECT_TRUE(polygons.empty());
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(SamePoints(lines[i].points, {pixels[i], pixels[i + 1]})) << Describe(lines[i].points);
      }
    } else {
      EXPECT_EQ(lines.size(), 2u);
      ASSERT_EQ(polygons.size(), 1u);
      EXPECT_TRUE(SamePoints(polygons[0].points, pixels)) << Describe(polygons[0].points);
    }
  }
}

TEST_F(SymbolDrawing, WithoutAFiniteScaleOnlyTheClearedImageAndAxesThroughTheCentre) {
  const std::vector<std::vector<SymbolElementRecord>> symbols = {
      {},
      {{.shape = 2, .points = {{0, 0}, {0, 0}}}},
      {{.shape = 1, .points = {}}},
  };
  for (const auto& elements : symbols) {
    PvSymbol symbol = Load(elements);
    EXPECT_FALSE(FitSymbol(symbol, 240, 240).finite);
    RecordingCanvas canvas(241, 241, FontScaledText());
    DrawFittedSymbol(symbol, canvas);
    EXPECT_TRUE(canvas.Of(Stroke::Polygon).empty());
    std::vector<Stroke> lines = canvas.Of(Stroke::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(SamePoints(lines[0].points, {{24, 120}, {216, 120}}));
    EXPECT_TRUE(SamePoints(lines[1].points, {{120, 24}, {120, 216}}));
    ASSERT_EQ(canvas.Of(Stroke::Fill).size(), 1u);
  }
}

TEST_F(SymbolDrawing, AnElementRunningPastTheRecordsEndsTheDrawing) {
  // Element 1 is whole; element 2 claims 50 points where 2 follow; element
  // count 3 asks for one more that cannot be found.
  std::vector<std::string> lines = fixtures::SymbolRecordLines({{.shape = 2, .points = {{0, 0}, {4, 4}, {4, 0}}}});
  for (const char* extra : {"1 0", "50 2", "1 1", "9 9", "9 -9"}) lines.push_back(extra);
  PvSymbol symbol = LoadText(SymbolFileText(20001, 0, 3, static_cast<int>(lines.size()), lines));
  // The unused points of the damaged element do not widen the box.
  SymbolFit fit = FitSymbol(symbol, 240, 240);
  EXPECT_DOUBLE_EQ(fit.scale, 48.0);
  RecordingCanvas canvas(241, 241, FontScaledText());
  DrawFittedSymbol(symbol, canvas);
  EXPECT_EQ(canvas.Of(Stroke::Polygon).size(), 1u);

  // A negative or enormous point count is the same kind of damage.
  for (const char* count : {"-3 2", "1e30 2", "nan 2"}) {
    std::vector<std::string> bad = {"1 0", count, "1 1", "1 1", "2 2"};
    PvSymbol damaged = LoadText(SymbolFileText(20001, 0, 1, 5, bad));
    RecordingCanvas c(241, 241, FontScaledText());
    DrawFittedSymbol(damaged, c);
    EXPECT_TRUE(c.Of(Stroke::Polygon).empty()) << count;
    EXPECT_EQ(c.Of(Stroke::Line).size(), 2u) << count;
  }
}

TEST_F(SymbolDrawing, PreviewClearsToSilverAndStaysSilverWhenTheFileFails) {
  std::string good = Write("G.SYM", SymbolFileText({{.shape = 2, .points = {{0, 0}, {1, 1}}}}));
  std::string bad = Write("B.SYM", "20000 0\n0 0\n");
  for (const std::string& path : {good, bad, (dir_ / "NONE.SYM").string()}) {
    RecordingCanvas canvas(241, 241, FontScaledText());
    bool drawn = DrawSymbolPreview(path, canvas);
    EXPECT_EQ(drawn, path == good);
    ASSERT_FALSE(canvas.strokes.empty());
    const Stroke& first = canvas.strokes[0];
    EXPECT_EQ(first.kind, Stroke::Fill);
    EXPECT_EQ(first.brushColour, 0xC0C0C0);
    EXPECT_TRUE(SamePoints(Corners(first), {{0, 0}, {240, 240}}));
    EXPECT_EQ(canvas.strokes.size(), drawn ? 5u : 1u);  // silver, white, polygon, two axes
  }
}

}  // namespace
}  // namespace atacor
