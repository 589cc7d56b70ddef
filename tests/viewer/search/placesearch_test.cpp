// Place search over the fixture region: the three sources, duplicates,
// messages, the list, and what each kind of choice shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/search/placesearch.h"
#include "viewer/query/querydata.h"

namespace atacor {
namespace {

using namespace querytest;

std::string Entry(const std::string& name, const std::string& kind) {
  return name + std::string(50 - name.size(), ' ') + "   (" + kind + ")";
}

using Views = std::optional<std::vector<WorldRect>>;

class PlaceSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::make_unique<QueryData>();
    ASSERT_TRUE(data->LoadRegion(kRegion));
  }
  std::vector<std::string> Collect(const std::string& text) {
    return CollectPlaceCandidates(data->map, data->comunas, NormalizeSearchText(text));
  }
  Views Search(const std::string& text) {
    ui.dialogReplies.push_front({1, text});
    return SearchPlace(data->map, data->comunas, ui);
  }

  QueryFixture fixture;
  RecordingUi ui;
  std::unique_ptr<QueryData> data;
};

TEST_F(PlaceSearch, CollectsFromTheThreeSources) {
  // Lower case finds upper-case names; a toponym that is also a comuna gives two entries.
  EXPECT_EQ(Collect("  arica \t"), (std::vector<std::string>{Entry("ARICA", "Toponimo"), Entry("ARICA", "Comuna")}));
  // Inactive names are not offered.
  EXPECT_EQ(Collect("lluta"), (std::vector<std::string>{Entry("RIO LLUTA", "Nombre")}));
  EXPECT_TRUE(Collect("INACTIVO").empty());
  EXPECT_TRUE(Collect("BORRADO").empty());
  // An empty text (or only blanks) lists every name of every source, in the
  // order found: coverages in map order ("Hidro" before "Toponimo"), then comunas.
  std::vector<std::string> all = {Entry("PUTRE", "Toponimo") + " GENERAL LAGOS", Entry("RIO LLUTA", "Nombre"),
                                  Entry("ARICA", "Toponimo"), Entry("PUTRE", "Toponimo") + " ARICA",
                                  Entry("ARICA", "Comuna"), Entry("GENERAL LAGOS", "Comuna")};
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

  // One match: straight to ring 102, x 30000..70000, widened by 1000 m.
  EXPECT_EQ(Search("concepcion"), Views({{29000, -1000, 71000, 61000}}));
  EXPECT_TRUE(ui.listsShown.empty());
}

TEST_F(PlaceSearch, SingleMatchZoomsWithoutList) {
  // Both Lluta arcs, widened by 1000 m: x 39000..66000, y 4000..46000.
  EXPECT_EQ(Search("lluta"), Views({{39000, 4000, 66000, 46000}}));
  EXPECT_TRUE(ui.listsShown.empty());
}

TEST_F(PlaceSearch, SeveralMatchesGoThroughTheList) {
  ui.dialogReplies.push_back({1, "", 1});  // the second entry: ARICA (Comuna)
  // Comuna 101's ring, x 0..30000 and y 0..60000, widened by 1000 m (the
  // toponym would give 40 km around its anchor).
  EXPECT_EQ(Search("ARICA"), Views({{-1000, -1000, 31000, 61000}}));
  ASSERT_EQ(ui.listsShown.size(), 1u);
  EXPECT_EQ(ui.listsShown[0], (std::vector<std::string>{Entry("ARICA", "Toponimo"), Entry("ARICA", "Comuna")}));
  ui.dialogReplies.push_back({1, "", 0});  // the first entry: ARICA (Toponimo)
  EXPECT_EQ(Search("ARICA"), Views({{-10000, -10000, 30000, 30000}}));

  ui.dialogReplies.push_back({-1, "", 0});  // the list cancelled: nothing to show
  EXPECT_EQ(Search("ARICA"), std::nullopt);
  for (int outOfRange : {-1, 2}) {
    ui.dialogReplies.push_back({1, "", outOfRange});
    EXPECT_EQ(Search("ARICA"), std::nullopt) << outOfRange;
  }
}

