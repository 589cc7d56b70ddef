// Ring lookup and coverage drawing on a synthetic coverage of 350 rings with
// 300 to 3000 vertices each (about half a million vertices), laid out as a
// tall strip of zones like the country's. Each benchmark has a plain twin:
//   PolygonAt         ring index (random points, and a mouse-like path of
//                     nearby consecutive points); points beyond 1e30 (FarPoint)
//                                              / PolygonAtPlain (every ring, in memory)
//                                              / PerRingFileReads (every ring read from the CAD file)
//   DrawAndFill       layer Draw + FillByPalette through QtCanvas
//                                              / PlainQPainter (every vertex, one polyline per arc)
// When the sample data set is present (ATACOR_SAMPLE_DIR, else the build's
// data/sample), the status bar's pair of lookups on region "Chile" as well:
//   ChileZoneAndComuna  "Isoevapo" then "Comunas", random points on land and
//                       a mouse-like path                / the same with PolygonAtPlain
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/files.h"
#include "platform/qt/qt_canvas.h"
#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/map.h"
#include "viewer/mapdata/maptools.h"

namespace {

using namespace atacor;
namespace fx = atacor::formats;

constexpr int kColumns = 7, kRows = 50;  // 350 rings
constexpr float kCell = 20000;           // metres
constexpr size_t kProbes = 4096;         // a power of two: probes are taken modulo it

// Points a pointer would report while moving over a map: steps of minStep to
// maxStep metres in a heading that drifts, turned back when keep(x, y) says
// the point is off the area of interest (or it leaves the rectangle).
template <typename Keep>
std::vector<Vertex> MousePath(std::mt19937& rng, Vertex start, float xMax, float yMax, float minStep, float maxStep,
                              Keep&& keep) {
  std::uniform_real_distribution<float> step(minStep, maxStep), turn(-0.3f, 0.3f), any(0, 6.2831853f);
  std::vector<Vertex> path{start};
  float heading = any(rng);
  while (path.size() < kProbes) {
    const Vertex& p = path.back();
    heading += turn(rng);
    const float s = step(rng);
    const Vertex next{p.x + s * std::cos(heading), p.y + s * std::sin(heading)};
    if (next.x < 0 || next.y < 0 || next.x > xMax || next.y > yMax || !keep(next.x, next.y)) {
      heading += 3.1415927f + turn(rng);
      continue;
    }
    path.push_back(next);
  }
  return path;
}

struct Coverage {
  Coverage() : canvas(1600, 1000) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> count(300, 3000);
    std::uniform_real_distribution<float> wobble(0.85f, 1.0f);
    std::vector<fx::ArcFileRecord> arcs;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        fx::ArcFileRecord a;
        const int n = count(rng);
        const float cx = (c + 0.5f) * kCell, cy = (r + 0.5f) * kCell;
        for (int i = 0; i < n; ++i) {
          const float angle = 6.2831853f * i / n, radius = 0.5f * kCell * wobble(rng);
          a.vertices.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
        }
        a.vertices.push_back(a.vertices.front());
        a.value = static_cast<float>(arcs.size() % 11);
        a.id = static_cast<int32_t>(arcs.size());
        arcs.push_back(std::move(a));
        vertexCount += n + 1;
      }
    fx::WriteArcLayer(dir.path(), "Zonas", arcs);
    job.pixelWidth = 1600;
    job.pixelHeight = 1000;
    // Whole strip in view: 1000 px for 1000 km north-south.
    job.scaleX = job.scaleY = 1000.0 / (kRows * kCell);
    job.window.xMax = 1600 / job.scaleX;
    job.window.yMax = 1000 / job.scaleY;
    for (auto& b : job.cellMask) b = 0xFF;
    layer = std::make_unique<PvArcLayer>(dir.path(), "Zonas", 10000);
    std::uniform_real_distribution<float> ux(0, kColumns * kCell), uy(0, kRows * kCell);
    for (size_t i = 0; i < kProbes; ++i) probes.push_back({ux(rng), uy(rng)});
    // About one pixel per mouse event at the scale of the whole strip (1 km/px).
    path = MousePath(rng, {kColumns * kCell / 2, kRows * kCell / 2}, kColumns * kCell, kRows * kCell, 300, 3000,
                     [](float, float) { return true; });
  }
  fixtures::TempDirectory dir;
  QtCanvas canvas;
  RenderJob job;
  std::unique_ptr<PvArcLayer> layer;
  std::vector<Vertex> probes;
  std::vector<Vertex> path;
  long long vertexCount = 0;
};

