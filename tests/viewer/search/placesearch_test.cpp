// Place search over the fixture region: the three sources, duplicates,
// messages, the list, and where each kind of choice moves the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/drawing/vistas.h"
#include "viewer/search/placesearch.h"
#include "viewer/query/querydata.h"

namespace atacor {
namespace {

using namespace querytest;

std::string Entry(const std::string& name, const std::string& kind) {
  return name + std::string(50 - name.size(), ' ') + "   (" + kind + ")";
}

class RecordingView : public MapView {
 public:
  bool RegionLoaded() const override { return true; }
  DisplayContext& MainContext() override { return context; }
  PvVistas& Views() override { return views; }
  int ImageWidth() const override { return 400; }
  int ImageHeight() const override { return 400; }
  void DrawMap() override { events += "D"; }
  void ToggleOverviewFrame() override { events += "T"; }
  // Centre of the world window, map metres.
  double CentreX() const { return (context.windowXMin + context.windowXMax) / 2; }
  double CentreY() const { return (context.windowYMin + context.windowYMax) / 2; }
  // The zoom keeps the rectangle's lower-left corner and fits the whole
  // rectangle into the image.
  void ExpectShows(double xMin, double xMax, double yMin, double yMax) const {
    EXPECT_NEAR(context.windowXMin, xMin, 1.0);
    EXPECT_NEAR(context.windowYMin, yMin, 1.0);
    EXPECT_GE(context.windowXMax, xMax - 1.0);
    EXPECT_GE(context.windowYMax, yMax - 1.0);
  }
  DisplayContext context;
  PvVistas views;
  std::string events;
};

class PlaceSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::make_unique<QueryData>();
    ASSERT_TRUE(data->LoadRegion(kRegion));
    view.context = data->displayContext;
    view.views.ShowFullExtent(view.ImageWidth(), view.ImageHeight(), view.context);
  }
  std::vector<std::string> Collect(const std::string& text) {
    return CollectPlaceCandidates(data->map, data->comunas, NormalizeSearchText(text));
  }
  void Search(const std::string& text) {
    ui.dialogReplies.push_front({1, text});
    SearchPlace(view, data->map, data->comunas, ui);
  }

  QueryFixture fixture;
  RecordingUi ui;
  std::unique_ptr<QueryData> data;
  RecordingView view;
};

TEST_F(PlaceSearch, CollectsFromTheThreeSources) {
  // Lower case finds upper-case names; a toponym that is also a comuna gives two entries.
  EXPECT_EQ(Collect("  arica \t"), (std::vector<std::string>{Entry("ARICA", "Toponimo"), Entry("ARICA", "Comuna")}));
  // "Putre" and "PUTRE" in two coverages are one entry; inactive names are not offered.
  EXPECT_EQ(Collect("put"), (std::vector<std::string>{Entry("PUTRE", "Toponimo")}));
  EXPECT_EQ(Collect("lluta"), (std::vector<std::string>{Entry("RIO LLUTA", "Nombre")}));
  EXPECT_TRUE(Collect("INACTIVO").empty());
  EXPECT_TRUE(Collect("BORRADO").empty());
  // An empty text (or only blanks) lists every name of every source, in the
  // order found: coverages in map order ("Hidro" before "Toponimo"), then comunas.
  std::vector<std::string> all = {Entry("PUTRE", "Toponimo"), Entry("RIO LLUTA", "Nombre"),
                                  Entry("ARICA", "Toponimo"), Entry("ARICA", "Comuna"),
                                  Entry("GENERAL LAGOS", "Comuna")};
  EXPECT_EQ(Collect(""), all);
  EXPECT_EQ(Collect("     "), all);
  // Accents and Latin-1 case do not matter.
  EXPECT_EQ(Collect("\xE1rica"), (std::vector<std::string>{Entry("ARICA", "Toponimo"), Entry("ARICA", "Comuna")}));
}

