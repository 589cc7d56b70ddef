// Ring lookup and coverage drawing on a synthetic coverage of 350 rings with
// 300 to 3000 vertices each (about a million vertices), laid out as a tall
// strip of zones like the country's. Each benchmark has a plain twin:
//   PolygonAt         banded ring index        / PolygonAtPlain (every ring, in memory)
//                                              / PerRingFileReads (every ring read from the CAD file)
//   DrawAndFill       layer Draw + FillByPalette through QtCanvas
//                                              / PlainQPainter (every vertex, one polyline per arc)
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "platform/files.h"
#include "platform/qt/qt_canvas.h"
#include "tests/fixtures/layer_writer.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/maptools.h"

namespace {

using namespace atacor;
namespace fx = atacor::fixtures;

constexpr int kColumns = 7, kRows = 50;  // 350 rings
constexpr float kCell = 20000;           // metres

struct Coverage {
  Coverage() : canvas(1600, 1000) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> count(300, 3000);
    std::uniform_real_distribution<float> wobble(0.85f, 1.0f);
    std::vector<fx::ArcSpec> arcs;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        fx::ArcSpec a;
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
    ctx.canvas = &canvas;
    ctx.pixelWidth = 1600;
    ctx.pixelHeight = 1000;
    // Whole strip in view: 1000 px for 1000 km north-south.
    ctx.scaleX = ctx.scaleY = 1000.0 / (kRows * kCell);
    ctx.windowXMax = 1600 / ctx.scaleX;
    ctx.windowYMax = 1000 / ctx.scaleY;
    for (auto& b : ctx.cellMask) b = 0xFF;
    layer = std::make_unique<PvArcLayer>(ctx, settings, dir.path(), "Zonas", 10000);
    std::uniform_real_distribution<float> ux(0, kColumns * kCell), uy(0, kRows * kCell);
    for (int i = 0; i < 4096; ++i) probes.push_back({ux(rng), uy(rng)});
  }
  fx::TempDirectory dir;
  QtCanvas canvas;
  DisplayContext ctx;
  DrawingSettings settings;
  std::unique_ptr<PvArcLayer> layer;
  std::vector<Vertex> probes;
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
    const Vertex& p = c.probes[i++ & 4095];
    benchmark::DoNotOptimize(c.layer->PolygonAt(p.x, p.y));
  }
  state.counters["rings"] = c.layer->Count();
  state.counters["vertices"] = static_cast<double>(c.vertexCount);
}

void BM_PolygonAt_PlainInMemory(benchmark::State& state) {
  Coverage& c = Shared();
  size_t i = 0;
  for (auto _ : state) {
    const Vertex& p = c.probes[i++ & 4095];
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
    const Vertex& p = c.probes[i++ & 4095];
    int found = -1;
    for (int k = 0; k < c.layer->Count() && found < 0; ++k) {
      const ArcRecord& a = c.layer->Arc(k);
      std::fseek(file.get(), a.VertexOffset, SEEK_SET);
      if (std::fread(buffer.data(), 8, static_cast<size_t>(a.VertexCount), file.get()) !=
          static_cast<size_t>(a.VertexCount))
        continue;
      if (PointInPolygon(p.x, p.y, buffer.data(), a.VertexCount)) found = k;
    }
    benchmark::DoNotOptimize(found);
  }
}

void BM_DrawAndFill_Layer(benchmark::State& state) {
  Coverage& c = Shared();
  for (auto _ : state) {
    c.layer->FillByPalette();
    c.layer->Draw(static_cast<Colour>(state.range(0) == 1 ? 0x000000 : 0x0000FF));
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
      const ArcRecord& a = c.layer->Arc(k);
      if (!c.layer->ReadVertices(k, buffer.data())) continue;
      points.clear();
      for (int v = 0; v < a.VertexCount; ++v) {
        Point px = LayerPixel(buffer[static_cast<size_t>(v)].x, buffer[static_cast<size_t>(v)].y, c.ctx);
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

BENCHMARK(BM_PolygonAt_Indexed);
BENCHMARK(BM_PolygonAt_PlainInMemory);
BENCHMARK(BM_PolygonAt_PerRingFileReads);
BENCHMARK(BM_DrawAndFill_Layer)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAndFill_PlainQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
