// The main window on the sample data set, region "Chile", map image 1600x1000:
//   DrawMap/Comunas   full redraw with the comuna fill (MapController::DrawMap)
//   DrawMap/Plain     the same arcs the plain way (bench/plain_painter.h): every
//                     vertex converted to a pixel and handed to QPainter
//                     drawPolygon/drawPolyline, a pen per arc, no dedupe
//                     (labels and points left out, so the plain side does
//                     less work than DrawMap)
//   DrawMap/.../Zoomed the same two, zoomed in 16 times around Santiago: fewer,
//                     longer strokes, most of them running off the image, and
//                     large fills
//   LoadRegion        MapController::LoadRegion("Chile"), legend, overview and first redraw included
//   StartUp           constructing MapController: render jobs, map, raster header, tables
// The zoom series, 3840x2160 without fill, as atacor-cli render --repeat draws
// (the map picture and its scale bar): Zoom/<map>/<zoom> for "Chile",
// "REGIONES/12VA" (the densest region) and a synthetic region of 13,400
// features (bench/synthetic_region.h), the whole map (1) and windows of a
// quarter, a sixteenth and a sixty-fourth of the map's width around a town.
// Each iteration draws Atacor's picture, the peer (the plain QPainter loop
// with per-arc box culling) and, when zoomed, Atacor's whole map, in turn;
// the time is Atacor's, and the counters give the medians:
//   atacor_ms, painter_ms    the two drawings
//   vs_painter               atacor / painter        (goal: at most 0.5)
//   vs_full                  atacor / its whole map  (goal at 16: at most 0.25)
// Goal for the whole maps of "Chile" and the synthetic region: under 16 ms.
//
// Data folder: the first argument, else ATACOR_SAMPLE_DIR, else the build's
// data/sample; the program says so and runs nothing when "Chile" is missing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/sample_folder.h"
#include "bench/plain_painter.h"
#include "common/stopwatch.h"
#include "bench/synthetic_region.h"
#include "platform/qt/qt_canvas.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/drawing/scalebar.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapdata/cover.h"
#include "viewer/mapdata/maptools.h"
#include "viewer/mapview/mapcontroller.h"
#include "viewer/mapview/mappictures.h"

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

// What DrawMap draws of the arcs, done the plain way.
void DrawMapPlain(benchmark::State& state, Window& w) {
  RenderJob job = w.window.MainJob();
  job.fill = MapFill::kComunas;
  bench::PlainPainter peer(w.window.Data().map);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    peer.Draw(job, image, false);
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

// The zoom series.
constexpr int kZoomWidth = 3840, kZoomHeight = 2160;

struct ZoomMap {
  PvMap map;
  bool loaded = false;
  double townX = 0, townY = 0;  // UTM
  std::unique_ptr<bench::PlainPainter> peer;
};

ZoomMap& ZoomMapOf(const std::string& directory, double townX, double townY) {
  static std::map<std::string, std::unique_ptr<ZoomMap>> maps;
  std::unique_ptr<ZoomMap>& m = maps[directory];
  if (!m) {
    m = std::make_unique<ZoomMap>();
    m->loaded = LoadRegion(m->map, directory, kRegionCoverNames, CoverLoading::kInTurn);
    UseRegionPalettes(m->map);
    m->townX = townX;
    m->townY = townY;
    m->peer = std::make_unique<bench::PlainPainter>(m->map);
  }
  return *m;
}

// The job atacor-cli render makes: the whole map, then a window 1/zoom of its
// width around the town, of the picture's shape.
RenderJob ZoomJob(const ZoomMap& m, int zoom) {
  RenderJob job = RenderJobFor(m.map, kZoomWidth, kZoomHeight);
  PvVistas views;
  views.ShowFullExtent(job);
  if (zoom > 1) {
    const double w = job.extent.Width() / zoom, h = w * kZoomHeight / kZoomWidth;
    const double x = m.townX - job.originX, y = m.townY - job.originY;
    views.ZoomToRect(job, {x - w / 2, y - h / 2, x + w / 2, y + h / 2});
  }
  return job;
}

void BM_Zoom(benchmark::State& state, const std::string& directory, double townX, double townY, int zoom) {
  ZoomMap& m = ZoomMapOf(directory, townX, townY);
  if (!m.loaded) {
    state.SkipWithError("the region did not load");
    return;
  }
  const RenderJob job = ZoomJob(m, zoom), whole = ZoomJob(m, 1);
  QtCanvas canvas(kZoomWidth, kZoomHeight);
  QImage image(kZoomWidth, kZoomHeight, QImage::Format_RGB32);
  auto picture = [&](const RenderJob& j) {
    DrawMapPicture(m.map, j, canvas);
    DrawScaleBar(j, canvas);
  };
  picture(job);  // the first drawing finds the seams
  std::vector<double> ours, peer, full;
  for (auto _ : state) {
    ours.push_back(MillisecondsOf([&] { picture(job); }));
    peer.push_back(MillisecondsOf([&] { m.peer->Draw(job, image, true); }));
    if (zoom > 1) full.push_back(MillisecondsOf([&] { picture(whole); }));
    state.SetIterationTime(ours.back() / 1000);
  }
  benchmark::DoNotOptimize(canvas.Image().constBits());
  benchmark::DoNotOptimize(image.constBits());
  const double a = MedianOf(ours), p = MedianOf(peer);
  state.counters["atacor_ms"] = a;
  state.counters["painter_ms"] = p;
  state.counters["vs_painter"] = p > 0 ? a / p : 0;
  if (zoom > 1) state.counters["vs_full"] = a / MedianOf(full);
}

void RegisterZoomSeries(const std::string& synthetic) {
  struct Map {
    std::string name, directory;
    double townX, townY;
  };
  const Map maps[] = {{"Chile", "Chile", 346816, 6296840},
                      {"12VA", "REGIONES\\12VA", 372218, 4108781},
                      {"synthetic", synthetic, bench::kSyntheticTownX, bench::kSyntheticTownY}};
  for (const Map& m : maps)
    for (const int zoom : {1, 4, 16, 64})
      benchmark::RegisterBenchmark(("Zoom/" + m.name + "/" + std::to_string(zoom)).c_str(),
                                   [m, zoom](benchmark::State& state) { BM_Zoom(state, m.directory, m.townX, m.townY, zoom); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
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
  if (!bench::EnterSampleFolder(argc, argv, "viewer_bench")) return 0;
  const fixtures::TempDirectory synthetic;
  if (!bench::WriteSyntheticRegion(synthetic.path())) std::printf("viewer_bench: the synthetic region was not written\n");
  RegisterZoomSeries(synthetic.path());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
