// ValueAt on a raster of the country's size (900 x 4300 cells of 16 bits,
// about 7.7 MB): PeTiffFile opens the file for every lookup, PeTiffSession
// keeps it open; a batch query asks 100,000 points.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// for medians.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "viewer/raster/tiff.h"

namespace {

constexpr int kColumns = 900;
constexpr int kRows = 4300;
constexpr int kPoints = 100000;

struct Scene {
  atacor::fixtures::TempDirectory dir;
  std::string path;
  std::vector<std::pair<double, double>> points;  // UTM metres inside the image

  Scene() {
    atacor::formats::TiffRaster r;
    r.width = kColumns;
    r.length = kRows;
    r.bitsPerSample = 16;
    r.rowsPerStrip = 8;
    r.samples.resize(static_cast<size_t>(kColumns) * kRows);
    for (size_t i = 0; i < r.samples.size(); ++i) r.samples[i] = static_cast<uint32_t>((i * 2654435761u) >> 20);
    path = dir.File("MODETP.tif");
    atacor::formats::WriteBytes(path, atacor::formats::BuildTiff(r));
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> east(0.0, (kColumns - 1) * 1000.0), south(0.0, (kRows - 1) * 1000.0);
    for (int i = 0; i < kPoints; ++i)
      points.push_back({atacor::kRasterXOrigin + east(rng), atacor::kRasterYOrigin - south(rng)});
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_ValueAtOpeningTheFileEachTime(benchmark::State& state) {
  Scene& scene = TheScene();
  atacor::PeTiffFile raster(scene.path);
  atacor::SetViewerGeoreference(raster);
  size_t i = 0;
  for (auto _ : state) {
    auto [x, y] = scene.points[i++ % scene.points.size()];
    benchmark::DoNotOptimize(raster.ValueAt(x, y, 1));
  }
}
BENCHMARK(BM_ValueAtOpeningTheFileEachTime);

void BM_ValueAtInAnOpenSession(benchmark::State& state) {
  Scene& scene = TheScene();
  atacor::PeTiffFile raster(scene.path);
  atacor::SetViewerGeoreference(raster);
  atacor::PeTiffSession session(raster);
  size_t i = 0;
  for (auto _ : state) {
    auto [x, y] = scene.points[i++ % scene.points.size()];
    benchmark::DoNotOptimize(session.ValueAt(x, y, 1));
  }
}
BENCHMARK(BM_ValueAtInAnOpenSession);

// A whole batch: open a session and ask every point once.
void BM_BatchOf100000PointsInASession(benchmark::State& state) {
  Scene& scene = TheScene();
  atacor::PeTiffFile raster(scene.path);
  atacor::SetViewerGeoreference(raster);
  for (auto _ : state) {
    atacor::PeTiffSession session(raster);
    float sum = 0;
    for (auto [x, y] : scene.points) sum += session.ValueAt(x, y, 1).value_or(0.0f);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BatchOf100000PointsInASession)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