Coverage& Shared() {
  static Coverage coverage;
  return coverage;
}

void BM_PolygonAt_Indexed(benchmark::State& state) {
  Coverage& c = Shared();
  size_t i = 0;
  for (auto _ : state) {
    const Vertex& p = c.probes[i++ & (kProbes - 1)];
    benchmark::DoNotOptimize(c.layer->PolygonAt(p.x, p.y));
  }
  state.counters["rings"] = c.layer->Count();
  state.counters["vertices"] = static_cast<double>(c.vertexCount);
}

void BM_PolygonAt_IndexedMousePath(benchmark::State& state) {
  Coverage& c = Shared();
  size_t i = 0;
  for (auto _ : state) {
    const Vertex& p = c.path[i++ & (kProbes - 1)];
    benchmark::DoNotOptimize(c.layer->PolygonAt(p.x, p.y));
  }
}

// Points beyond 1e30, where the ring index does not apply (coordinates of
// 1e40 in a batch's input): the layer's box answers them; PlainInMemory is
// what each of them cost before.
void BM_PolygonAt_FarPoint(benchmark::State& state) {
  Coverage& c = Shared();
  size_t i = 0;
  for (auto _ : state) {
    const Vertex& p = c.probes[i++ & (kProbes - 1)];
    benchmark::DoNotOptimize(c.layer->PolygonAt(p.x * 1e35, p.y));
  }
}

void BM_PolygonAt_PlainInMemory(benchmark::State& state) {
  Coverage& c = Shared();
  size_t i = 0;
  for (auto _ : state) {
    const Vertex& p = c.probes[i++ & (kProbes - 1)];
    benchmark::DoNotOptimize(c.layer->PolygonAtPlain(p.x, p.y));
  }
}

// The rule as first described: every ring's vertices read from the open
// vertex file for every lookup.
void BM_PolygonAt_PerRingFileReads(benchmark::State& state) {
  Coverage& c = Shared();
  FilePtr file(OpenFile(c.layer->VertexPath(), "rb"));
  std::vector<Vertex> buffer(PvArcLayer::kMaxVertices);
  size_t i = 0;
  for (auto _ : state) {
    const Vertex& p = c.probes[i++ & (kProbes - 1)];
    int found = -1;
    for (int k = 0; k < c.layer->Count() && found < 0; ++k) {
      const ArcRecord& a = c.layer->Item(k);
      std::fseek(file.get(), a.VertexOffset, SEEK_SET);
      if (std::fread(buffer.data(), 8, static_cast<size_t>(a.VertexCount), file.get()) !=
          static_cast<size_t>(a.VertexCount))
        continue;
      if (PointInRing(p.x, p.y, buffer.data(), a.VertexCount)) found = k;
    }
    benchmark::DoNotOptimize(found);
  }
}

void BM_DrawAndFill_Layer(benchmark::State& state) {
  Coverage& c = Shared();
  for (auto _ : state) {
    c.layer->FillByPalette(c.job, c.canvas);
    c.layer->Draw(c.job, c.canvas, static_cast<Colour>(state.range(0) == 1 ? 0x000000 : 0x0000FF));
    benchmark::DoNotOptimize(c.canvas.Image().constBits());
  }
}

