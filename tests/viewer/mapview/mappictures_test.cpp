// The pictures of a region drawn from render jobs, on the query tests' region
// (100 x 60 km: four zone rings, three comuna rings, two rivers, place names)
// over recording canvases: the fill a job chooses, the overview, the report's
// excerpt, and jobs that leave no trace in the map they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/fixtures/recording_canvas.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/mapview/controller_fixture.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapview/mappictures.h"
#include "viewer/query/querydata.h"

namespace atacor::mapviewtest {
namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;

class MapPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.LoadRegion(querytest::kRegion));
    UseRegionPalettes(data.map);
  }
  // The whole region fitted into a picture of this size.
  RenderJob Whole(int width, int height, MapFill fill = MapFill::kNone) {
    RenderJob job = RenderJobFor(data.map, width, height, 1, fill);
    FitWindow(job, job.extent);
    return job;
  }
  static int Count(const RecordingCanvas& canvas, const std::string& op) {
    return static_cast<int>(canvas.Calls(op).size());
  }

  querytest::QueryFixture fixture;
  RecordingUi ui;
  QueryData data;
};

TEST_F(MapPictures, TheJobsFillChoiceDecidesWhichRingsAreFilled) {
  const struct {
    MapFill fill;
    int polygons;
  } cases[] = {{MapFill::kNone, 0}, {MapFill::kComunas, 3}, {MapFill::kZonas, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    RecordingCanvas canvas(400, 240);
    DrawMapPicture(data.map, Whole(400, 240, c.fill), canvas);
    // The background first, then the map's extent in white.
    const auto fills = canvas.Calls("FillRect");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0].points, (std::vector<Point>{{0, 0}, {400, 240}}));
    EXPECT_EQ(fills[0].brushColour, kBackgroundColour);
    EXPECT_EQ(fills[1].brushColour, kWhite);
    EXPECT_EQ(Count(canvas, "Polygon"), c.polygons);
    // Every arc outlined whatever the fill: four zones, three comunas, two rivers.
    EXPECT_EQ(Count(canvas, "Polyline"), 9);
  }
}

TEST_F(MapPictures, TheLayersOfACoverSetAreThePicturesOwnWithoutTheOthers) {
  // The query region: zones (4 rings) in Isoevapo, comunas (3) in Comunas, rivers (2) in Hidro.
  const struct {
    const char* what;
    CoverSet covers;
    MapFill fill;
    int polygons, polylines;
  } cases[] = {
      {"every cover", kAllCovers, MapFill::kZonas, 4, 9},
      {"the zones with their fill", CoverSet().set(kIsoevapo), MapFill::kZonas, 4, 4},
      {"the zones, the comunas' fill asked", CoverSet().set(kIsoevapo), MapFill::kComunas, 0, 4},
      {"the comunas with their fill", CoverSet().set(kComunas), MapFill::kComunas, 3, 3},
      {"the rivers", CoverSet().set(kHidro), MapFill::kZonas, 0, 2},
      {"none", CoverSet(), MapFill::kZonas, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCanvas canvas(400, 240);
    DrawMapLayers(data.map, Whole(400, 240, c.fill), canvas, c.covers);
    EXPECT_EQ(Count(canvas, "Polygon"), c.polygons);
    EXPECT_EQ(Count(canvas, "Polyline"), c.polylines);
    EXPECT_EQ(Count(canvas, "FillRect"), 0) << "no background";
  }
  // The whole picture is the background, the extent and every cover's layers.
  RecordingCanvas picture(400, 240), layers(400, 240);
  DrawMapPicture(data.map, Whole(400, 240, MapFill::kComunas), picture);
  ClearImage(layers, kBackgroundColour);
  FillWorldRect(Whole(400, 240), layers, kWhite, Whole(400, 240).extent);
  DrawMapLayers(data.map, Whole(400, 240, MapFill::kComunas), layers);
  EXPECT_EQ(layers.log, picture.log);
}

TEST_F(MapPictures, TheLegendHasAnEntryEveryTwentyPixelsForTheCoversThatHaveOne) {
  RecordingCanvas canvas(140, 144);
  DrawLegend(canvas);
  std::vector<std::string> labels;
  std::vector<int> tops;
  for (const CanvasCall& call : canvas.Calls("TextOut")) {
    labels.push_back(call.text);
    tops.push_back(call.points[0].y);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Red Vial", "Comunas", "Hidrograf\xED" "a", "Zonas", "Isolineas Evap.",
                                              "Cascos Urbanos"}));
  EXPECT_EQ(tops, (std::vector<int>{0, 20, 40, 60, 80, 100}));
  // Five zigzags and one filled box (the urban areas), each on its white swatch.
  EXPECT_EQ(Count(canvas, "Polyline"), 5);
  EXPECT_EQ(Count(canvas, "FillRect"), 7);
}

