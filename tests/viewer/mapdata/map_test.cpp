// Map container and coverage: MAPA.DAT, Open/Close, the coverage list's
// limits and letter-case rules, part-file names and layer forwarding.
#include <gtest/gtest.h>

#include <limits>

#include "tests/viewer/mapdata/support.h"
#include "viewer/mapdata/map.h"

namespace atacor::testing {
namespace {

class MapTest : public ::testing::Test {
 protected:
  fixtures::TempDirectory dir;
  RecordingUi ui;
  TestView view;
  PvMap map;
};

TEST_F(MapTest, OpenReadsExtentFromDescription) {
  std::string region = dir.MakeDirectory("REGIONES/1ERA");
  std::string bytes = fx::MapDescriptionBytes({10, 20, 110, 220}, 0x5A);  // other bytes do not matter
  // The second round adds 50 bytes after the description, which must not change the result: a
  // longer file is accepted, while a shorter one is refused in the next test.
  for (const std::string& b : {bytes, bytes + std::string(50, '\x01')}) {
    ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", b));
    ASSERT_TRUE(map.Open(region));
    EXPECT_TRUE(map.IsOpen);
    // The stored values are two opposite corners. The map moves the lower one to zero and keeps it
    // as the origin: 110 - 10 gives width 100, and 220 - 20 gives height 200.
    EXPECT_EQ(std::vector<float>({map.MinX, map.MinY, map.Width, map.Height, map.OriginX, map.OriginY}),
              std::vector<float>({0, 0, 100, 200, 10, 20}));
    EXPECT_EQ(map.Directory, region);
  }
  // Widths are float differences of the stored floats.
  ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", fx::MapDescriptionBytes({300000.5f, 7000000, 400000.25f, 7000001})));
  ASSERT_TRUE(map.Open(region));
  // Both numbers are exact as floats, so the width is exactly 99999.75 and can be compared without
  // a tolerance.
  EXPECT_EQ(map.Width, 400000.25f - 300000.5f);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MapTest, OpenFailuresAndTheirMessages) {
  std::string region = dir.MakeDirectory("R");
  // Missing directory: a box captioned with the directory.
  std::string missing = dir.File("NOEXISTE");
  EXPECT_FALSE(map.Open(missing));
  // The directory is a name: the box is UTF-8, the bytes as given.
  EXPECT_EQ(ui.messages, (std::vector<RecordedMessage>{{missing, "IMPOSIBLE ABRIR MAPA " + missing + "\n", true}}));
  EXPECT_FALSE(map.IsOpen);
  ui.messages.clear();
  // No description, or one byte short: false, silent, Directory kept.
  EXPECT_FALSE(map.Open(region));
  EXPECT_EQ(map.Directory, region);
  ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", fx::MapDescriptionBytes({0, 0, 1, 1}).substr(0, 295)));
  EXPECT_FALSE(map.Open(region));
  EXPECT_FALSE(map.IsOpen);
  EXPECT_TRUE(ui.messages.empty());
  // A directory name too long for the map is refused like a missing one.
  EXPECT_FALSE(map.Open(std::string(300, 'a')));
  EXPECT_EQ(ui.messages.size(), 1u);
}

// A description of the right size whose extent is no map (zeros, garbage)
// loaded and then answered nothing: it is refused, and the region loader
// says why with the extent it found.
TEST_F(MapTest, AnExtentThatIsNoMapIsRefused) {
  std::string region = dir.MakeDirectory("R");
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    fx::MapExtent extent;
    const char* shown;
  };
  const Case cases[] = {
      {"zeros", {0, 0, 0, 0}, "x de 0 a 0, y de 0 a 0"},
      {"inverted", {400000, 7000000, 300000, 7100000}, "x de 400000 a 300000, y de 7e+06 a 7.1e+06"},
      {"no height", {300000, 7000000, 400000, 7000000}, "x de 300000 a 400000, y de 7e+06 a 7e+06"},
      {"not a number", {nan, 7000000, 400000, 7100000}, "x de nan a 400000, y de 7e+06 a 7.1e+06"},
      {"infinite", {300000, 7000000, inf, 7100000}, "x de 300000 a inf, y de 7e+06 a 7.1e+06"},
      {"too wide for a float", {-3e38f, 0, 3e38f, 1}, "x de -3e+38 a 3e+38, y de 0 a 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", fx::MapDescriptionBytes(c.extent)));
    ui.messages.clear();
    EXPECT_FALSE(map.Open(region));
    EXPECT_FALSE(map.IsOpen);
    EXPECT_EQ(map.DescriptionRead(), PvMap::Description::kNoExtent);
    EXPECT_TRUE(ui.messages.empty());  // Open alone says nothing, as for a short file
    EXPECT_FALSE(OpenRegion(map, region));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "IMPOSIBLE ABRIR MAPA " + region +
                                       "\n(MAPA.DAT no da la extensi\xC3\xB3n de un mapa: " + c.shown + ")\n");
  }
  // A map of one metre is a map.
  ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", fx::MapDescriptionBytes({5, 5, 6, 6})));
  EXPECT_TRUE(OpenRegion(map, region));
}

