// atacor-cli batch on the sample data set (region "Chile", its MODETP.tif),
// with points drawn as the acceptance check draws them: uniform over x
// 200,000..450,000 and y 5,000,000..7,900,000 (land, sea and the Andes).
//
// In the process (what one point costs, part by part):
//   BM_Parse            the input text to numbers
//   BM_RegionLoad/0     start-up: zone and comuna coverages loaded and indexed
//   BM_RegionLoad/1     the same and the grids of settled answers
//   BM_RegionLoad/2     the same with the two coverages read side by side (as batch does)
//   BM_Raster/0         the raster value through the memory mapping
//   BM_Raster/1         the same through the block reader (no mapping)
//   BM_Lookups/0        zone and comuna polygon lookups, ring index only
//   BM_Lookups/1        the same with the grid of settled answers
//   BM_Rows/1           the whole stream on one thread: parse, evaluate, CSV rows
//   BM_Rows/0           the same with a lane per usable processor (at most four)
// Whole processes, each run beside the peer on the same points:
//   BM_Process/atacor-cli/100000   atacor-cli --data DIR batch Chile < points
//   BM_Process/gdallocationinfo/100000   gdallocationinfo -valonly -geoloc MODETP.tif < points
//     (the peer reads only the raster: the cell value of each point, in the
//     raster's own coordinates, UTM zone 19 S)
//   BM_Process/atacor-cli/5000000  five million points; counters give the peak
//     resident memory of the child (peak_MB)
// Targets: 100,000 points faster than the peer's run on the same points; five
// million points under 10 s and 80 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/stderr_ui.h"
#include "viewer/batch/batchstream.h"
#include "viewer/query/querydata.h"

namespace {

std::string DataDir() {
  if (const char* env = std::getenv("ATACOR_SAMPLE_DIR")) return env;
  return ATACOR_DEFAULT_SAMPLE_DIR;
}

std::vector<atacor::BatchPoint> CheckPoints(size_t count) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> east(200000, 450000), north(5000000, 7900000);
  std::vector<atacor::BatchPoint> points(count);
  for (auto& p : points) {
    p.x = std::round(east(rng) * 10) / 10;
    p.y = std::round(north(rng) * 10) / 10;
  }
  return points;
}

std::string PointText(const std::vector<atacor::BatchPoint>& points, char separator) {
  std::string text;
  char line[64];
  for (const auto& p : points) {
    int n = std::snprintf(line, sizeof line, "%.1f%c%.1f\n", p.x, separator, p.y);
    text.append(line, static_cast<size_t>(n));
  }
  return text;
}

struct Sample {
  bool ready = false;
  std::filesystem::path previous = std::filesystem::current_path();
  std::unique_ptr<atacor::QueryData> data;
  std::vector<atacor::BatchPoint> points = CheckPoints(100000);
  std::string text = PointText(points, ',');

  Sample() {
    std::error_code error;
    std::filesystem::current_path(DataDir(), error);
    if (error) return;
    data = std::make_unique<atacor::QueryData>();
    ready = data->LoadRegion("Chile", atacor::kPointQueryCoverNames);
  }
  ~Sample() {
    std::error_code error;
    std::filesystem::current_path(previous, error);
  }
};

Sample& TheSample() {
  static Sample sample;
  return sample;
}

bool Ready(benchmark::State& state) {
  if (TheSample().ready) return true;
  state.SkipWithError("no sample data (build the sample_data target or set ATACOR_SAMPLE_DIR)");
  return false;
}

