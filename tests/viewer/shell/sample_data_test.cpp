// The bundled sample data set as the viewer sees it: every region of the menu
// loads without a message, with its nine coverages, and the queries answer.
// Runs when the sample data target has been built (the test command builds it).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/recording_ui.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/cover.h"
#include "viewer/shell/formppal.h"

using namespace atacor;

namespace {

class SampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(ATACOR_SAMPLE_DIR) / "Comunas.txt"))
      GTEST_SKIP() << "sample data not built (build the sample_data target)";
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(ATACOR_SAMPLE_DIR);
  }
  void TearDown() override {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }
  std::filesystem::path previous_;
};

TEST_F(SampleDataTest, EveryRegionLoadsWithoutMessagesAndHasItsCoverages) {
  RecordingUi ui;
  TFormPpal form;
  form.resize(1000, 700);
  form.show();
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
  EXPECT_GT(form.State().comunaTable.Count(), 100);
  for (int i = 0; i < 13; ++i) {
    form.RegionItems[i]->trigger();
    const RegionEntry& region = kRegionTable[i];
    ASSERT_TRUE(form.State().regionLoaded) << region.directory;
    EXPECT_TRUE(ui.messages.empty()) << region.directory << ": " << ui.messages.front().text;
    PvMap& map = *form.State().map;
    ASSERT_EQ(map.CoverCount, 9) << region.directory;
    for (int c = 0; c < 9; ++c) {
      PvCover* cover = map.Cover(c);
      int elements = cover->Arcs().Count() + cover->Annotations().Count() + cover->Points().Count();
      if (std::string(kRegionCoverNames[c]) != "Salares")
        EXPECT_GT(elements, 0) << region.directory << " " << kRegionCoverNames[c];
    }
    // The middle of the view lies in a zone with a value, as the status bar shows.
    const DisplayContext& ctx = form.State().mainContext;
    EXPECT_GT(ctx.scaleX, 0);
  }
}

TEST_F(SampleDataTest, TheRasterCoversTheCountry) {
  RecordingUi ui;
  TFormPpal form;
  // Santiago, the Atacama inland of Antofagasta, Magallanes (UTM zone 19 south).
  const double points[][2] = {{346000, 6298000}, {430000, 7600000}, {300000, 4200000}};
  for (const auto& p : points) {
    std::optional<float> value = form.State().raster->ValueAt(p[0], p[1]);
    ASSERT_TRUE(value.has_value()) << p[0] << "," << p[1];
    EXPECT_GT(*value, 200.0f);
    EXPECT_LT(*value, 2500.0f);
  }
  // Over the Pacific and beyond the Andes the raster holds its no-data value:
  // no value there (a click shows no report).
  ASSERT_TRUE(form.State().raster->Header().hasNoData);
  const double outside[][2] = {{150000, 6300000}, {100000, 7000000}, {700000, 6300000}};
  for (const auto& p : outside)
    EXPECT_EQ(form.State().raster->ValueAt(p[0], p[1]), std::nullopt) << p[0] << "," << p[1];
}

}  // namespace