TEST_F(MapTest, OpenMatchesLetterCaseAndBackslashes) {
  std::string region = dir.MakeDirectory("REGIONES/1ERA");
  ASSERT_TRUE(fx::WriteBytes(region + "/mapa.dat", fx::MapDescriptionBytes({0, 0, 5, 5})));
  // The file is stored as mapa.dat and the directories in capitals, while the request uses small
  // letters and backslashes. Where file names are case-sensitive, this works only if Open looks up
  // each part without regard to case.
  EXPECT_TRUE(map.Open(dir.path() + "\\regiones\\1era"));
  EXPECT_EQ(map.Width, 5.0f);
}

TEST_F(MapTest, AddCoverLimitsAndCaseRules) {
  std::string region = dir.MakeDirectory("R");
  ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", fx::MapDescriptionBytes({0, 0, 1, 1})));
  ASSERT_TRUE(map.Open(region));
  // Comunas takes slot 0. The loop below adds C1 to C15 in slots 1 to 15, which fills the map.
  EXPECT_TRUE(map.AddCover("Comunas"));
  EXPECT_FALSE(map.AddCover("COMUNAS"));
  EXPECT_STREQ(map.LastError, "Cobertura Abierta");
  EXPECT_EQ(map.FindCover("comunas"), 0);
  EXPECT_EQ(map.FindCover("Hidro"), -1);
  for (int i = 1; i < 16; ++i) ASSERT_TRUE(map.AddCover("C" + std::to_string(i)));
  EXPECT_EQ(map.CoverCount, 16);
  EXPECT_FALSE(map.AddCover("Diecisiete"));
  EXPECT_STREQ(map.LastError, "No hay espacio para m\xE1s coberturas en este mapa");
  EXPECT_TRUE(ui.messages.empty());  // coverages without files are silent

  // Both indexes lie just outside the valid range of 0 to 15 and must change nothing.
  map.RemoveCover(-1);
  map.RemoveCover(16);
  EXPECT_EQ(map.CoverCount, 16);
  // Every later coverage moves down one slot: C1 goes from 1 to 0 and C15 from 15 to 14. An index
  // kept from before a removal may therefore name another coverage or none.
  map.RemoveCover(0);
  EXPECT_EQ(map.CoverCount, 15);
  EXPECT_EQ(map.Cover(0)->Name(), "C1");  // the gap closes
  EXPECT_EQ(map.Cover(15), nullptr);
  EXPECT_EQ(map.FindCover("C15"), 14);

  // Opening another region first removes every coverage.
  ASSERT_TRUE(map.Open(region));
  EXPECT_EQ(map.CoverCount, 0);
  EXPECT_EQ(map.LastError, nullptr);
  map.Close();
  EXPECT_FALSE(map.IsOpen);
  EXPECT_TRUE(map.Directory.empty());
}

TEST_F(MapTest, CoverLoadsItsThreeLayersAndForwardsDrawingInOrder) {
  std::string region = dir.MakeDirectory("R");
  ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", fx::MapDescriptionBytes({0, 0, 1000, 1000})));
  fx::ArcFileRecord ring;
  ring.vertices = fx::RectangleRing(100, 100, 200, 200);
  ring.value = 3;
  ASSERT_TRUE(fx::WriteArcLayer(region, "Comunas", {ring}));
  fx::AnnotFileRecord label;
  label.text = "ARICA";
  label.textHeight = 5;
  label.anchor = {50, 50};
  ASSERT_TRUE(fx::WriteAnnotLayer(region, "Comunas", {label}, 98));
  ASSERT_TRUE(fx::WritePointLayer(region, "Comunas", {{50, 50}}));
  ASSERT_TRUE(map.Open(region));
  ASSERT_TRUE(map.AddCover("Comunas"));
  PvCover& cover = *map.Cover(0);
  EXPECT_EQ(cover.Arcs().Count(), 1);
  EXPECT_EQ(cover.Annotations().Count(), 1);
  EXPECT_EQ(cover.Points().Count(), 1);
  EXPECT_EQ(cover.Arcs().PolygonAt(150, 150), 0);
  cover.Draw(view.job, view.canvas, 0x00FF00);
  std::vector<std::string> ops;
  for (const auto& c : view.canvas.calls) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"Polyline", "Ellipse", "TextOut"}));  // the label over its town
  view.canvas.calls.clear();
  cover.Arcs().Fill(view.job, view.canvas, 0xFF);
  cover.Arcs().FillWhereValue(view.job, view.canvas, 0xFF, 3, 3);
  cover.Arcs().FillByPalette(view.job, view.canvas);
  EXPECT_EQ(view.canvas.Calls("Polygon").size(), 3u);
  TestView overview(0.1);
  cover.Draw(overview.job, overview.canvas, 0);
  EXPECT_EQ(overview.canvas.Calls("TextOut").size(), 1u);  // readable at any scale
}

