// Annotation layer and label placement: the class table, the text size
// rule, the order of importance and the positions around each anchor (both
// record sizes: tests/formats/layer_writer_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/viewer/mapdata/support.h"

namespace atacor::testing {
namespace {
TEST(AnnotLayerTest, ClassTable) {
  struct Case {
    int type;
    std::string font;
    bool bold;
    Colour colour;
  };
  const Colour blue = 0xFF0000, maroon = 0x000080, black = 0, red = 0x0000FF, navy = 0x800000, green = 0x008000;
  const std::vector<Case> cases = {
      {1, "Georgia Ref", false, blue},  {4, "Georgia Ref", false, blue},   {5, "Georgia Ref", true, blue},
      {21, "Georgia Ref", true, blue},  {7, "Courier New", false, maroon}, {8, "Courier New", true, maroon},
      {10, "Arial", true, black},       {11, "Arial", false, black},       {13, "Arial", false, black},
      {14, "Verdana", false, red},      {16, "Verdana", false, red},       {18, "MS Sans Serif", true, navy},
      {0, "Arial", true, green},        {6, "Arial", true, green},         {9, "Arial", true, green},
      {17, "Arial", true, green},       {19, "Arial", true, green},        {20, "Arial", true, green},
      {22, "Arial", true, green},       {-1, "Arial", true, green},
  };
  fixtures::TempDirectory dir;
  std::vector<fx::AnnotFileRecord> items;
  for (size_t i = 0; i < cases.size(); ++i) {
    fx::AnnotFileRecord a;
    a.type = cases[i].type;
    a.text = "t" + std::to_string(cases[i].type);
    a.textHeight = 1000;
    a.anchor = {5000.0f + 20000.0f * static_cast<float>(i % 4), 5000.0f + 15000.0f * static_cast<float>(i / 4)};
    items.push_back(a);
  }
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "A", items));
  TestView view(0.01);
  PvAnnotLayer layer(dir.path(), "A", 2000);
  layer.Draw(view.job, view.canvas);
  auto texts = view.canvas.Calls("TextOut");
  ASSERT_EQ(texts.size(), cases.size());
  // Drawn by importance; the rest of the order is the file's.
  std::stable_sort(texts.begin(), texts.end(), [](const CanvasCall& a, const CanvasCall& b) {
    return std::stoi(a.text.substr(1)) < std::stoi(b.text.substr(1));
  });
  std::vector<Case> sorted = cases;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Case& a, const Case& b) { return a.type < b.type; });
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(sorted[i].type);
    const Case& c = sorted[i];
    EXPECT_EQ(texts[i].fontName, c.font);
    EXPECT_EQ(texts[i].bold, c.bold);
    EXPECT_NE(texts[i].bold, texts[i].italic);  // exactly one of the two
    EXPECT_EQ(texts[i].fontColour, c.colour);
    EXPECT_EQ(texts[i].brushStyle, BrushStyle::Clear);
    EXPECT_EQ(texts[i].text, "t" + std::to_string(c.type));
  }
  EXPECT_EQ(view.canvas.state().brushStyle, BrushStyle::Solid);  // restored after the texts
}