void BM_Parse(benchmark::State& state) {
  const std::string& text = TheSample().text;
  for (auto _ : state) {
    double sum = 0, x = 0, y = 0;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (atacor::ParseBatchPair(std::string_view(text).substr(start, end - start), x, y)) sum += x + y;
      start = end + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Start-up of a batch with no points: the zone and comuna coverages read and
// their ring indexes built (LoadRegion), then with Arg 1 also the grids of
// settled answers a batch builds before its first row (BatchStream).
void BM_RegionLoad(benchmark::State& state) {
  if (!Ready(state)) return;
  const bool grids = state.range(0) >= 1;
  const auto loading = state.range(0) == 2 ? atacor::QueryData::CoverLoading::kSideBySide
                                           : atacor::QueryData::CoverLoading::kInTurn;
  state.SetLabel(state.range(0) == 2 ? "side by side, with grids"
                 : grids             ? "coverages, ring indexes and grids"
                                     : "coverages and ring indexes");
  for (auto _ : state) {
    atacor::QueryData data;
    if (!data.LoadRegion("Chile", atacor::kPointQueryCoverNames, loading)) {
      state.SkipWithError("the region did not load");
      return;
    }
    if (grids) {
      atacor::BatchStream stream(data.Context(), nullptr);
      benchmark::DoNotOptimize(stream.Rows());
    }
    benchmark::DoNotOptimize(data.map.IsOpen);
  }
}
BENCHMARK(BM_RegionLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Raster(benchmark::State& state) {
  if (!Ready(state)) return;
  Sample& sample = TheSample();
  atacor::PeTiffSession session(sample.data->raster);
  if (state.range(0) == 1) {
    // The block reader: the same session over a file it cannot map.
    state.SetLabel("block reader");
  }
  atacor::PeTiffSession* use = &session;
  std::unique_ptr<atacor::PeTiffSession> unmapped;
  if (state.range(0) == 1) {
    unmapped = std::make_unique<atacor::PeTiffSession>(sample.data->raster, atacor::PeTiffSession::kNoMapping);
    use = unmapped.get();
  }
  for (auto _ : state) {
    float sum = 0;
    for (const auto& p : sample.points) sum += use->ValueAt(p.x, p.y).value_or(0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Raster)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Lookups(benchmark::State& state) {
  if (!Ready(state)) return;
  Sample& sample = TheSample();
  atacor::PvMap& map = sample.data->map;
  atacor::PvArcLayer& zones = map.Cover(map.FindCover(atacor::kZoneCover))->Arcs();
  atacor::PvArcLayer& comunas = map.Cover(map.FindCover(atacor::kComunaCover))->Arcs();
  if (state.range(0) == 1) {
    zones.PrepareForManyLookups();
    comunas.PrepareForManyLookups();
  }
  const double ox = map.OriginX, oy = map.OriginY;
  for (auto _ : state) {
    long sum = 0;
    for (const auto& p : sample.points) sum += zones.PolygonAt(p.x - ox, p.y - oy) + comunas.PolygonAt(p.x - ox, p.y - oy);
    benchmark::DoNotOptimize(sum);
  }
  // Back to the plain index for the benchmarks after this one.
  zones.CloseFiles();
  sample.data = std::make_unique<atacor::QueryData>();
  sample.data->LoadRegion("Chile", atacor::kPointQueryCoverNames);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Lookups)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Rows(benchmark::State& state) {
  if (!Ready(state)) return;
  Sample& sample = TheSample();
  const int threads = static_cast<int>(state.range(0));
  state.SetLabel(threads == 1 ? "one thread" : "a lane per processor");
  std::string out;
  for (auto _ : state) {
    atacor::BatchStream stream(sample.data->Context(), nullptr, nullptr, threads);
    out.clear();
    stream.Begin(out);
    for (size_t at = 0; at < sample.text.size(); at += 65536) {
      stream.Feed(std::string_view(sample.text).substr(at, 65536), out);
      out.clear();
    }
    stream.Finish(out);
    benchmark::DoNotOptimize(stream.Rows());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Rows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs a program with stdin from a file and stdout to /dev/null; the child's
// peak resident memory in MB, or -1 when it did not run to an exit with the
// status expected (atacor-cli batch ends with 4 when points lacked values, as
// those at sea do).
// The child is started with fork, not posix_spawn: a child that shares this
// process's memory until it execs (vfork) inherits this process's peak, which
// would then be reported as the program's.
double RunProcess(const std::vector<std::string>& argv, const std::string& input, int expectedStatus) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(127);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string InputFile(size_t count, char separator) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("atacor-batch-bench-" + std::to_string(count) + separator + ".txt"))
                         .string();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    std::vector<atacor::BatchPoint> points = CheckPoints(std::min<size_t>(count, 100000));
    std::string block = PointText(points, separator);
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < count; written += points.size()) out << block;
  }
  return path;
}

void BM_Process(benchmark::State& state, const char* program) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::string data = DataDir();
  std::vector<std::string> argv;
  std::string input;
  int expectedStatus = 0;
  if (std::string(program) == "atacor-cli") {
    expectedStatus = 4;
    argv = {ATACOR_CLI, "--data", data, "batch", "Chile"};
    input = InputFile(count, ',');
  } else {
    argv = {"gdallocationinfo", "-valonly", "-geoloc", data + "/MODETP.tif"};
    input = InputFile(count, ' ');
  }
  double peak = 0;
  for (auto _ : state) {
    double mb = RunProcess(argv, input, expectedStatus);
    if (mb < 0) {
      state.SkipWithError("the program did not run");
      return;
    }
    peak = std::max(peak, mb);
  }
  state.counters["peak_MB"] = peak;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));  // points a second, whole process
}
BENCHMARK_CAPTURE(BM_Process, atacor-cli, "atacor-cli")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Process, gdallocationinfo, "gdallocationinfo")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Process, atacor-cli, "atacor-cli")
    ->Arg(5000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
