// GetMap's pictures over the query region: in the data's CRS the viewer's
// own map picture of the BBOX, pixel for pixel; transparency; the layers
// bottom first; a coverage over its style's fill; in another CRS every
// vertex where PROJ puts it; tiles that agree on their labels; and the time
// limit.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_picture.h"
#include "tests/viewer/wms/service_fixture.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapview/mappictures.h"
#include "viewer/wms/mapdrawing.h"
#include "viewer/wms/projection.h"
#include "viewer/wms/servicelimits.h"
#include "viewer/wms/tiles.h"

namespace atacor::wms::testing {
namespace {

using querytest::kOriginX;
using querytest::kOriginY;

class MapDrawing : public ::testing::Test {
 protected:
  MapPictureRequest Request(std::vector<std::pair<const char*, const char*>> layers, const MapView& view) {
    MapPictureRequest request;
    for (const auto& [name, style] : layers) {
      const LayerInfo* layer = service.data->Catalogue().Find(name);
      EXPECT_NE(layer, nullptr) << name;
      request.layers.push_back({layer, service.data->Catalogue().FindStyle(*layer, style)});
    }
    request.view = view;
    return request;
  }
  static int Count(const Recorded& r, const std::string& op) { return static_cast<int>(r.canvas.Calls(op).size()); }
  static QImage Decode(const std::string& png) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
  }

