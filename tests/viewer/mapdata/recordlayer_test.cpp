// The common loading procedure as each layer kind runs it: version tests and
// their messages, header kind and capacity, inactive records, the header
// count that does not stop reading, and damaged or short files.
#include <gtest/gtest.h>

#include "tests/viewer/mapdata/support.h"
#include "viewer/mapdata/maptools.h"

namespace atacor::testing {
namespace {

const std::string kOld = "VERSION ANTIGUA, exporte y reimporte\n";
const std::string kNewer = "PELIGRO!!! el archivo es de versi\xF3n posterior ...";
std::string CapacityText(const std::string& cover) {
  return "SU CONFIGURACION NO PERMITE LA CANTIDAD DE ELEMENTOS DE LA COBERTURA\n     " + cover + "\n";
}

enum class Kind { Arcs, Points, Annotations };

std::string KindName(Kind k) {
  switch (k) {
    case Kind::Arcs: return "Arcs";
    case Kind::Points: return "Points";
    default: return "Annotations";
  }
}

// Writes n records of the kind (record i inactive when inactive(i)) with the
// header options, loads a layer of the given capacity and returns its count;
// firstValues receives an identifying field of each loaded element.
struct LoadResult {
  int count = 0;
  bool isOpen = false;
  std::vector<int> ids;
};

LoadResult WriteAndLoad(Kind kind, const fixtures::TempDirectory& dir, int n, const fx::HeaderOptions& header,
                        int capacity, const std::function<bool(int)>& inactive = {}) {
  TestView view;
  const std::string name = "Capa";
  LoadResult result;
  switch (kind) {
    case Kind::Arcs: {
      std::vector<fx::ArcFileRecord> arcs;
      for (int i = 0; i < n; ++i) {
        fx::ArcFileRecord a;
        a.vertices = fx::RectangleRing(0, 0, 10, 10);
        a.id = i;
        a.active = !(inactive && inactive(i));
        arcs.push_back(a);
      }
      EXPECT_TRUE(fx::WriteArcLayer(dir.path(), name, arcs, header));
      PvArcLayer layer(dir.path(), name, capacity);
      result.count = layer.Count();
      result.isOpen = layer.IsOpen();
      for (int i = 0; i < layer.Count(); ++i) result.ids.push_back(layer.Item(i).Id);
      break;
    }
    case Kind::Points: {
      std::vector<fx::PointFileRecord> points;
      for (int i = 0; i < n; ++i) points.push_back({static_cast<float>(i), 0, !(inactive && inactive(i))});
      EXPECT_TRUE(fx::WritePointLayer(dir.path(), name, points, header));
      PvPointLayer layer(dir.path(), name, capacity);
      result.count = layer.Count();
      result.isOpen = layer.IsOpen();
      for (int i = 0; i < layer.Count(); ++i) result.ids.push_back(static_cast<int>(layer.Item(i).X));
      break;
    }
    case Kind::Annotations: {
      std::vector<fx::AnnotFileRecord> items;
      for (int i = 0; i < n; ++i) {
        fx::AnnotFileRecord a;
        a.type = i;
        a.active = !(inactive && inactive(i));
        a.text = "T" + std::to_string(i);
        items.push_back(a);
      }
      // Record size follows the version the reader will see.
      const bool v99 = !header.version || *header.version == "0.99";
      EXPECT_TRUE(fx::WriteAnnotLayer(dir.path(), name, items, v99 ? 99 : 98, header));
      PvAnnotLayer layer(dir.path(), name, capacity);
      result.count = layer.Count();
      result.isOpen = layer.IsOpen();
      for (int i = 0; i < layer.Count(); ++i) result.ids.push_back(layer.Item(i).Type);
      break;
    }
  }
  return result;
}

class LayerLoadTest : public ::testing::TestWithParam<Kind> {
 protected:
  fixtures::TempDirectory dir;
  RecordingUi ui;
};

TEST_P(LayerLoadTest, VersionTextDecidesLoadAndMessages) {
  struct Case {
    std::string version;
    bool atSign;
    bool loads;
    std::vector<RecordedMessage> messages;
  };
  const std::vector<Case> cases = {
      {"0.97", true, false, {{"Capa", kOld}}},
      {"0.98", true, true, {}},
      {"0.99", true, true, {}},
      {"1.00", true, true, {{"ERROR", kNewer}}},
      {"1.05", true, true, {{"ERROR", kNewer}}},
      {" 0.98", true, true, {}},  // strtod rules: leading blanks
      {"+0.98", true, true, {}},  // and a sign
      {"0.99", false, false, {{"Capa", kOld}}},  // no at sign: version 90
      {"abc", true, false, {{"Capa", "ERROR EN VERSION"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version + (c.atSign ? " with @" : " without @"));
    ui.messages.clear();
    fx::HeaderOptions h;
    h.version = c.version;
    h.atSign = c.atSign;
    LoadResult r = WriteAndLoad(GetParam(), dir, 3, h, 10);
    EXPECT_EQ(r.count, c.loads ? 3 : 0);
    EXPECT_EQ(r.isOpen, c.loads);
    EXPECT_EQ(ui.messages, c.messages);
  }
}

TEST_P(LayerLoadTest, WrongKindLeavesLayerEmptyWithoutMessage) {
  fx::HeaderOptions h;
  h.kind = GetParam() == Kind::Arcs ? 2 : 1;
  LoadResult r = WriteAndLoad(GetParam(), dir, 3, h, 10);
  EXPECT_EQ(r.count, 0);
  EXPECT_FALSE(r.isOpen);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_P(LayerLoadTest, HeaderCountAboveCapacityRefusesWholeLayer) {
  for (int headerCount : {11, 1 << 30}) {
    ui.messages.clear();
    fx::HeaderOptions h;
    h.count = headerCount;
    LoadResult r = WriteAndLoad(GetParam(), dir, 2, h, 10);  // the file holds only 2
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(ui.messages, (std::vector<RecordedMessage>{{"Capa", CapacityText("Capa")}}));
  }
  // At capacity, and a negative count: loaded, the records decide.
  for (int headerCount : {10, -5}) {
    ui.messages.clear();
    fx::HeaderOptions h;
    h.count = headerCount;
    EXPECT_EQ(WriteAndLoad(GetParam(), dir, 4, h, 10).count, 4);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_P(LayerLoadTest, RecordsNotHeaderCountDecideWhatLoads) {
  fx::HeaderOptions three;
  three.count = 3;
  EXPECT_EQ(WriteAndLoad(GetParam(), dir, 5, three, 10).count, 5);

  // Inactive records take no slot: the active ones close up in file order.
  LoadResult r = WriteAndLoad(GetParam(), dir, 5, {}, 10, [](int i) { return i == 1 || i == 3; });
  EXPECT_EQ(r.ids, (std::vector<int>{0, 2, 4}));

  // More records than capacity: reading stops when the slots are full,
  // counting only active records.
  LoadResult full = WriteAndLoad(GetParam(), dir, 8, three, 4, [](int i) { return i == 0; });
  EXPECT_EQ(full.ids, (std::vector<int>{1, 2, 3, 4}));
}

TEST_P(LayerLoadTest, ShortAndMissingFilesLoadNothing) {
  const std::string ext = GetParam() == Kind::Arcs ? "LIN" : GetParam() == Kind::Points ? "PTS" : "ANO";
  const std::string path = dir.File("Capa." + ext);
  fx::WriteBytes(dir.File("Capa.CAD"), "");
  struct Case {
    std::string bytes;
    std::vector<RecordedMessage> messages;
  };
  const std::string header = fx::LayerHeaderBytes({}, GetParam() == Kind::Arcs ? 1 : GetParam() == Kind::Points ? 2 : 3, 0);
  const std::vector<Case> cases = {
      {"", {{"Capa", "ERROR EN VERSION"}}},
      {header.substr(0, 9), {{"Capa", "ERROR EN VERSION"}}},
      {header.substr(0, 10), {}},   // version readable, header short: silent
      {header.substr(0, 166), {}},
      {header, {}},                 // complete header, no records: open and empty
  };
  TestView view;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].bytes.size());
    ui.messages.clear();
    ASSERT_TRUE(fx::WriteBytes(path, cases[i].bytes));
    int count = -1;
    bool open = false;
    if (GetParam() == Kind::Arcs) {
      PvArcLayer l(dir.path(), "Capa", 10);
      count = l.Count(), open = l.IsOpen();
    } else if (GetParam() == Kind::Points) {
      PvPointLayer l(dir.path(), "Capa", 10);
      count = l.Count(), open = l.IsOpen();
    } else {
      PvAnnotLayer l(dir.path(), "Capa", 10);
      count = l.Count(), open = l.IsOpen();
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(open, i == cases.size() - 1);
    EXPECT_EQ(ui.messages, cases[i].messages);
  }
  // No file at all: silent.
  std::remove(path.c_str());
  ui.messages.clear();
  EXPECT_EQ(WriteAndLoad(GetParam(), dir, 0, {}, 10).count, 0);
  PvPointLayer none(dir.File("nothing"), "Capa", 10);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, LayerLoadTest, ::testing::Values(Kind::Arcs, Kind::Points, Kind::Annotations),
                         [](const auto& info) { return KindName(info.param); });

TEST(FileVersionTest, DecimalTextTimesHundred) {
  fixtures::TempDirectory dir;
  struct Case {
    std::string bytes;
    int version;
  };
  auto withText = [](const std::string& text) {
    fx::HeaderOptions h;
    h.version = text;
    return fx::LayerHeaderBytes(h, 1, 0);
  };
  const std::vector<Case> cases = {
      {withText("0.98"), 98},   {withText("0.99"), 99},  {withText("1.00"), 100},
      {withText("1.05"), 105},  {withText("0.978"), 97}, {withText("0.979"), 98}, {withText("-1"), -99},
      {withText("9e99"), INT32_MAX}, {withText("nan"), 0}, {withText(""), 0},
      {std::string("@0.99xxxxxx"), 99},                 // ten bytes are enough
      {std::string("@0.99xxxx"), 0},                    // nine are not
      {std::string("#0.99") + std::string(200, 'x'), 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 8));
    std::string path = dir.File("v.LIN");
    ASSERT_TRUE(fx::WriteBytes(path, c.bytes));
    EXPECT_EQ(FileVersion(path), c.version);
  }
  EXPECT_EQ(FileVersion(dir.File("missing.LIN")), 0);
}

TEST(FileVersionTest, TextWithoutTerminatorStopsAtWhatWasRead) {
  fixtures::TempDirectory dir;
  // A header whose version text runs on through all 167 bytes of digits.
  std::string bytes = "@" + std::string(166, '1');
  ASSERT_TRUE(fx::WriteBytes(dir.File("v.PTS"), bytes));
  EXPECT_EQ(FileVersion(dir.File("v.PTS")), INT32_MAX);
}

}  // namespace
}  // namespace atacor::testing