TEST(AnnotLayerTest, SizeIsTheStoredHeightKeptBetweenSevenAndFifteenPoints) {
  fixtures::TempDirectory dir;
  fx::AnnotFileRecord a;
  a.type = 12;  // a place: its label stands beside its town's disc
  a.text = "Arica";
  a.textHeight = 1000;
  a.anchor = {1000, 20000};  // clear of the picture's bottom edge at every scale
  fx::AnnotFileRecord hidden = a;
  hidden.cellMask = {};
  fx::AnnotFileRecord deleted = a;
  deleted.active = false;
  fx::AnnotFileRecord notANumber = a;
  notANumber.textHeight = std::nanf("");
  notANumber.anchor = {1000, 90000};
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "A", {a, hidden, deleted, notANumber}));
  struct Case {
    double scale;
    int size;
    double ratio = 1;  // picture pixels per screen pixel: the size is in screen points
  };
  for (Case c : {Case{0.001, 7}, Case{0.002, 7}, Case{0.0079, 7}, Case{0.0091, 9}, Case{0.015, 15}, Case{0.05, 15},
                 Case{0.01, 7, 2}, Case{0.02, 10, 2}, Case{0.04, 15, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.scale << " at " << c.ratio);
    TestView view(c.scale, 100000, 100000);
    view.job.pixelRatio = c.ratio;
    PvAnnotLayer layer(dir.path(), "A", 2000);
    EXPECT_EQ(layer.Count(), 3);
    layer.Draw(view.job, view.canvas);
    auto texts = view.canvas.Calls("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].fontSize, c.size);
    EXPECT_EQ(texts[1].fontSize, kMinLabelPoints);  // no height: the smallest readable size
    // Right of the town's disc, clear of it, centred on the anchor's row.
    const int x = static_cast<int>(c.scale * 1000 + 0.5), y = 100000 - static_cast<int>(c.scale * 20000 + 0.5);
    const int gap = c.ratio == 2 ? 4 : 2;
    EXPECT_EQ(texts[0].points[0], (Point{x + TownDiscRadius(view.job) + gap, y - 6}));
  }
}

// Labels stacked on one spot: the most important gets the first position
// (right of its town), the others the next free ones around theirs, never
// on a box already taken; labels with no free position are left out.
TEST(AnnotLayerTest, ImportanceChoosesWhoKeepsThePlaceAndNoLabelsMeet) {
  fixtures::TempDirectory dir;
  std::vector<fx::AnnotFileRecord> items;
  auto add = [&](int type, const std::string& text, float height, const std::string& population = "") {
    fx::AnnotFileRecord a;
    a.type = type;
    a.text = text;
    a.textHeight = height;
    a.tail = population;
    a.anchor = {50000, 50000};
    items.push_back(a);
  };
  add(12, "Loncura", 2500);
  add(3, "Rio", 2500);             // a feature name
  add(11, "Quintero", 3500, "31000");
  add(11, "Quilpue", 2500, "151000");  // within a class the larger population first,
  add(11, "Quillota", 3500);           // then the larger stored height
  add(10, "Valparaiso", 5000);
  add(12, "Pueblo", 2500);
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "A", items));
  TestView view(0.01);  // the spot at (500, 500)
  PvAnnotLayer layer(dir.path(), "A", 100);
  const std::vector<PlacedLabel> labels = layer.Labels(view.job, view.canvas);
  // Right, left, above and below next to the disc, then one position of the
  // rings farther out; the feature name finds none.
  std::vector<std::string> order;
  for (const PlacedLabel& l : labels) order.push_back(layer.Item(l.record).Text);
  EXPECT_EQ(order, (std::vector<std::string>{"Valparaiso", "Quilpue", "Quintero", "Quillota", "Loncura",
                                             "Pueblo"}));
  const int r = TownDiscRadius(view.job);
  const LabelBox disc{500 - r, 500 - r, 500 + r + 1, 500 + r + 1};
  EXPECT_EQ(labels[0].x, 500 + r + 2);  // right of the disc
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_FALSE(labels[i].box.Meets(disc)) << order[i];
    EXPECT_GE(labels[i].points, kMinLabelPoints);
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(labels[i].box.Meets(labels[j].box)) << order[i] << " " << order[j];
  }
  // Drawn as placed.
  layer.Draw(view.job, view.canvas);
  const auto texts = view.canvas.Calls("TextOut");
  ASSERT_EQ(texts.size(), labels.size());
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(texts[i].points[0], (Point{labels[i].x, labels[i].y}));
}

TEST(AnnotLayerTest, PopulationIsTheShortTextInDigits) {
  const struct {
    const char* tail;
    long population;
  } cases[] = {{"227499", 227499}, {"0", 0}, {"", 0}, {"12a", 0}, {"-5", 0}, {" 40", 0}, {"999999999999", 999999999999},
               {"9999999999999", 0}};
  for (const auto& c : cases) {
    AnnotRecord a;
    std::snprintf(a.Tail, sizeof a.Tail, "%s", c.tail);
    EXPECT_EQ(LabelPopulation(a), c.population) << c.tail;
  }
}

