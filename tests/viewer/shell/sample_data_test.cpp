// The bundled sample data set as the viewer sees it: every region of the menu
// loads without a message, with its nine coverages, and the queries answer.
// Runs when the sample data target has been built (the test command builds it).
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <filesystem>

#include "tests/fixtures/recording_ui.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/cover.h"
#include "viewer/search/placesearch.h"
#include "viewer/shell/formppal.h"
#include "tests/fixtures/sample_directory.h"

using namespace atacor;

namespace {

class SampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sampleDirectory_.Enter(ATACOR_SAMPLE_DIR, "Comunas.txt"))
      GTEST_SKIP() << "sample data not built (build the sample_data target)";
  }
  atacor::fixtures::SampleDirectory sampleDirectory_;
};

// A town of each region of the menu, in its order, in UTM zone 19 south metres,
// inland enough that a pixel either way stays in the same zone.
const double kTowns[13][2] = {
    {418541, 7759555},  // Pozo Almonte
    {397896, 7400773},  // Sierra Gorda
    {368472, 6971881},  // Copiapo
    {335112, 6676659},  // Vicuna
    {344784, 6297577},  // Santiago
    {339626, 6217627},  // Rancagua
    {257611, 6075994},  // Talca
    {222732, 5943914},  // Chillan
    {187087, 5705919},  // Temuco
    {150366, 5500772},  // Osorno
    {260450, 4949142},  // Coyhaique
    {364241, 4181468},  // south of Laguna Blanca
    {344784, 6297577},  // Santiago, for "Todo Chile"
};

TEST_F(SampleDataTest, EveryRegionLoadsWithoutMessagesAndHasItsCoverages) {
  RecordingUi ui;
  TFormPpal form;
  form.resize(1000, 700);
  form.show();
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
  EXPECT_GT(form.State().Data().comunas.Count(), 100);
  for (int i = 0; i < 13; ++i) {
    form.RegionItems[i]->trigger();
    const RegionEntry& region = kRegionTable[i];
    ASSERT_TRUE(form.State().RegionLoaded()) << region.directory;
    EXPECT_TRUE(ui.messages.empty()) << region.directory << ": " << ui.messages.front().text;
    PvMap& map = form.State().Data().map;
    ASSERT_EQ(map.CoverCount, 9) << region.directory;
    for (int c = 0; c < 9; ++c) {
      PvCover* cover = map.Cover(c);
      int elements = cover->Arcs().Count() + cover->Annotations().Count() + cover->Points().Count();
      if (std::string(kRegionCovers[c].name) != "Salares") {
        EXPECT_GT(elements, 0) << region.directory << " " << kRegionCovers[c].name;
      }
    }
    // A town of the region lies in a zone with a value and in a comuna, as
    // the status bar shows under the pointer.
    const RenderJob& ctx = form.State().MainJob();
    ASSERT_GT(ctx.scaleX, 0);
    const double* utm = kTowns[i];
    const Point pixel = WorldToPixel(utm[0] - ctx.originX, utm[1] - ctx.originY, ctx);
    form.State().MouseMove(pixel.x, pixel.y);
    const std::string& zone = form.State().StatusText(1);
    EXPECT_EQ(zone.rfind("Zona ", 0), 0u) << region.directory << ": " << zone;
    EXPECT_NE(zone, "Zona no definida") << region.directory;
    EXPECT_NE(form.State().StatusText(2), " ") << region.directory;
  }
}

TEST_F(SampleDataTest, TheRasterCoversTheCountry) {
  RecordingUi ui;
  TFormPpal form;
  // Santiago, the Atacama inland of Antofagasta, Magallanes (UTM zone 19 south).
  const double points[][2] = {{346000, 6298000}, {430000, 7600000}, {300000, 4200000}};
  for (const auto& p : points) {
    std::optional<float> value = form.State().Data().raster.ValueAt(p[0], p[1]);
    ASSERT_TRUE(value.has_value()) << p[0] << "," << p[1];
    EXPECT_GT(*value, 200.0f);
    EXPECT_LT(*value, 2500.0f);
  }
  // Over the Pacific and beyond the Andes the raster holds its no-data value:
  // no value there (a click shows no report).
  ASSERT_TRUE(form.State().Data().raster.Header().hasNoData);
  const double outside[][2] = {{150000, 6300000}, {100000, 7000000}, {700000, 6300000}};
  for (const auto& p : outside)
    EXPECT_EQ(form.State().Data().raster.ValueAt(p[0], p[1]), std::nullopt) << p[0] << "," << p[1];
}

