// Drawing only what the picture shows must not change a pixel: a layer
// drawn on a QtCanvas is compared with the same layer drawn through a canvas
// that claims to be endless (so that nothing is left out, and the picture
// clips what falls off it), for lines that leave and re-enter the picture,
// wide pens, seams between rings of one value and fills, at scales from the
// whole layer to single metres; and the pen and brush left on the canvas,
// which the next layer may draw with, are the same. The same for the labels
// and the point discs, which reach beyond their anchors.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/qt/qt_canvas.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/pointlayer.h"
#include "tests/viewer/mapdata/support.h"

namespace atacor::testing {
namespace {

// A canvas that draws on another but reports a size no drawing reaches past.
class EndlessCanvas : public Canvas {
 public:
  explicit EndlessCanvas(Canvas& target) : c_(target) {}
  int Width() const override { return 1 << 28; }
  int Height() const override { return 1 << 28; }
  void SetPenColour(Colour v) override { c_.SetPenColour(v); }
  void SetPenWidth(int v) override { c_.SetPenWidth(v); }
  void SetPenStyle(PenStyle v) override { c_.SetPenStyle(v); }
  void SetPenMode(PenMode v) override { c_.SetPenMode(v); }
  Colour PenColour() const override { return c_.PenColour(); }
  int PenWidth() const override { return c_.PenWidth(); }
  void SetBrushColour(Colour v) override { c_.SetBrushColour(v); }
  void SetBrushStyle(BrushStyle v) override { c_.SetBrushStyle(v); }
  void SetFont(const std::string& n, int s, bool b, bool i) override { c_.SetFont(n, s, b, i); }
  void SetFontSize(int s) override { c_.SetFontSize(s); }
  int FontSize() const override { return c_.FontSize(); }
  void SetFontColour(Colour v) override { c_.SetFontColour(v); }
  void MoveTo(int x, int y) override { c_.MoveTo(x, y); }
  void LineTo(int x, int y) override { c_.LineTo(x, y); }
  void Polyline(const Point* p, int n) override { c_.Polyline(p, n); }
  void Polygon(const Point* p, int n) override { c_.Polygon(p, n); }
  void Ellipse(int l, int t, int r, int b) override { c_.Ellipse(l, t, r, b); }
  void FillRect(const Rect& r) override { c_.FillRect(r); }
  void DrawFocusRect(const Rect& r) override { c_.DrawFocusRect(r); }
  void TextOut(int x, int y, const std::string& s) override { c_.TextOut(x, y, s); }
  int TextWidth(const std::string& s) override { return c_.TextWidth(s); }
  int TextHeight(const std::string& s) override { return c_.TextHeight(s); }
  double PixelRatio() const override { return c_.PixelRatio(); }
  Colour PixelAt(int x, int y) const override { return c_.PixelAt(x, y); }

 private:
  Canvas& c_;
};

class CullingPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pens of 1, 4 and 13 pixels by value.
    std::ofstream(dir.path() + "/Anchos.clr") << "PALETTE_TITLE = Anchos\nPALETTE_TYPE = CLASSES\n"
                                                 "APPLICATION = VALUE\nDEFAULT_WIDTH = 1\nDEFAULT_PEN = 1\n"
                                                 "DEFAULT_DEFINITION = otro\n"
                                                 "2 RGB010200030 4 0 dos\n3 RGB200010030 13 0 tres\n";
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> at(0, 100000), step(-2500, 2500);
    std::vector<fx::ArcFileRecord> arcs;
    auto add = [&](std::vector<fx::XY> vertices, float value) {
      fx::ArcFileRecord a;
      a.vertices = std::move(vertices);
      a.value = value;
      a.id = static_cast<int32_t>(arcs.size());
      arcs.push_back(a);
    };
    // Wandering lines of up to 400 vertices (many chunks), some with very
    // long edges, pens of every width.
    for (int i = 0; i < 60; ++i) {
      std::vector<fx::XY> line{{at(rng), at(rng)}};
      const int n = 2 + static_cast<int>(rng() % 400);
      const float stretch = i % 5 == 0 ? 20.0f : 1.0f;
      for (int v = 1; v < n; ++v) line.push_back({line.back().x + stretch * step(rng), line.back().y + stretch * step(rng)});
      add(line, static_cast<float>(1 + i % 3));
    }
    // Jagged rings, some pairs cut along a shared edge of one value (seams).
    for (int i = 0; i < 30; ++i) {
      std::vector<fx::XY> ring = JaggedRing<fx::XY>(rng, 40 + static_cast<int>(rng() % 300), at(rng), at(rng), 15000);
      add(ring, static_cast<float>(1 + i % 3));
    }
    for (int i = 0; i < 10; ++i) {
      const float x = 10000.0f * i, y = 40000;
      add({{x, y}, {x + 5000, y}, {x + 5000, y + 30000}, {x, y + 30000}, {x, y}}, 7);
      add({{x + 5000, y + 30000}, {x + 5000, y}, {x + 10000, y}, {x + 10000, y + 30000}, {x + 5000, y + 30000}}, 7);
    }
    ASSERT_TRUE(fx::WriteArcLayer(dir.path(), "Arcos", arcs));
    layer = std::make_unique<PvArcLayer>(dir.path(), "Arcos", 1000);
    ASSERT_EQ(layer->Count(), static_cast<int>(arcs.size()));
    layer->SetPalette(dir.path() + "/Anchos.clr");
  }