// Side by side: the coverages of AddCover in the order named, each read
// whole; the same refusals (a repeated name, a list over the limit).
TEST_F(MapTest, CoversLoadedSideBySideAreThoseOfAddCover) {
  std::string region = dir.MakeDirectory("R");
  ASSERT_TRUE(fx::WriteBytes(region + "/MAPA.DAT", fx::MapDescriptionBytes({0, 0, 1000, 1000})));
  const std::vector<std::string> names = {"Comunas", "Isoevapo", "Hidro"};
  for (size_t n = 0; n < names.size(); ++n) {
    std::vector<fx::ArcFileRecord> rings;
    // The limit is inclusive, so the three coverages get 1, 41 and 81 rings. Different sizes show
    // whether a layer ended up under the wrong name.
    for (size_t i = 0; i <= n * 40; ++i) {
      fx::ArcFileRecord ring;
      // Rings stand twenty to a row, 40 apart and 30 wide. The row relies on whole-number division
      // before the cast: ring 62 is in column 2, row 3.
      const float x = static_cast<float>(i % 20) * 40, y = static_cast<float>(i / 20) * 40;
      ring.vertices = fx::RectangleRing(x, y, x + 30, y + 30);
      ring.value = static_cast<float>(i);
      rings.push_back(ring);
    }
    ASSERT_TRUE(fx::WriteArcLayer(region, names[n], rings));
  }
  ASSERT_TRUE(map.Open(region));
  const std::vector<const char*> wanted = {"Comunas", "Isoevapo", "COMUNAS", "Hidro", "Falta"};
  // One refused name makes the whole call return false, yet the names after it are still added.
  // Falta has no files and still takes a slot, with empty layers.
  EXPECT_FALSE(map.AddCoversSideBySide(wanted));  // COMUNAS repeats Comunas
  EXPECT_STREQ(map.LastError, "Cobertura Abierta");
  ASSERT_EQ(map.CoverCount, 4);
  const std::vector<std::string> order = {"Comunas", "Isoevapo", "Hidro", "Falta"};
  const std::vector<int> counts = {1, 41, 81, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(map.Cover(i)->Name(), order[static_cast<size_t>(i)]);
    EXPECT_EQ(map.Cover(i)->Arcs().Count(), counts[static_cast<size_t>(i)]);
  }
  // The point is (95, 135). Ring 3 * 20 + 2 = 62 covers 80 to 110 across and 120 to 150 up, so it
  // is the one hit.
  EXPECT_EQ(map.Cover(2)->Arcs().PolygonAt(2 * 40 + 15, 3 * 40 + 15), 62);
  EXPECT_TRUE(ui.messages.empty());

  // Names beyond the sixteen a map holds are refused, the rest added.
  std::vector<std::string> many;
  for (int i = 0; i < 14; ++i) many.push_back("C" + std::to_string(i));
  std::vector<const char*> more;
  // The pointers are taken only after many is complete, because a growing vector may move its
  // strings and leave earlier pointers dangling.
  for (const std::string& name : many) more.push_back(name.c_str());
  // Four coverages are present, so C0 to C11 fill slots 4 to 15, and C12 and C13 are refused.
  EXPECT_FALSE(map.AddCoversSideBySide(more));
  EXPECT_EQ(map.CoverCount, 16);
  EXPECT_STREQ(map.LastError, "No hay espacio para m\xE1s coberturas en este mapa");
  EXPECT_EQ(map.FindCover("C11"), 15);
  EXPECT_EQ(map.FindCover("C12"), -1);
}

TEST(CoverTest, PartFileNames) {
  TestView view;
  PvCover cover("REGIONES\\1ERA", "Toponimo");
  struct Case {
    int kind;
    std::string name;
  };
  const std::vector<Case> cases = {
      {1, "LIN"},  {2, "PTS"},  {3, "ANO"},  {4, "LAB"}, {6, "PTR"}, {7, "PAR"}, {11, "TAA"},
      {12, "TAP"}, {13, "TAN"}, {14, "TAL"}, {15, "LNK"}, {16, "MRK"}, {17, "CAD"}, {18, "PCM"},
      {0, ""},     {5, ""},     {8, ""},     {9, ""},    {10, ""},   {19, ""},   {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cover.PartFileName(c.kind), "REGIONES\\1ERA\\Toponimo." + c.name) << c.kind;
  EXPECT_EQ(cover.Arcs().Count() + cover.Annotations().Count() + cover.Points().Count(), 0);
}

}  // namespace
}  // namespace atacor::testing