// A toponym is one entry per place: "Putre" (20000, 20000) and "PUTRE"
// (60000, 30000) lie 41 km apart, in two comunas that tell them apart, and
// each entry shows its own place. Labels of one place in two coverages
// (within 10 km) stay one entry, and the isolines' values are not places.
TEST_F(PlaceSearch, ToponymAtTwoPlacesGivesAnEntryForEachShowingItsOwnPlace) {
  formats::AnnotFileRecord aricaTown, isoline;
  aricaTown.text = "ARICA";
  aricaTown.anchor = {12000, 11000};
  isoline.text = "1000";
  isoline.anchor = {15000, 15000};
  ASSERT_TRUE(formats::WriteAnnotLayer("REGIONES/1ERA", "Casco_ur", {aricaTown}));
  ASSERT_TRUE(formats::WriteAnnotLayer("REGIONES/1ERA", "Isolin", {isoline}));
  ASSERT_TRUE(data->LoadRegion(kRegion));

  const std::vector<std::string> putre = {Entry("PUTRE", "Toponimo") + " GENERAL LAGOS",
                                          Entry("PUTRE", "Toponimo") + " ARICA"};
  EXPECT_EQ(Collect("put"), putre);
  ui.dialogReplies.push_back({1, "", 0});
  EXPECT_EQ(Search("PUTRE"), Views({{40000, 10000, 80000, 50000}}));
  ui.dialogReplies.push_back({1, "", 1});
  EXPECT_EQ(Search("PUTRE"), Views({{0, 0, 40000, 40000}}));
  ASSERT_EQ(ui.listsShown.size(), 2u);
  EXPECT_EQ(ui.listsShown[0], putre);

  EXPECT_EQ(Collect("arica"), (std::vector<std::string>{Entry("ARICA", "Toponimo"), Entry("ARICA", "Comuna")}));
  EXPECT_TRUE(Collect("1000").empty());
}

// Two places of one name in the same comuna are told apart by their UTM kilometres.
TEST_F(PlaceSearch, PlacesInOneComunaShowTheirKilometres) {
  formats::AnnotFileRecord first, second;
  first.text = "Las Juntas";
  first.anchor = {5000, 5000};
  second.text = "LAS JUNTAS";
  second.anchor = {25000, 55000};
  ASSERT_TRUE(formats::WriteAnnotLayer("REGIONES/1ERA", "Casco_ur", {first, second}));
  ASSERT_TRUE(data->LoadRegion(kRegion));
  EXPECT_EQ(Collect("juntas"), (std::vector<std::string>{Entry("LAS JUNTAS", "Toponimo") + " X= 5 , Y= 8005 km",
                                                          Entry("LAS JUNTAS", "Toponimo") + " X= 25 , Y= 8055 km"}));
}

// A comuna stored as several rings shows all of them: the box of every ring
// of its code, not the last ring's.
TEST_F(PlaceSearch, ComunaOfSeveralRingsShowsThemAll) {
  ASSERT_TRUE(WriteComunasWithAnIslet());
  ASSERT_TRUE(data->LoadRegion(kRegion));
  ui.dialogReplies.push_back({1, "", 1});  // ARICA (Comuna)
  EXPECT_EQ(Search("arica"), Views({{-1000, -1000, 83000, 61000}}));
}

TEST_F(PlaceSearch, NothingFoundAndCancelledText) {
  EXPECT_EQ(Search("  zzz "), std::nullopt);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], (RecordedMessage{"TEXTO NO ENCONTRADO", "ZZZ"}));

  ui.dialogReplies.push_back({-1, "", 0});
  EXPECT_EQ(SearchPlace(data->map, data->comunas, ui), std::nullopt);
  EXPECT_EQ(ui.messages.size(), 1u);

  // 49 characters are kept; a longer answer is cut before searching.
  EXPECT_EQ(Search(std::string(49, 'q') + "ARICA"), std::nullopt);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, std::string(49, 'Q'));
}

// A candidate's kind picks the source; a name that matches nothing there
// gives no view.
TEST_F(PlaceSearch, CandidateViewsByKind) {
  const struct {
    PlaceKind kind;
    std::string name;
    std::optional<WorldRect> view;
  } cases[] = {
      {PlaceKind::kComuna, "arica", WorldRect{-1000, -1000, 31000, 61000}},
      {PlaceKind::kName, "RIO LLUTA", WorldRect{39000, 4000, 66000, 46000}},
      {PlaceKind::kName, "ARICA", std::nullopt},
      {PlaceKind::kComuna, "NOWHERE", std::nullopt},
  };
  for (const auto& c : cases) {
    PlaceCandidate candidate;
    candidate.kind = c.kind;
    candidate.name = c.name;
    EXPECT_EQ(CandidateView(data->map, data->comunas, candidate), c.view) << c.name;
  }
  PlaceCandidate toponym;
  toponym.x = 10000;
  toponym.y = 10000;
  EXPECT_EQ(CandidateView(data->map, data->comunas, toponym), (WorldRect{-10000, -10000, 30000, 30000}));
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
