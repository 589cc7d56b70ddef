// atacor-fields as a whole process on a GeoPackage of 10,000 parcels in
// WGS 84 degrees over the central valley (region 5_METRO of the sample
// data): rectangles of 1 to 40 ha, some across cell borders, with 5 to 40
// vertices each; CSV out (BM_Fields/csv) and a GeoPackage out (BM_Fields/gpkg).
// ATACOR_SAMPLE_DIR overrides where the sample data lies.
// The covered cells of one big field, a circle of a million vertices 5 and
// 50 km across (BM_CoveredCells/KM), and the same from the whole shape
// clipped against each cell of its box (BM_CoveredCellsWholeShape/KM), as
// the cells were found before.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "tools/fields/field_values.h"

namespace {

std::string DataDir() {
  if (const char* env = std::getenv("ATACOR_SAMPLE_DIR")) return env;
  return ATACOR_DEFAULT_SAMPLE_DIR;
}

// Returns the path of the GeoPackage, or an empty string when the driver or the file can't be had.
// A file already in the temporary directory is reused by name alone, and the name holds only the
// count, so after a change to the seed, ranges or shapes below the old file must be deleted by
// hand.
std::string Parcels(int count) {
  std::string path = (std::filesystem::temp_directory_path() / ("atacor-fields-bench-" + std::to_string(count) + ".gpkg")).string();
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path;
  GDALAllRegister();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  if (!driver) return "";
  GDALDataset* out = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  if (!out) return "";
  OGRSpatialReference wgs84;
  wgs84.importFromEPSG(4326);
  // GDAL 3 otherwise takes EPSG:4326 as latitude first, while the rings below are added as
  // longitude, latitude.
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRLayer* layer = out->CreateLayer("parcelas", &wgs84, wkbPolygon, nullptr);
  OGRFieldDefn name("rol", OFTString);
  layer->CreateField(&name);
  std::mt19937 rng(17);
  // Sides are in degrees: near 33.5 S, 0.001 by 0.001 is about 93 by 111 m, or 1 ha.
  std::uniform_real_distribution<double> lon(-71.2, -70.5), lat(-34.2, -33.0), side(0.001, 0.006);
  std::uniform_int_distribution<int> steps(1, 10);
  // One transaction for all inserts; SQLite would otherwise commit each feature separately, which
  // is far slower.
  out->StartTransaction();
  for (int i = 0; i < count; ++i) {
    OGRFeature feature(layer->GetLayerDefn());
    feature.SetField("rol", ("rol-" + std::to_string(i)).c_str());
    const double x = lon(rng), y = lat(rng), w = side(rng), h = side(rng);
    const int n = steps(rng);
    OGRLinearRing ring;
    // Each side adds its starting corner and stops short of the next, so no corner is doubled: n =
    // 1 gives 4 vertices, n = 10 gives 40, before closeRings repeats the first.
    for (int k = 0; k < n; ++k) ring.addPoint(x + w * k / n, y);
    for (int k = 0; k < n; ++k) ring.addPoint(x + w, y + h * k / n);
    for (int k = 0; k < n; ++k) ring.addPoint(x + w - w * k / n, y + h);
    for (int k = 0; k < n; ++k) ring.addPoint(x, y + h - h * k / n);
    ring.closeRings();
    OGRPolygon polygon;
    polygon.addRing(&ring);
    feature.SetGeometry(&polygon);
    if (layer->CreateFeature(&feature) != OGRERR_NONE) std::fprintf(stderr, "fields_bench: a parcel was not written\n");
  }
  out->CommitTransaction();
  // Closing flushes the file, which another process opens next.
  GDALClose(out);
  return path;
}

void BM_Fields(benchmark::State& state, const char* format) {
  const std::string input = Parcels(10000);
  if (input.empty() || !std::filesystem::is_directory(DataDir() + "/REGIONES")) {
    state.SkipWithError("no sample data or no GeoPackage driver");
    return;
  }
  const std::string output = (std::filesystem::temp_directory_path() / (std::string("atacor-fields-out.") + format)).string();
  const std::string command = std::string("'") + ATACOR_FIELDS + "' --data '" + DataDir() + "' REGIONES/5_METRO '" +
                              input + "' --id rol -o '" + output + "' 2>/dev/null";
  for (auto _ : state) {
    // The status is in wait form, hence the macros; the time includes starting the shell.
    int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("atacor-fields failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
// Wall time, because the work runs in a child whose CPU time isn't counted as this process's.
BENCHMARK_CAPTURE(BM_Fields, csv, "csv")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Fields, gpkg, "gpkg")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A circle of a million vertices and the given radius in km on the
// viewer's 1000 m grid.
atacor::fields::Shape BigField(double radiusKm) {
  atacor::fields::Ring ring;
  const int n = 1000000;
  for (int k = 0; k < n; ++k) {
    const double angle = 6.283185307179586 * k / n;
    ring.push_back({300000 + radiusKm * 1000 * std::cos(angle), 6300000 + radiusKm * 1000 * std::sin(angle)});
  }
  ring.push_back(ring.front());
  return {{{ring}}};
}

atacor::PeTiffFile Grid() {
  atacor::PeTiffFile raster("MODETP.tif");
  atacor::SetViewerGeoreference(raster);
  return raster;
}

void BM_CoveredCells(benchmark::State& state) {
  const atacor::fields::Shape field = BigField(static_cast<double>(state.range(0)));
  const atacor::PeTiffFile raster = Grid();
  size_t cells = 0;
  for (auto _ : state) cells = atacor::fields::CoveredCells(field, raster).size();
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_CoveredCells)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CoveredCellsWholeShape(benchmark::State& state) {
  const atacor::fields::Shape field = BigField(static_cast<double>(state.range(0)));
  const atacor::PeTiffFile raster = Grid();
  const double r = static_cast<double>(state.range(0)) * 1000;
  // The cells of the circle's box, as CoveredCells numbers them.
  const double c0 = std::floor((300000 - r - raster.xOrigin) / raster.cellWidth + 0.5);
  const double c1 = std::floor((300000 + r - raster.xOrigin) / raster.cellWidth + 0.5);
  const double r0 = std::floor((raster.yOrigin - 6300000 - r) / raster.cellHeight + 0.5);
  const double r1 = std::floor((raster.yOrigin - 6300000 + r) / raster.cellHeight + 0.5);
  size_t cells = 0;
  for (auto _ : state) {
    cells = 0;
    for (double row = r0; row <= r1; ++row)
      for (double column = c0; column <= c1; ++column) {
        const double x0 = raster.xOrigin + (column - 0.5) * raster.cellWidth;
        const double y1 = raster.yOrigin - (row - 0.5) * raster.cellHeight;
        cells += atacor::fields::AreaInBox(field, x0, y1 - raster.cellHeight, x0 + raster.cellWidth, y1) > 0;
      }
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_CoveredCellsWholeShape)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