void BM_DrawAndFill_PlainQPainter(benchmark::State& state) {
  Coverage& c = Shared();
  QImage image(1600, 1000, QImage::Format_RGB32);
  std::vector<Vertex> buffer(PvArcLayer::kMaxVertices);
  std::vector<QPoint> points;
  for (auto _ : state) {
    QPainter painter(&image);
    for (int k = 0; k < c.layer->Count(); ++k) {
      const ArcRecord& a = c.layer->Item(k);
      if (!c.layer->ReadVertices(k, buffer.data())) continue;
      points.clear();
      for (int v = 0; v < a.VertexCount; ++v) {
        Point px = LayerPixel(buffer[static_cast<size_t>(v)].x, buffer[static_cast<size_t>(v)].y, c.job);
        points.emplace_back(px.x, px.y);
      }
      const QColor colour(192, 192, 192);
      painter.setPen(QPen(colour, 1));
      painter.setBrush(colour);
      painter.drawPolygon(points.data(), static_cast<int>(points.size()));
      painter.setPen(QPen(Qt::red, 1));
      painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

// Region "Chile" of the sample data: the zone and the comuna under a point, as
// the status bar asks for them on every pointer move.
struct ChileRegion {
  explicit ChileRegion(const std::string& dataDir) {
    const std::string region = JoinPath(dataDir, "Chile");
    if (!map.Open(region)) return;
    zones = std::make_unique<PvArcLayer>(region, "Isoevapo", 10000);
    comunas = std::make_unique<PvArcLayer>(region, "Comunas", 10000);
    if (zones->Count() == 0 || comunas->Count() == 0) return;
    auto onLand = [this](float x, float y) { return zones->PolygonAtPlain(x, y) >= 0 || comunas->PolygonAtPlain(x, y) >= 0; };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(0, map.Width), uy(0, map.Height);
    while (probes.size() < kProbes) {
      const Vertex p{ux(rng), uy(rng)};
      if (onLand(p.x, p.y)) probes.push_back(p);
    }
    // About a pixel per event with the whole country in a 1000-pixel-high view.
    path = MousePath(rng, probes.front(), map.Width, map.Height, 1000, 5000, onLand);
    ready = true;
  }
  PvMap map;
  std::unique_ptr<PvArcLayer> zones, comunas;
  std::vector<Vertex> probes, path;
  bool ready = false;
};

std::unique_ptr<ChileRegion> chile;

// range(0): 0 random points on land, 1 mouse path; range(1): 0 indexed, 1 plain.
void BM_PolygonAt_ChileZoneAndComuna(benchmark::State& state) {
  const std::vector<Vertex>& points = state.range(0) == 0 ? chile->probes : chile->path;
  const bool plain = state.range(1) == 1;
  PvArcLayer& zones = *chile->zones;
  PvArcLayer& comunas = *chile->comunas;
  size_t i = 0;
  for (auto _ : state) {
    const Vertex& p = points[i++ & (kProbes - 1)];
    if (plain) {
      benchmark::DoNotOptimize(zones.PolygonAtPlain(p.x, p.y));
      benchmark::DoNotOptimize(comunas.PolygonAtPlain(p.x, p.y));
    } else {
      benchmark::DoNotOptimize(zones.PolygonAt(p.x, p.y));
      benchmark::DoNotOptimize(comunas.PolygonAt(p.x, p.y));
    }
  }
  state.counters["zone_rings"] = zones.Count();
  state.counters["comuna_rings"] = comunas.Count();
}

BENCHMARK(BM_PolygonAt_Indexed);
BENCHMARK(BM_PolygonAt_IndexedMousePath);
BENCHMARK(BM_PolygonAt_FarPoint);
BENCHMARK(BM_PolygonAt_PlainInMemory);
BENCHMARK(BM_PolygonAt_PerRingFileReads);
BENCHMARK(BM_DrawAndFill_Layer)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAndFill_PlainQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::string dataDir = ATACOR_DEFAULT_SAMPLE_DIR;
  if (const char* env = std::getenv("ATACOR_SAMPLE_DIR")) dataDir = env;
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::path(dataDir) / "Chile", error)) {
    chile = std::make_unique<ChileRegion>(dataDir);
    if (chile->ready) {
      benchmark::RegisterBenchmark("BM_PolygonAt_ChileZoneAndComuna", BM_PolygonAt_ChileZoneAndComuna)
          ->ArgsProduct({{0, 1}, {0, 1}})
          ->ArgNames({"path", "plain"});
    }
  }
  if (!chile || !chile->ready)
    std::printf("mapdata_bench: no sample region \"Chile\" under %s (build the sample_data target); its lookups are skipped.\n",
                dataDir.c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  chile.reset();
  return 0;
}