  ServiceFixture service;
  RecordingPictures pictures;
  const Deadline unhurried{60};
};

TEST_F(MapDrawing, InTheDataCrsTheRegionIsTheViewersMapPictureOfTheBbox) {
  // The whole region fitted into 400 x 300 as the viewer fits it, asked for
  // by the window's UTM corners on the viewer's grey.
  RenderJob job = RenderJobFor(*service.Region().map, 400, 300, 1, MapFill::kZonas);
  FitWindow(job, job.extent);
  QtCanvas viewer(400, 300);
  DrawMapPicture(*service.Region().map, job, viewer);
  const MapView view{CrsId::kUtm19South,
                     {job.window.xMin + kOriginX, job.window.yMin + kOriginY, job.window.xMax + kOriginX,
                      job.window.yMax + kOriginY},
                     400, 300};
  MapPictureRequest request = Request({{"1ERA", "zonas"}}, view);
  request.background = 0xE0E0E0;
  const DrawnMap drawn = DrawWmsMap(*service.data, request, MakeQtPicture, unhurried);
  ASSERT_EQ(drawn.outcome, DrawOutcome::kDrawn);
  EXPECT_EQ(Decode(drawn.png), viewer.Image().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(MapDrawing, ATransparentPicturePaintsOnlyTheLayers) {
  const MapView view{CrsId::kUtm19South, {kOriginX - 10000, kOriginY - 10000, kOriginX + 110000, kOriginY + 70000}, 240, 160};
  MapPictureRequest request = Request({{"1ERA.Hidro", ""}}, view);
  request.transparent = true;
  const DrawnMap drawn = DrawWmsMap(*service.data, request, MakeQtPicture, unhurried);
  ASSERT_EQ(drawn.outcome, DrawOutcome::kDrawn);
  const QImage image = Decode(drawn.png);
  ASSERT_TRUE(image.hasAlphaChannel());
  int opaque = 0, clear = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) (qAlpha(image.pixel(x, y)) == 255 ? opaque : clear) += 1;
  EXPECT_GT(opaque, 20) << "the rivers and their label";
  EXPECT_GT(clear, image.width() * image.height() * 9 / 10);
  // Opaque, the background colour and the region's white land come first.
  request.transparent = false;
  request.background = 0x102030;
  DrawWmsMap(*service.data, request, pictures.Maker(), unhurried);
  const auto fills = pictures.made.back()->canvas.Calls("FillRect");
  ASSERT_GE(fills.size(), 2u);
  EXPECT_EQ(fills[0].brushColour, 0x302010);
  EXPECT_EQ(fills[1].brushColour, 0xFFFFFF);
}

TEST_F(MapDrawing, LayersAreDrawnBottomFirstAndACoverageOverItsStylesFill) {
  const MapView view{CrsId::kUtm19South, {kOriginX, kOriginY, kOriginX + 100000, kOriginY + 60000}, 200, 120};
  MapPictureRequest request = Request({{"etp", ""}, {"1ERA", ""}}, view);
  request.transparent = true;
  ASSERT_EQ(DrawWmsMap(*service.data, request, pictures.Maker(), unhurried).outcome, DrawOutcome::kDrawn);
  const std::vector<std::string>& log = pictures.made.back()->canvas.log;
  const auto pixels = std::find(log.begin(), log.end(), "pixels 200x120");
  const auto line = std::find(log.begin(), log.end(), "polyline");
  ASSERT_NE(pixels, log.end());
  EXPECT_LT(pixels, line) << "the raster under the map";

  const struct {
    const char* layer;
    const char* style;
    int polygons, polylines;
  } cases[] = {
      {"1ERA.Hidro", "zonas", 4, 2},     // the four zone rings, then only the two rivers
      {"1ERA.Hidro", "", 0, 2},
      {"1ERA.Comunas", "comunas", 3, 3},
      {"1ERA.Isoevapo", "comunas", 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + " " + c.style);
    MapPictureRequest one = Request({{c.layer, c.style}}, view);
    one.transparent = true;
    DrawWmsMap(*service.data, one, pictures.Maker(), unhurried);
    const Recorded& r = *pictures.made.back();
    EXPECT_EQ(Count(r, "Polygon"), c.polygons);
    EXPECT_EQ(Count(r, "Polyline"), c.polylines);
  }
}

TEST_F(MapDrawing, InAnotherCrsEveryVertexIsWhereProjPutsIt) {
  // The region in web Mercator, a little larger than it.
  const std::optional<CrsRect> bounds =
      UtmRectToCrs(CrsId::kWebMercator, {kOriginX - 5000, kOriginY - 5000, kOriginX + 105000, kOriginY + 65000});
  ASSERT_TRUE(bounds);
  const MapView view{CrsId::kWebMercator, *bounds, 500, 330};
  MapPictureRequest request = Request({{"1ERA.Comunas", ""}}, view);
  request.transparent = true;
  ASSERT_EQ(DrawWmsMap(*service.data, request, pictures.Maker(), unhurried).outcome, DrawOutcome::kDrawn);
  const auto lines = pictures.made.back()->canvas.Calls("Polyline");
  ASSERT_EQ(lines.size(), 3u);
  const ViewTransform transform(view);
  const float rings[3][4] = {{0, 0, 30000, 60000}, {30000, 0, 70000, 60000}, {70000, 0, 100000, 60000}};
  for (int k = 0; k < 3; ++k) {
    const std::vector<formats::XY> ring = formats::RectangleRing(rings[k][0], rings[k][1], rings[k][2], rings[k][3]);
    ASSERT_EQ(lines[static_cast<std::size_t>(k)].points.size(), ring.size());
    for (std::size_t v = 0; v < ring.size(); ++v) {
      double xy[2] = {ring[v].x + kOriginX, ring[v].y + kOriginY};
      ASSERT_TRUE(UtmToCrs(view.crs, xy, 1));
      const Point drawn = lines[static_cast<std::size_t>(k)].points[v];
      EXPECT_LE(std::fabs(drawn.x - transform.U(xy[0])), 1.0) << k << " " << v;
      EXPECT_LE(std::fabs(view.height - drawn.y - transform.V(xy[1])), 1.0) << k << " " << v;
    }
  }
  // Far from the region nothing of it is drawn, not even its land.
  MapPictureRequest far = Request({{"1ERA", ""}}, {CrsId::kWebMercator, {1e6, 5e6, 1.1e6, 5.1e6}, 100, 100});
  ASSERT_EQ(DrawWmsMap(*service.data, far, pictures.Maker(), unhurried).outcome, DrawOutcome::kDrawn);
  EXPECT_EQ(pictures.made.back()->canvas.log.size(), 3u) << "the background's brush, style and fill only";
}

// Tiles side by side agree on their labels: at every zoom each text is drawn
// at one place of the zoom level, in every tile its box reaches, whole; the
// tiles together draw exactly the labels of one picture of the same ground
// with the level's labels. Each tile placing its own drew a label crossing
// an edge in the tile of its anchor only, cut there.
TEST_F(MapDrawing, TilesSideBySideDrawTheirZoomLevelsLabels) {
  const CrsRect& bounds = service.data->Catalogue().Regions()[0].bounds[CrsIndex(CrsId::kWebMercator)];
  int crossing = 0;
  for (int z = 8; z <= 13; ++z) {
    SCOPED_TRACE(z);
    const double size = 2 * kMercatorHalf / static_cast<double>(1 << z);
    const int x0 = static_cast<int>(std::floor((bounds.minX + kMercatorHalf) / size));
    const int x1 = static_cast<int>(std::floor((bounds.maxX + kMercatorHalf) / size));
    const int y0 = static_cast<int>(std::floor((kMercatorHalf - bounds.maxY) / size));
    const int y1 = static_cast<int>(std::floor((kMercatorHalf - bounds.minY) / size));
    // Text, frame position: by the tiles, and how many tiles drew each.
    std::map<std::pair<std::string, std::pair<int, int>>, int> byTiles;
    std::map<std::string, int> placesOfText;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) {
        MapPictureRequest tile = Request({{"1ERA", ""}}, {CrsId::kWebMercator, TileBounds(z, x, y), kTileSize, kTileSize});
        tile.transparent = true;
        tile.tile = TileCell{z, x, y};
        ASSERT_EQ(DrawWmsMap(*service.data, tile, pictures.Maker(), unhurried).outcome, DrawOutcome::kDrawn);
        for (const auto& call : pictures.made.back()->canvas.Calls("TextOut")) {
          const auto key = std::make_pair(call.text, std::make_pair(call.points[0].x + x * kTileSize,
                                                                    call.points[0].y + y * kTileSize));
          if (byTiles[key]++ == 0) placesOfText[call.text] += 1;
        }
      }
    for (const auto& [text, places] : placesOfText) EXPECT_EQ(places, 1) << text << " at more than one place";
    for (const auto& [label, tiles] : byTiles) crossing += tiles > 1;
    // The same ground as one picture, its top-left the first tile's.
    const CrsRect first = TileBounds(z, x0, y0), last = TileBounds(z, x1, y1);
    const int width = (x1 - x0 + 1) * kTileSize, height = (y1 - y0 + 1) * kTileSize;
    MapPictureRequest whole =
        Request({{"1ERA", ""}}, {CrsId::kWebMercator, {first.minX, last.minY, last.maxX, first.maxY}, width, height});
    whole.transparent = true;
    whole.tile = TileCell{z, x0, y0};
    ASSERT_EQ(DrawWmsMap(*service.data, whole, pictures.Maker(), unhurried).outcome, DrawOutcome::kDrawn);
    std::set<std::pair<std::string, std::pair<int, int>>> once;
    for (const auto& call : pictures.made.back()->canvas.Calls("TextOut"))
      once.insert({call.text, {call.points[0].x + x0 * kTileSize, call.points[0].y + y0 * kTileSize}});
    std::set<std::pair<std::string, std::pair<int, int>>> tiled;
    for (const auto& [label, tiles] : byTiles) tiled.insert(label);
    EXPECT_EQ(tiled, once);
    EXPECT_FALSE(once.empty());
  }
  // Over six zooms some label crosses an edge between tiles: it must be
  // drawn in each of them (not only in the tile of its anchor).
  EXPECT_GT(crossing, 0) << "no label was drawn by two tiles";
}

TEST_F(MapDrawing, APictureThatOutlastsItsTimeIsAbandoned) {
  const MapView view{CrsId::kWgs84, {-75, -20, -70, -16}, 300, 300};
  const Deadline over(0);
  for (const char* layer : {"1ERA", "etp"}) {
    SCOPED_TRACE(layer);
    const DrawnMap drawn = DrawWmsMap(*service.data, Request({{layer, ""}}, view), MakeQtPicture, over);
    EXPECT_EQ(drawn.outcome, DrawOutcome::kTooSlow);
    EXPECT_TRUE(drawn.png.empty());
  }
}

}  // namespace
}  // namespace atacor::wms::testing