// Comunas stored as several rings (islands) are shown whole by the place
// search: the view of the comuna holds its town, which the last ring alone
// (an islet, a piece of the far side) did not.
TEST_F(SampleDataTest, MultiRingComunasShowTheirTown) {
  RecordingUi ui;
  TFormPpal form;
  const struct {
    int region;
    const char* name;
  } cases[] = {{3, "COQUIMBO"}, {11, "PUNTA ARENAS"}};
  for (const auto& c : cases) {
    form.RegionItems[c.region]->trigger();
    ASSERT_TRUE(form.State().RegionLoaded()) << c.name;
    PvMap& map = form.State().Data().map;
    std::optional<WorldRect> comuna = ComunaView(map, form.State().Data().comunas, c.name);
    ASSERT_TRUE(comuna.has_value()) << c.name;
    std::optional<PlaceCandidate> town;
    for (const PlaceCandidate& candidate : FindPlaceCandidates(map, form.State().Data().comunas, c.name))
      if (candidate.kind == PlaceKind::kToponym && candidate.name == c.name) town = candidate;
    ASSERT_TRUE(town.has_value()) << c.name;
    EXPECT_TRUE(comuna->Contains(town->x, town->y)) << c.name;
    EXPECT_GT(comuna->Width(), 10000) << c.name;
  }
}

// At a scale of a few kilometres a town's disc (500 m across the ground)
// leaves its label whole: on screen the disc is a round black blob and the
// label's letters stand clear of it.
TEST_F(SampleDataTest, TownDiscsLeaveTheirLabelsWhole) {
  RecordingUi ui;
  TFormPpal form;
  form.resize(1000, 700);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.RegionItems[5]->trigger();  // VI: Rancagua
  std::optional<PlaceCandidate> town;
  for (const PlaceCandidate& c : FindPlaceCandidates(form.State().Data().map, form.State().Data().comunas, "RANCAGUA"))
    if (c.kind == PlaceKind::kToponym) town = c;
  ASSERT_TRUE(town.has_value());
  for (double half : {4000.0, 8000.0}) {
    form.State().ZoomTo(WorldRect::Around(town->x, town->y, half));
    QCoreApplication::processEvents();
    const QImage shot = form.ImageMapa->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto black = [&](int x, int y) { return shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 40; };
    const Point p = WorldToPixel(town->x, town->y, form.State().MainJob());
    ASSERT_TRUE(black(p.x, p.y)) << "the disc is under the town's point";
    // The disc: the black pixels joined to the point.
    std::vector<std::vector<bool>> disc(static_cast<size_t>(shot.height()),
                                        std::vector<bool>(static_cast<size_t>(shot.width())));
    std::vector<QPoint> todo{QPoint(p.x, p.y)};
    QRect box;
    while (!todo.empty()) {
      const QPoint q = todo.back();
      todo.pop_back();
      if (!black(q.x(), q.y()) || disc[q.y()][q.x()]) continue;
      disc[q.y()][q.x()] = true;
      box |= QRect(q, QSize(1, 1));
      for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) todo.push_back(q + d);
    }
    EXPECT_LE(std::abs(box.width() - box.height()), 3) << half << ": a round disc, no letters joined to it";
    // The label: black pixels near the disc but not of it, all outside its circle.
    const double radius = box.width() / 2.0;
    const QPointF centre = QRectF(box).center();
    int letters = 0;
    double nearest = 1e9;
    for (int y = box.top() - 60; y <= box.bottom() + 60; ++y)
      for (int x = box.left() - 250; x <= box.right() + 250; ++x)
        if (black(x, y) && !disc[y][x]) {
          ++letters;
          nearest = std::min(nearest, std::hypot(x - centre.x(), y - centre.y()));
        }
    EXPECT_GT(letters, 50) << half << ": the label is drawn";
    EXPECT_GT(nearest, radius + 1) << half << ": no letter touches the disc";
  }
}

}  // namespace