// Only what the picture shows takes part: an anchor off the picture does
// not push a label of the view out of its place.
TEST(AnnotLayerTest, AnchorsOffThePictureAreLeftOut) {
  fixtures::TempDirectory dir;
  fx::AnnotFileRecord off;
  off.type = 10;
  off.text = "Fuera";
  off.textHeight = 5000;
  off.anchor = {-500, 50000};  // 5 px west of the picture
  fx::AnnotFileRecord in = off;
  in.type = 12;
  in.text = "Dentro";
  in.anchor = {500, 50000};
  ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "A", {off, in}));
  TestView view(0.01);
  PvAnnotLayer layer(dir.path(), "A", 10);
  const auto labels = layer.Labels(view.job, view.canvas);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(layer.Item(labels[0].record).Text, std::string("Dentro"));
  EXPECT_EQ(labels[0].x, 5 + TownDiscRadius(view.job) + 2);
}

// Labels keep off the discs of other towns where they can, stand wholly on
// the picture, and in a crowd the most important label still gets a place.
TEST(AnnotLayerTest, LabelsKeepOffOtherTownsDiscsAndThePicturesEdges) {
  struct Town {
    int type;
    const char* text;
    float x, y;  // metres; at 0.01 px/m, pixels = metres / 100
  };
  struct Case {
    const char* what;
    std::vector<Town> towns;
  };
  const Case cases[] = {
      // Quintero's label would lie right over Loncura's disc: it goes left.
      {"a smaller town's disc", {{11, "Quintero", 50000, 50000}, {12, "Loncura", 53000, 50000}}},
      // Right against the picture's right and bottom edges.
      {"the edges", {{11, "Borde", 99700, 50000}, {12, "Fondo", 50000, 200}}},
      // A city ringed by towns on every side: its label takes a place over
      // one of their discs rather than none.
      {"a crowd",
       {{10, "Ciudad", 50000, 50000}, {12, "N", 50000, 49100}, {12, "S", 50000, 50900}, {12, "E", 50900, 50000},
        {12, "O", 49100, 50000}, {12, "NE", 50650, 49350}, {12, "NO", 49350, 49350}, {12, "SE", 50650, 50650},
        {12, "SO", 49350, 50650}, {12, "E2", 51800, 50000}, {12, "O2", 48200, 50000}, {12, "N2", 50000, 48200},
        {12, "S2", 50000, 51800}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fixtures::TempDirectory dir;
    std::vector<fx::AnnotFileRecord> items;
    for (const Town& t : k.towns) {
      fx::AnnotFileRecord a;
      a.type = t.type;
      a.text = t.text;
      a.textHeight = 1000;
      a.anchor = {t.x, 100000 - t.y};  // y measured down from the picture's top
      items.push_back(a);
    }
    ASSERT_TRUE(fx::WriteAnnotLayer(dir.path(), "A", items));
    TestView view(0.01);
    PvAnnotLayer layer(dir.path(), "A", 100);
    const std::vector<PlacedLabel> labels = layer.Labels(view.job, view.canvas);
    const int r = TownDiscRadius(view.job);
    auto disc = [&](const Town& t) {
      const int x = static_cast<int>(t.x / 100 + 0.5), y = static_cast<int>(t.y / 100 + 0.5);
      return LabelBox{x - r, y - r, x + r + 1, y + r + 1};
    };
    int overDiscs = 0;
    for (const PlacedLabel& l : labels) {
      EXPECT_TRUE(l.box.x0 >= 0 && l.box.y0 >= 0 && l.box.x1 <= 1000 && l.box.y1 <= 1000) << layer.Item(l.record).Text;
      for (const Town& t : k.towns) overDiscs += l.box.Meets(disc(t));
    }
    if (std::string(k.what) == "a crowd") {
      ASSERT_FALSE(labels.empty());
      EXPECT_EQ(layer.Item(labels[0].record).Text, std::string("Ciudad"));
    } else {
      EXPECT_EQ(labels.size(), k.towns.size());
      EXPECT_EQ(overDiscs, 0);
    }
  }
}

}  // namespace
}  // namespace atacor::testing
