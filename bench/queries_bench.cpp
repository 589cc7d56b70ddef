// Batch point queries on a region of realistic size: 300 comuna rings of
// about 400 vertices, 11 zone strips of about 4000 vertices, a 16-bit raster
// of 400 x 300 km. BatchRows is what atacor-cli batch does per point (parse,
// zone, comuna, raster value, CSV row) with the raster mapped; ReportPerPoint
// runs the full report with a raster lookup that opens the file each time.
// The target: 100,000 points in under half a second (items_per_second > 200k).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "viewer/batch/batchstream.h"
#include "viewer/query/querydata.h"
#include "viewer/report/reporttext.h"

namespace {

using atacor::formats::ArcFileRecord;
using atacor::formats::XY;

constexpr float kOriginX = 0, kOriginY = 7800000;
constexpr float kWidth = 400000, kHeight = 274000;  // inside the raster's georeference
constexpr int kPoints = 100000;

// A closed rectangle whose edges are cut into steps pieces each.
std::vector<XY> DenseRing(float xMin, float yMin, float xMax, float yMax, int steps) {
  std::vector<XY> ring;
  auto edge = [&](XY a, XY b) {
    for (int i = 0; i < steps; ++i)
      ring.push_back({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
  };
  edge({xMin, yMin}, {xMax, yMin});
  edge({xMax, yMin}, {xMax, yMax});
  edge({xMax, yMax}, {xMin, yMax});
  edge({xMin, yMax}, {xMin, yMin});
  ring.push_back(ring.front());
  return ring;
}

struct Scene {
  atacor::fixtures::TempDirectory dir;
  std::filesystem::path previous = std::filesystem::current_path();
  std::vector<atacor::BatchPoint> points;

  Scene() {
    std::string region = dir.MakeDirectory("REGIONES/BENCH");
    atacor::formats::WriteMapDescription(region, {kOriginX, kOriginY, kOriginX + kWidth, kOriginY + kHeight});
    std::vector<ArcFileRecord> zones, comunas;
    for (int z = 0; z < 11; ++z) {
      ArcFileRecord arc;
      arc.vertices = DenseRing(z * kWidth / 11, 0, (z + 1) * kWidth / 11, kHeight, 1000);
      arc.value = static_cast<float>(z + 1);
      arc.id = z;
      zones.push_back(arc);
    }
    for (int row = 0; row < 15; ++row) {
      for (int column = 0; column < 20; ++column) {
        ArcFileRecord arc;
        arc.vertices = DenseRing(column * kWidth / 20, row * kHeight / 15, (column + 1) * kWidth / 20,
                                 (row + 1) * kHeight / 15, 100);
        arc.value = static_cast<float>(1000 + row * 20 + column);
        arc.id = row * 20 + column;
        comunas.push_back(arc);
      }
    }
    atacor::formats::WriteArcLayer(region, "Isoevapo", zones);
    atacor::formats::WriteArcLayer(region, "Comunas", comunas);

    std::string table;
    for (int i = 0; i < 300; ++i) table += std::to_string(1000 + i) + " COMUNA NUMERO " + std::to_string(i) + "\n";
    std::ofstream(dir.File("Comunas.txt")) << table;
    std::string shares;
    for (int i = 0; i < 132; ++i) shares += std::to_string(4 + i % 12) + " ";
    std::ofstream(dir.File("evapo.txt")) << shares;

    atacor::formats::TiffRaster raster;
    raster.width = 460;
    raster.length = 300;
    raster.bitsPerSample = 16;
    raster.rowsPerStrip = 8;
    for (int i = 0; i < raster.width * raster.length; ++i) raster.samples.push_back(800 + i % 900);
    atacor::formats::WriteBytes(dir.File("MODETP.tif"), atacor::formats::BuildTiff(raster));

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> east(kOriginX, kOriginX + kWidth), north(kOriginY, kOriginY + kHeight);
    for (int i = 0; i < kPoints; ++i) points.push_back({east(rng), north(rng)});
    std::filesystem::current_path(dir.path());
  }
  ~Scene() { std::filesystem::current_path(previous); }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BatchRows(benchmark::State& state) {
  Scene& scene = TheScene();
  atacor::RecordingUi ui;
  atacor::QueryData data;
  if (!data.LoadRegion("REGIONES\\BENCH")) {
    state.SkipWithError("region did not load");
    return;
  }
  std::string input;
  for (const atacor::BatchPoint& p : scene.points) input += std::to_string(p.x) + "," + std::to_string(p.y) + "\n";
  std::string out;
  for (auto _ : state) {
    atacor::BatchStream stream(data.Context(), nullptr);
    out.clear();
    stream.Begin(out);
    // Blocks of the size atacor-cli reads; rows are dropped as they would be written.
    for (size_t at = 0; at < input.size(); at += 65536) {
      stream.Feed(std::string_view(input).substr(at, 65536), out);
      out.clear();
    }
    stream.Finish(out);
    benchmark::DoNotOptimize(stream.Rows());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BatchRows)->Unit(benchmark::kMillisecond);

void ReportPerPoint(benchmark::State& state) {
  Scene& scene = TheScene();
  atacor::RecordingUi ui;
  atacor::QueryData data;
  if (!data.LoadRegion("REGIONES\\BENCH")) {
    state.SkipWithError("region did not load");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    atacor::TextReport report;
    const atacor::BatchPoint& p = scene.points[i++ % scene.points.size()];
    benchmark::DoNotOptimize(atacor::ReportAtPoint(data.Context(), p.x, p.y, report, ui));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReportPerPoint);

}  // namespace

BENCHMARK_MAIN();