// Names with Latin-1 letters show in upper case (\xF3 becomes \xD3) and are found
// whatever the case and accents typed; comunas without a polygon in the
// region's "Comunas" coverage are not offered; choosing an accented comuna
// zooms onto its polygon.
TEST_F(PlaceSearch, LatinLettersFoldAndOnlyTheRegionsComunasAreOffered) {
  data->comunas.entries.push_back({102, "Concepci\xF3n"});  // a second name for ring 102
  data->comunas.entries.push_back({103, "QUILLOTA"});        // no ring 103 in this region
  const std::vector<std::string> concepcion = {Entry("CONCEPCI\xD3N", "Comuna")};
  for (const char* typed : {"CONCEPCI\xD3N", "Concepcion", "concepci\xF3n", "  CONCEPCI\xF2N ", "ncepc"})
    EXPECT_EQ(Collect(typed), concepcion) << typed;
  EXPECT_TRUE(Collect("QUILLOTA").empty());
  EXPECT_TRUE(Collect("quil").empty());
  std::vector<std::string> all = Collect("");
  EXPECT_EQ(std::count(all.begin(), all.end(), Entry("CONCEPCI\xD3N", "Comuna")), 1);
  for (const std::string& entry : all) {
    EXPECT_EQ(entry.find("QUILLOTA"), std::string::npos);
    for (unsigned char c : entry) EXPECT_FALSE(c >= 0xE0 && c != 0xF7 && c != 0xFF) << entry;
  }

  Search("concepcion");  // one match: straight to ring 102, x 30000..70000
  EXPECT_TRUE(ui.listsShown.empty());
  view.ExpectShows(29000, 71000, 0, 60000);
}

TEST_F(PlaceSearch, SingleMatchZoomsWithoutList) {
  Search("lluta");
  EXPECT_TRUE(ui.listsShown.empty());
  EXPECT_EQ(view.events, "TDT");
  // Both Lluta arcs, widened by 1000 m: x 39000..66000, y 4000..46000.
  view.ExpectShows(39000, 66000, 4000, 46000);
  EXPECT_EQ(view.views.count, 2);
}

TEST_F(PlaceSearch, SeveralMatchesGoThroughTheList) {
  ui.dialogReplies.push_back({1, "", 1});  // the second entry: ARICA (Comuna)
  Search("ARICA");
  ASSERT_EQ(ui.listsShown.size(), 1u);
  EXPECT_EQ(ui.listsShown[0], (std::vector<std::string>{Entry("ARICA", "Toponimo"), Entry("ARICA", "Comuna")}));
  // Comuna 101's ring, x 0..30000 and y 0..60000, widened by 1000 m and kept
  // inside the map: the whole 60 km height (the toponym would show 40 km).
  EXPECT_NEAR(view.context.windowXMin, 0, 1.0);
  EXPECT_NEAR(view.context.windowYMin, 0, 1.0);
  EXPECT_NEAR(view.context.windowYMax, 60000, 1.0);

  ui.dialogReplies.push_back({-1, "", 0});  // the list cancelled: the view stays
  view.events.clear();
  int views = view.views.count;
  Search("ARICA");
  EXPECT_EQ(view.events, "");
  EXPECT_EQ(view.views.count, views);
}

TEST_F(PlaceSearch, ToponymInTwoCoveragesRecordsTwoViews) {
  int before = view.views.count;
  Search("PUTRE");
  EXPECT_EQ(view.views.count, before + 2);
  // The later coverage ("Toponimo", after "Hidro") gives the view shown.
  EXPECT_NEAR(view.CentreX(), 20000, 1.0);
  EXPECT_NEAR(view.CentreY(), 20000, 1.0);
}

TEST_F(PlaceSearch, NothingFoundAndCancelledText) {
  Search("  zzz ");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], (RecordedMessage{"TEXTO NO ENCONTRADO", "ZZZ"}));
  EXPECT_EQ(view.events, "");

  ui.dialogReplies.push_back({-1, "", 0});
  SearchPlace(view, data->map, data->comunas, ui);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(view.events, "");

  // 49 characters are kept; a longer answer is cut before searching.
  Search(std::string(49, 'q') + "ARICA");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, std::string(49, 'Q'));
}

TEST_F(PlaceSearch, ChoiceThatNoLongerMatchesStillRedraws) {
  int before = view.views.count;
  CentreOnCandidate(view, data->map, data->comunas, Entry("NOWHERE", "Nombre"));
  EXPECT_EQ(view.views.count, before);
  EXPECT_EQ(view.events, "TDT");
}

TEST(ArcNames, ReadsRecordsAndIgnoresATruncatedTail) {
  fixtures::TempDirectory dir;
  std::string bytes = formats::NameTableBytes(
      {{7, std::string(101, 'N'), true}, {-3, "Corto", true}, {9, "Apagado", false}});
  formats::WriteBytes(dir.File("A.TAA"), bytes + bytes.substr(0, 50));
  std::vector<std::pair<int, std::string>> seen;
  ASSERT_TRUE(ForEachArcName(dir.File("A.TAA"), [&](int32_t id, const std::string& name) {
    seen.emplace_back(id, name);
  }));
  std::vector<std::pair<int, std::string>> expected = {{7, std::string(50, 'N')}, {-3, "Corto"}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(ForEachArcName(dir.File("missing.TAA"), [](int32_t, const std::string&) {}));
}

}  // namespace
}  // namespace atacor
