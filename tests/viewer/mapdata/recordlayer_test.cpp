// The common loading procedure as each layer kind runs it, from its directory
// and name and from files opened beforehand: version tests and their
// messages, header kind and capacity, inactive records, the header count that
// does not stop reading, and damaged or short files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <memory>
#include <tuple>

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

// How a test opens the layer it wrote: by its directory and name, as a
// coverage does, or from its files opened beforehand.
enum class Entry { kPath, kOpenFiles };

std::unique_ptr<PvArcLayer> OpenArcs(Entry entry, const std::string& dir, const std::string& name, int capacity) {
  if (entry == Entry::kPath) return std::make_unique<PvArcLayer>(dir, name, capacity);
  FilePtr index = OpenFile(JoinPath(dir, name + ".LIN"), "rb");
  FilePtr vertices = OpenFile(JoinPath(dir, name + ".CAD"), "rb");
  return std::make_unique<PvArcLayer>(index.get(), vertices.get(), name, capacity);
}

template <typename Layer>
std::unique_ptr<Layer> OpenRecords(Entry entry, const std::string& dir, const std::string& name, const char* extension,
                                   int capacity) {
  if (entry == Entry::kPath) return std::make_unique<Layer>(dir, name, capacity);
  FilePtr file = OpenFile(JoinPath(dir, name + "." + extension), "rb");
  return std::make_unique<Layer>(file.get(), name, capacity);
}

// Writes n records of the kind (record i inactive when inactive(i)) with the
// header options, loads a layer of the given capacity and returns its count;
// firstValues receives an identifying field of each loaded element.
struct LoadResult {
  int count = 0;
  bool isOpen = false;
  std::vector<int> ids;
};

LoadResult WriteAndLoad(Kind kind, Entry entry, const fixtures::TempDirectory& dir, int n,
                        const fx::HeaderOptions& header, int capacity, const std::function<bool(int)>& inactive = {}) {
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
      const auto layer = OpenArcs(entry, dir.path(), name, capacity);
      result.count = layer->Count();
      result.isOpen = layer->IsOpen();
      for (int i = 0; i < layer->Count(); ++i) result.ids.push_back(layer->Item(i).Id);
      break;
    }
    case Kind::Points: {
      std::vector<fx::PointFileRecord> points;
      for (int i = 0; i < n; ++i) points.push_back({static_cast<float>(i), 0, !(inactive && inactive(i))});
      EXPECT_TRUE(fx::WritePointLayer(dir.path(), name, points, header));
      const auto layer = OpenRecords<PvPointLayer>(entry, dir.path(), name, "PTS", capacity);
      result.count = layer->Count();
      result.isOpen = layer->IsOpen();
      for (int i = 0; i < layer->Count(); ++i) result.ids.push_back(static_cast<int>(layer->Item(i).X));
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
      const auto layer = OpenRecords<PvAnnotLayer>(entry, dir.path(), name, "ANO", capacity);
      result.count = layer->Count();
      result.isOpen = layer->IsOpen();
      for (int i = 0; i < layer->Count(); ++i) result.ids.push_back(layer->Item(i).Type);
      break;
    }
  }
  return result;
}

class LayerLoadTest : public ::testing::TestWithParam<std::tuple<Kind, Entry>> {
 protected:
  Kind kind() const { return std::get<0>(GetParam()); }
  Entry entry() const { return std::get<1>(GetParam()); }
  LoadResult Load(int n, const fx::HeaderOptions& header, int capacity, const std::function<bool(int)>& inactive = {}) {
    return WriteAndLoad(kind(), entry(), dir, n, header, capacity, inactive);
  }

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
    LoadResult r = Load(3, h, 10);
    EXPECT_EQ(r.count, c.loads ? 3 : 0);
    EXPECT_EQ(r.isOpen, c.loads);
    EXPECT_EQ(ui.messages, c.messages);
  }
}