TEST_F(MapPictures, AJobLeavesNoTraceInTheMapItDraws) {
  RecordingCanvas before(400, 240), zoomed(200, 200), after(400, 240);
  const RenderJob whole = Whole(400, 240, MapFill::kZonas);
  DrawMapPicture(data.map, whole, before);
  RenderJob close = RenderJobFor(data.map, 200, 200);
  FitWindow(close, WorldRect::Around(20000, 20000, 5000));
  DrawMapPicture(data.map, close, zoomed);
  DrawMapPicture(data.map, whole, after);
  EXPECT_NE(zoomed.log, before.log);
  EXPECT_EQ(after.log, before.log);
}

TEST_F(MapPictures, TheOverviewShowsTheWholeRegionsComunasAndTheCellFrameInRed) {
  RecordingCanvas canvas(111, 146);
  const RenderJob job = OverviewJob(data.map, canvas);
  EXPECT_EQ(job.pixelWidth, 111);
  EXPECT_EQ(job.pixelHeight, 146);
  EXPECT_DOUBLE_EQ(job.scaleX, 111.0 / 100000);  // the width decides
  EXPECT_EQ(job.window.xMin, 0);
  EXPECT_EQ(job.window.yMin, 0);
  EXPECT_GE(job.window.yMax, 60000);
  DrawOverview(data.map, job, canvas);
  EXPECT_EQ(Count(canvas, "Polyline"), 3) << "the comunas only";
  EXPECT_EQ(Count(canvas, "Polygon"), 0);
  int red = 0;
  for (const CanvasCall& call : canvas.Calls("LineTo")) red += call.penColour == kRed;
  EXPECT_EQ(red, 4);
}

TEST_F(MapPictures, TheExcerptJobIsGroundAroundThePointAtTheCanvasSize) {
  RecordingCanvas canvas(300, 200);
  const double X = querytest::kOriginX + 30000, Y = querytest::kOriginY + 20000;
  const std::optional<RenderJob> job = ExcerptJob(data.map, canvas, MapFill::kComunas, X, Y, 20000);
  ASSERT_TRUE(job.has_value());
  EXPECT_EQ(job->pixelWidth, 300);
  EXPECT_EQ(job->pixelHeight, 200);
  EXPECT_EQ(job->fill, MapFill::kComunas);
  EXPECT_DOUBLE_EQ(job->window.Height(), 20000) << "across the shorter side";
  EXPECT_DOUBLE_EQ(job->window.Width(), 30000);
  EXPECT_TRUE(job->window.Contains(X - querytest::kOriginX, Y - querytest::kOriginY));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    double X, Y, size;
  } none[] = {
      {"east of the map", querytest::kOriginX + 150000, Y, 20000},
      {"south of the map", X, querytest::kOriginY - 1, 20000},
      {"no ground", X, Y, 0},
      {"negative ground", X, Y, -5},
      {"not a number", X, Y, nan},
  };
  for (const auto& c : none) EXPECT_FALSE(ExcerptJob(data.map, canvas, MapFill::kNone, c.X, c.Y, c.size)) << c.what;
}

TEST_F(MapPictures, TheExcerptIsTheMapPictureWithTheCrossOnThePointAndTheScaleBar) {
  RecordingCanvas map(300, 200), excerpt(300, 200);
  const double x = 30000, y = 20000;
  const std::optional<RenderJob> job =
      ExcerptJob(data.map, excerpt, MapFill::kNone, querytest::kOriginX + x, querytest::kOriginY + y, 20000);
  ASSERT_TRUE(job.has_value());
  DrawMapPicture(data.map, *job, map);
  DrawExcerpt(data.map, *job, excerpt, querytest::kOriginX + x, querytest::kOriginY + y);
  ASSERT_GT(excerpt.log.size(), map.log.size());
  EXPECT_TRUE(std::equal(map.log.begin(), map.log.end(), excerpt.log.begin())) << "the map picture first";
  EXPECT_EQ(StillInverted(excerpt), Cross(WorldToPixel(x, y, *job)));
  // 0.01 px/m: a quarter of the width holds 7.5 km, the bar shows 5 km.
  int labels = 0;
  for (const CanvasCall& call : excerpt.Calls("TextOut")) labels += call.text == "5 km";
  EXPECT_EQ(labels, 1);
}

}  // namespace
}  // namespace atacor::mapviewtest