  // A 320 x 200 picture of the map window from (x, y), scale pixels a metre.
  static RenderJob View(double x, double y, double scale) {
    TestView v(scale, 320, 200);
    v.job.window = {x, y, x + 320 / scale, y + 200 / scale};
    return v.job;
  }

  fixtures::TempDirectory dir;
  RecordingUi ui;
  std::unique_ptr<PvArcLayer> layer;
};

TEST_F(CullingPixels, TheCulledPictureIsTheWholeDrawingsPicture) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> at(-20000, 110000);
  const double scales[] = {0.0032, 0.01, 0.05, 0.3, 2, 40};
  int compared = 0;
  for (const double scale : scales) {
    for (int k = 0; k < 12; ++k) {
      const RenderJob job = View(at(rng), at(rng), scale);
      SCOPED_TRACE(::testing::Message() << "scale " << scale << " window " << job.window.xMin << "," << job.window.yMin);
      QtCanvas culled(320, 200), whole(320, 200);
      EndlessCanvas endless(whole);
      for (Canvas* c : {static_cast<Canvas*>(&culled), static_cast<Canvas*>(&endless)}) {
        layer->FillByPalette(job, *c);
        layer->Fill(job, *c, -1);
        layer->FillWhereValue(job, *c, 0x00FF00, 7, 7);
        layer->Draw(job, *c, 0x0000FF);
      }
      EXPECT_EQ(culled.PenColour(), whole.PenColour());
      EXPECT_EQ(culled.PenWidth(), whole.PenWidth());
      ASSERT_TRUE(culled.Image() == whole.Image());
      ++compared;
    }
  }
  EXPECT_EQ(compared, 72);
}

TEST_F(CullingPixels, LabelsAndDiscsNearTheEdgesAreDrawnAsWhole) {
  // Labels of every class and length, and points, scattered over the layer.
  std::mt19937 rng(29);
  std::uniform_real_distribution<float> at(0, 100000), height(50, 4000);
  std::vector<fx::AnnotFileRecord> labels;
  std::vector<fx::PointFileRecord> points;
  const char* texts[] = {"A", "Puerto Natales", "\xD1U\xD1OA", "SAN JOS\xC9 DE LA MARIQUINA Y ALREDEDORES", "jjj"};
  for (int i = 0; i < 300; ++i) {
    fx::AnnotFileRecord label;
    label.type = i % 20;
    label.anchor = {at(rng), at(rng)};
    label.text = texts[i % 5];
    label.textHeight = height(rng);
    labels.push_back(label);
    points.push_back({at(rng), at(rng)});
  }
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "Rotulos", labels, 98));
  ASSERT_TRUE(fx::WritePointLayer(dir.path(), "Rotulos", points));
  const PvAnnotLayer annotations(dir.path(), "Rotulos", 1000);
  const PvPointLayer discs(dir.path(), "Rotulos", 1000);
  ASSERT_EQ(annotations.Count(), 300);
  ASSERT_EQ(discs.Count(), 300);
  std::uniform_real_distribution<double> corner(-5000, 100000);
  for (const double scale : {0.004, 0.02, 0.1}) {
    for (int k = 0; k < 8; ++k) {
      const RenderJob job = View(corner(rng), corner(rng), scale);
      SCOPED_TRACE(::testing::Message() << "scale " << scale << " window " << job.window.xMin << "," << job.window.yMin);
      QtCanvas culled(320, 200), whole(320, 200);
      EndlessCanvas endless(whole);
      for (Canvas* c : {static_cast<Canvas*>(&culled), static_cast<Canvas*>(&endless)}) {
        c->SetPenColour(0x00A000);
        annotations.Draw(job, *c);
        discs.Draw(job, *c);
      }
      ASSERT_TRUE(culled.Image() == whole.Image());
    }
  }
}

}  // namespace
}  // namespace atacor::testing
