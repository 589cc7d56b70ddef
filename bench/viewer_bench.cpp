// The main window on the sample data set, region "Chile", map image 1600x1000:
//   DrawMap/Comunas   full redraw with the comuna fill (MapController::DrawMap)
//   DrawMap/Plain     the same arcs the plain way: every vertex converted to a
//                     pixel and handed to QPainter drawPolygon/drawPolyline, a
//                     pen per arc, wide pens stroked as polylines, no dedupe
//                     (annotations and points left out, so the plain side does
//                     less work than DrawMap)
//   DrawMap/.../Zoomed the same two, zoomed in 16 times around Santiago: fewer,
//                     longer strokes, most of them running off the image, and
//                     large fills
//   LoadRegion        MapController::LoadRegion("Chile"), legend, overview and first redraw included
//   StartUp           constructing MapController: render jobs, map, raster header, tables
//
// Data folder: the first argument, else ATACOR_SAMPLE_DIR, else the build's
// data/sample; the program says so and runs nothing when "Chile" is missing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_canvas.h"
#include "viewer/mapdata/cover.h"
#include "viewer/mapdata/maptools.h"
#include "viewer/mapview/mapcontroller.h"

namespace {

using namespace atacor;

constexpr int kWidth = 1600, kHeight = 1000;

struct Window {
  Window() : map(kWidth, kHeight), overview(200, 300), legend(150, 130), window(map, overview, legend) {}
  QtCanvas map, overview, legend;
  MapController window;
};

Window& Loaded() {
  static Window* w = [] {
    auto* created = new Window;
    created->window.LoadRegion("Chile");
    return created;
  }();
  return *w;
}

// Santiago, UTM zone 19 metres.
constexpr double kSantiagoX = 346000, kSantiagoY = 6298000;

Window& Zoomed() {
  static Window* w = [] {
    auto* created = new Window;
    MapController& window = created->window;
    window.LoadRegion("Chile");
    const RenderJob& view = window.MainJob();
    const double before = view.scaleX;
    const Point centre = LayerPixel(kSantiagoX - view.originX, kSantiagoY - view.originY, view);
    window.WheelZoom(centre.x, centre.y, 4);
    if (!(view.scaleX > 15 * before)) std::printf("viewer_bench: the zoom around Santiago did not happen\n");
    return created;
  }();
  return *w;
}

void DrawMapWithComunas(benchmark::State& state, Window& w) {
  w.window.SetFill(MapFill::kComunas);
  for (auto _ : state) {
    w.window.DrawMap();
    benchmark::DoNotOptimize(w.map.Image().constBits());
  }
}

void BM_DrawMap_Comunas(benchmark::State& state) { DrawMapWithComunas(state, Loaded()); }
void BM_DrawMap_Comunas_Zoomed(benchmark::State& state) { DrawMapWithComunas(state, Zoomed()); }

QColor Qc(Colour c) { return ToQColor(c < 0 ? 0 : c); }

// What DrawMap draws of the arcs, done the plain way.
void DrawMapPlain(benchmark::State& state, Window& w) {
  PvMap& map = w.window.Data().map;
  const RenderJob& job = w.window.MainJob();
  const DrawingSettings& settings = job.settings;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::vector<Vertex> buffer(PvArcLayer::kMaxVertices);
  std::vector<QPoint> points;
  auto pixels = [&](PvArcLayer& arcs, int k) {
    points.clear();
    if (!arcs.ReadVertices(k, buffer.data())) return false;
    for (int v = 0; v < arcs.Item(k).VertexCount; ++v) {
      const Point p = LayerPixel(buffer[static_cast<size_t>(v)].x, buffer[static_cast<size_t>(v)].y, job);
      points.emplace_back(p.x, p.y);
    }
    return true;
  };
  auto closed = [&](PvArcLayer& arcs, int k) {
    const Vertex& a = buffer[0];
    const Vertex& b = buffer[static_cast<size_t>(arcs.Item(k).VertexCount - 1)];
    return SquaredDistance(a.x, a.y, b.x, b.y) <= settings.squaredClosureTolerance;
  };
  // Fills: cover, colour (-2: palette), values (or none), as DrawMap fills
  // with the comunas shown; outlines in DrawMap's order, the salt flats first.
  struct FillStep {
    int cover;
    Colour colour;
    bool byValue;
    int a, b;
  };
  const FillStep fills[] = {{kCascoUr, kRegionCovers[kCascoUr].fill, false, 0, 0},
                            {kComunas, -2, false, 0, 0},
                            {kHidro, kRegionCovers[kHidro].fill, true, 7, 9},
                            {kSalares, kRegionCovers[kSalares].fill, true, -1, -1}};
  std::vector<std::pair<int, Colour>> outlines = {{kSalares, kRegionCovers[kSalares].outline}};
  for (int index = 0; index < static_cast<int>(kRegionCovers.size()); ++index)
    if (index != kSalares) outlines.emplace_back(index, kRegionCovers[index].outline);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(224, 224, 224));
    const Point lo = LayerPixel(job.extent.xMin, job.extent.yMin, job);
    const Point hi = LayerPixel(job.extent.xMax, job.extent.yMax, job);
    painter.fillRect(QRect(QPoint(lo.x, hi.y), QPoint(hi.x, lo.y)), Qt::white);
    for (const FillStep& f : fills) {
      PvCover* cover = map.Cover(f.cover);
      if (!cover) continue;
      PvArcLayer& arcs = cover->Arcs();
      for (int k = 0; k < arcs.Count(); ++k) {
        const ArcRecord& a = arcs.Item(k);
        if (f.byValue && static_cast<int>(a.Value) != f.a && static_cast<int>(a.Value) != f.b) continue;
        if (!pixels(arcs, k) || !closed(arcs, k)) continue;
        const QColor colour = Qc(f.colour == -2 ? arcs.Palette().ColourFor(a.Type, a.Subtype, a.Value) : f.colour);
        painter.setPen(QPen(colour, 0));
        painter.setBrush(colour);
        painter.drawPolygon(points.data(), static_cast<int>(points.size()));
      }
    }
    painter.setBrush(Qt::NoBrush);
    for (const auto& [index, colour] : outlines) {
      PvCover* cover = map.Cover(index);
      if (!cover) continue;
      PvArcLayer& arcs = cover->Arcs();
      for (int k = 0; k < arcs.Count(); ++k) {
        const ArcRecord& a = arcs.Item(k);
        if (!pixels(arcs, k)) continue;
        const int width = arcs.Palette().WidthFor(a.Type, a.Subtype, a.Value);
        QPen pen(Qc(colour), width > 1 ? width : 0);
        if (width > 1) {
          pen.setCapStyle(Qt::RoundCap);
          pen.setJoinStyle(Qt::RoundJoin);
        }
        painter.setPen(pen);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
      }
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_DrawMap_Plain(benchmark::State& state) { DrawMapPlain(state, Loaded()); }
void BM_DrawMap_Plain_Zoomed(benchmark::State& state) { DrawMapPlain(state, Zoomed()); }

void BM_LoadRegion(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    w.window.LoadRegion("Chile");
    benchmark::DoNotOptimize(w.map.Image().constBits());
  }
  if (!w.window.RegionLoaded()) state.SkipWithError("region Chile did not load");
}

void BM_StartUp(benchmark::State& state) {
  QtCanvas map(kWidth, kHeight), overview(200, 300), legend(150, 130);
  for (auto _ : state) {
    MapController window(map, overview, legend);
    benchmark::DoNotOptimize(&window.Data().raster);
  }
}

BENCHMARK(BM_DrawMap_Comunas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_Comunas_Zoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_Plain_Zoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::string dir = ATACOR_DEFAULT_SAMPLE_DIR;
  if (const char* env = std::getenv("ATACOR_SAMPLE_DIR")) dir = env;
  if (argc > 1) dir = argv[1];
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::path(dir) / "Chile", error)) {
    std::printf("viewer_bench: no sample region \"Chile\" under %s; build the sample_data target first. Skipped.\n",
                dir.c_str());
    return 0;
  }
  std::filesystem::current_path(dir);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
