// The map service on the sample data set, in its own process (what the
// transports add is measured by wms_load.py):
//   Tile/Z            tiles of the whole country's layer group at zoom Z over
//                     central Chile (drawing, reprojection and PNG together)
//   Tile/Zones/Z      the same in the zones' style, over the ETp raster
//   GetMap/Utm        1024 x 1024 of the whole country in its own CRS
//   GetMap/Degrees    1024 x 1024 of Santiago's surroundings in EPSG:4326
//   FeatureInfo       the JSON report of a point of Santiago
//   Capabilities      the service metadata
//
// Data folder: the first argument, else ATACOR_SAMPLE_DIR, else the build's
// data/sample; the program says so and runs nothing when "Chile" is missing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/sample_folder.h"
#include "platform/qt/offscreen_gui.h"
#include "platform/qt/qt_picture.h"
#include "platform/stderr_ui.h"
#include "viewer/wms/service.h"

namespace {

using namespace atacor;
using namespace atacor::wms;

struct Service {
  Service() : service(data, MakeQtPicture, {}) {}
  ServiceData data;
  MapService service;
};

Service& Loaded() {
  static Service* s = new Service;
  return *s;
}

std::string Ask(const std::string& target) {
  HttpRequest request;
  request.method = "GET";
  const std::size_t question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string::npos) request.query = target.substr(question + 1);
  return Loaded().service.Handle(request).body;
}

// The tiles of zoom z over central Chile (32.5 to 37 degrees south, 70 to 72 west).
std::vector<std::string> Tiles(int z, const std::string& layer, const std::string& style) {
  const double n = std::pow(2.0, z);
  auto column = [&](double lon) { return static_cast<int>((lon + 180) / 360 * n); };
  auto row = [&](double lat) {
    const double r = lat * M_PI / 180;
    return static_cast<int>((1 - std::log(std::tan(r) + 1 / std::cos(r)) / M_PI) / 2 * n);
  };
  std::vector<std::string> tiles;
  for (int x = column(-72); x <= column(-70); ++x)
    for (int y = row(-32.5); y <= row(-37); ++y)
      tiles.push_back("/tiles/" + layer + "/" + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) +
                      ".png" + (style.empty() ? "" : "?style=" + style));
  return tiles;
}

void Run(benchmark::State& state, const std::vector<std::string>& targets) {
  std::size_t k = 0, bytes = 0;
  for (auto _ : state) {
    const std::string body = Ask(targets[k++ % targets.size()]);
    bytes += body.size();
    benchmark::DoNotOptimize(body.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

void BM_Tile(benchmark::State& state) { Run(state, Tiles(static_cast<int>(state.range(0)), "Chile", "")); }
void BM_Tile_Zones(benchmark::State& state) {
  std::vector<std::string> tiles = Tiles(static_cast<int>(state.range(0)), "Chile", "zonas");
  for (const std::string& t : Tiles(static_cast<int>(state.range(0)), "etp", "")) tiles.push_back(t);
  Run(state, tiles);
}
void BM_GetMap_Utm(benchmark::State& state) {
  Run(state, {"/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=Chile&STYLES=zonas&CRS=EPSG:32719"
              "&BBOX=-35916,3764733,736009,8095069&WIDTH=1024&HEIGHT=1024&FORMAT=image/png"});
}
void BM_GetMap_Degrees(benchmark::State& state) {
  Run(state, {"/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=etp,Chile&STYLES=,&CRS=EPSG:4326"
              "&BBOX=-34.5,-72,-32.5,-69.5&WIDTH=1024&HEIGHT=1024&FORMAT=image/png"});
}
void BM_FeatureInfo(benchmark::State& state) {
  Run(state, {"/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetFeatureInfo&LAYERS=Chile&QUERY_LAYERS=Chile&CRS=EPSG:32719"
              "&BBOX=346316,6296340,347316,6297340&WIDTH=101&HEIGHT=101&I=50&J=50&INFO_FORMAT=application/json"});
}
void BM_Capabilities(benchmark::State& state) { Run(state, {"/wms?SERVICE=WMS&REQUEST=GetCapabilities"}); }

BENCHMARK(BM_Tile)->Arg(6)->Arg(9)->Arg(12)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tile_Zones)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetMap_Utm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetMap_Degrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeatureInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Capabilities)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  OffscreenGui gui("wms_bench");
  static StderrUi ui;
  SetCurrentUi(&ui);
  benchmark::Initialize(&argc, argv);
  if (!bench::EnterSampleFolder(argc, argv, "wms_bench")) return 0;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