TEST_P(LayerLoadTest, WrongKindLeavesLayerEmptyWithoutMessage) {
  fx::HeaderOptions h;
  h.kind = kind() == Kind::Arcs ? 2 : 1;
  LoadResult r = Load(3, h, 10);
  EXPECT_EQ(r.count, 0);
  EXPECT_FALSE(r.isOpen);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_P(LayerLoadTest, HeaderCountAboveCapacityRefusesWholeLayer) {
  for (int headerCount : {11, 1 << 30}) {
    ui.messages.clear();
    fx::HeaderOptions h;
    h.count = headerCount;
    LoadResult r = Load(2, h, 10);  // the file holds only 2
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(ui.messages, (std::vector<RecordedMessage>{{"Capa", CapacityText("Capa")}}));
  }
  // At capacity, and a negative count: loaded, the records decide.
  for (int headerCount : {10, -5}) {
    ui.messages.clear();
    fx::HeaderOptions h;
    h.count = headerCount;
    EXPECT_EQ(Load(4, h, 10).count, 4);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_P(LayerLoadTest, RecordsNotHeaderCountDecideWhatLoads) {
  fx::HeaderOptions three;
  three.count = 3;
  EXPECT_EQ(Load(5, three, 10).count, 5);

  // Inactive records take no slot: the active ones close up in file order.
  LoadResult r = Load(5, {}, 10, [](int i) { return i == 1 || i == 3; });
  EXPECT_EQ(r.ids, (std::vector<int>{0, 2, 4}));

  // More records than capacity: reading stops when the slots are full,
  // counting only active records.
  LoadResult full = Load(8, three, 4, [](int i) { return i == 0; });
  EXPECT_EQ(full.ids, (std::vector<int>{1, 2, 3, 4}));
}

TEST_P(LayerLoadTest, ShortAndMissingFilesLoadNothing) {
  const std::string ext = kind() == Kind::Arcs ? "LIN" : kind() == Kind::Points ? "PTS" : "ANO";
  const std::string path = dir.File("Capa." + ext);
  fx::WriteBytes(dir.File("Capa.CAD"), "");
  struct Case {
    std::string bytes;
    std::vector<RecordedMessage> messages;
  };
  const std::string header = fx::LayerHeaderBytes({}, kind() == Kind::Arcs ? 1 : kind() == Kind::Points ? 2 : 3, 0);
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
    if (kind() == Kind::Arcs) {
      const auto l = OpenArcs(entry(), dir.path(), "Capa", 10);
      count = l->Count(), open = l->IsOpen();
    } else if (kind() == Kind::Points) {
      const auto l = OpenRecords<PvPointLayer>(entry(), dir.path(), "Capa", "PTS", 10);
      count = l->Count(), open = l->IsOpen();
    } else {
      const auto l = OpenRecords<PvAnnotLayer>(entry(), dir.path(), "Capa", "ANO", 10);
      count = l->Count(), open = l->IsOpen();
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(open, i == cases.size() - 1);
    EXPECT_EQ(ui.messages, cases[i].messages);
  }
  // No file at all: silent (a layer opened by its name).
  std::remove(path.c_str());
  ui.messages.clear();
  EXPECT_EQ(Load(0, {}, 10).count, 0);
  PvPointLayer none(dir.File("nothing"), "Capa", 10);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

// A layer file that is there but cannot be read is not "ERROR EN VERSION"
// (that stays for a file of the wrong version): the box names the file and
// the reason. A directory or a named pipe in the main file's place, and in
// the vertex file's place for arcs.
TEST_P(LayerLoadTest, AFileThatCannotBeReadSaysWhy) {
  if (entry() != Entry::kPath) GTEST_SKIP() << "the files are opened by name here";
  const std::string ext = kind() == Kind::Arcs ? "LIN" : kind() == Kind::Points ? "PTS" : "ANO";
  const std::string notRegular = "no es un archivo com\xC3\xBAn: una tuber\xC3\xAD" "a, un dispositivo o un socket";
  struct Case {
    const char* what;
    std::string file;  // the one put out of reach
    bool pipe;
    std::string reason;
  };
  std::vector<Case> cases = {{"main file a directory", "Capa." + ext, false, "Es un directorio"},
                             {"main file a pipe", "Capa." + ext, true, notRegular}};
  if (kind() == Kind::Arcs) {
    cases.push_back({"vertex file a directory", "Capa.CAD", false, "Es un directorio"});
    cases.push_back({"vertex file a pipe", "Capa.CAD", true, notRegular});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(3, {}, 10);  // both files, readable
    const std::string path = dir.File(c.file);
    std::remove(path.c_str());
    if (c.pipe) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      ASSERT_TRUE(std::filesystem::create_directory(path));
    }
    ui.messages.clear();
    bool open = true;
    if (kind() == Kind::Arcs) {
      open = OpenArcs(entry(), dir.path(), "Capa", 10)->IsOpen();
    } else if (kind() == Kind::Points) {
      open = OpenRecords<PvPointLayer>(entry(), dir.path(), "Capa", "PTS", 10)->IsOpen();
    } else {
      open = OpenRecords<PvAnnotLayer>(entry(), dir.path(), "Capa", "ANO", 10)->IsOpen();
    }
    EXPECT_FALSE(open);
    EXPECT_EQ(ui.messages,
              (std::vector<RecordedMessage>{
                  {"Capa", "NO SE PUEDE LEER " + JoinPath(dir.path(), c.file) + "\n(" + c.reason + ")\n", true}}));
    std::filesystem::remove(path);
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, LayerLoadTest,
                         ::testing::Combine(::testing::Values(Kind::Arcs, Kind::Points, Kind::Annotations),
                                            ::testing::Values(Entry::kPath, Entry::kOpenFiles)),
                         [](const auto& info) {
                           return KindName(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == Entry::kPath ? "ByName" : "FromOpenFiles");
                         });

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
