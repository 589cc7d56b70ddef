// atacor-sample-gen: turns the committed lon/lat extracts of data/sources
// into the GeoJSON layers, tables and model raster from which atacor-import
// builds the sample data set. Deterministic: sources are read in file
// order, outputs are sorted, and nothing depends on time or chance.
//   atacor-sample-gen SOURCES_DIR WORK_DIR DATA_DIR
// WORK_DIR receives the intermediate layers (outline_<dir>.geojson, ...);
// DATA_DIR the tables evapo.txt and Comunas.txt.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gdal_alg.h>
#include <geos_c.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "common/encoding.h"
#include "data/generator/etp_model.h"
#include "data/generator/etp_stations.h"
#include "data/generator/label_tracer.h"
#include "data/generator/land_claims.h"
#include "data/generator/routes.h"

namespace {

using atacor::sample::MonthlyEvapotranspiration;

struct GeometryDeleter {
  void operator()(OGRGeometry* g) const { OGRGeometryFactory::destroyGeometry(g); }
};
using GeometryPtr = std::unique_ptr<OGRGeometry, GeometryDeleter>;

// The twelve regions of the viewer's menu and today's regions they join:
// Arica y Parinacota (15) was part of Tarapaca, Los Rios (14) of Los Lagos,
// Nuble (16) of Biobio, and Valparaiso and the Metropolitan region share a
// directory.
struct RegionDir {
  std::string id;  // directory key, file-name safe
  std::vector<int> regions;
  std::string capital;  // capital in the twelve-region division
};
const std::vector<RegionDir> kDirs = {
    {"1ERA", {1, 15}, "Iquique"},      {"2DA", {2}, "Antofagasta"},     {"3RA", {3}, "Copiapó"},
    {"4TA", {4}, "La Serena"},         {"5_METRO", {5, 13}, "Valparaíso"}, {"6TA", {6}, "Rancagua"},
    {"7MA", {7}, "Talca"},             {"8VA", {8, 16}, "Concepción"}, {"9NA", {9}, "Temuco"},
    {"10MA", {10, 14}, "Puerto Montt"}, {"11VA", {11}, "Coyhaique"},    {"12VA", {12}, "Punta Arenas"}};
// Capital of the country, drawn as a capital in its directory too.
const char* kNationalCapital = "Santiago";

int DirOfRegion(int region) {
  for (size_t d = 0; d < kDirs.size(); ++d) {
    for (int r : kDirs[d].regions) {
      if (r == region) return int(d);
    }
  }
  return -1;
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "atacor-sample-gen: %s\n", message.c_str());
  std::exit(1);
}

GDALDataset* OpenVector(const std::string& path) {
  auto* ds = static_cast<GDALDataset*>(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
  if (!ds) Fail("cannot open " + path);
  return ds;
}

// Every geometry of a source, in file order.
std::vector<GeometryPtr> ReadGeometries(const std::string& path) {
  std::vector<GeometryPtr> out;
  GDALDataset* ds = OpenVector(path);
  OGRLayer* layer = ds->GetLayer(0);
  for (auto& feature : *layer) {
    if (feature->GetGeometryRef()) out.emplace_back(feature->StealGeometry());
  }
  GDALClose(ds);
  return out;
}

// A GeoJSON writer with typed fields.
class JsonLayer {
 public:
  JsonLayer(const std::string& path, OGRwkbGeometryType type,
            const std::vector<std::pair<std::string, OGRFieldType>>& fields) {
    std::filesystem::remove(path);
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GeoJSON");
    ds_ = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (!ds_) Fail("cannot create " + path);
    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    char** options = CSLSetNameValue(nullptr, "COORDINATE_PRECISION", "6");
    layer_ = ds_->CreateLayer("layer", &wgs84, type, options);
    CSLDestroy(options);
    for (const auto& [name, fieldType] : fields) {
      OGRFieldDefn defn(name.c_str(), fieldType);
      layer_->CreateField(&defn);
    }
  }
  ~JsonLayer() { GDALClose(ds_); }
  // values: field name -> text; numbers are converted by OGR.
  void Add(const OGRGeometry& geometry, const std::map<std::string, std::string>& values) {
    OGRFeature feature(layer_->GetLayerDefn());
    for (const auto& [name, value] : values) feature.SetField(name.c_str(), value.c_str());
    feature.SetGeometry(&geometry);
    if (layer_->CreateFeature(&feature) != OGRERR_NONE) Fail("cannot write a feature");
  }

 private:
  GDALDataset* ds_ = nullptr;
  OGRLayer* layer_ = nullptr;
};

std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

GeometryPtr ToGeometry(const std::vector<atacor::sample::Area>& areas);
GeometryPtr Polygonal(GeometryPtr g);

// ---- model grid (lon/lat, 0.01 degree) -----------------------------------

constexpr double kWest = -76.0, kNorth = -17.3, kStep = 0.01;
constexpr int kColumns = 1000, kRows = 3900;

struct ModelGrid {
  std::vector<uint8_t> land;       // inside Chile
  std::vector<uint8_t> covered;    // land widened by a few cells
  std::vector<float> annual;       // mm, -1 outside
  std::vector<std::array<float, 12>> monthly;
  double Lon(int c) const { return kWest + (c + 0.5) * kStep; }
  double Lat(int r) const { return kNorth - (r + 0.5) * kStep; }
};

// An in-memory raster of one band over a grid of WGS 84 degrees.
GDALDataset* MemGrid(int columns, int rows, double west, double north, double step, GDALDataType type) {
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDataset* ds = mem->Create("", columns, rows, 1, type, nullptr);
  double gt[6] = {west, step, 0, north, 0, -step};
  ds->SetGeoTransform(gt);
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  ds->SetSpatialRef(&wgs84);
  return ds;
}

GDALDataset* MemRaster(GDALDataType type) { return MemGrid(kColumns, kRows, kWest, kNorth, kStep, type); }

ModelGrid BuildModel(const OGRGeometry& chile) {
  ModelGrid grid;
  const size_t n = size_t(kColumns) * kRows;
  GDALDataset* mask = MemRaster(GDT_Byte);
  int band = 1;
  double burn = 1;
  OGRGeometryH handle = OGRGeometry::ToHandle(const_cast<OGRGeometry*>(&chile));
  char** options = CSLSetNameValue(nullptr, "ALL_TOUCHED", "TRUE");
  GDALRasterizeGeometries(GDALDataset::ToHandle(mask), 1, &band, 1, &handle, nullptr, nullptr, &burn, options,
                          nullptr, nullptr);
  CSLDestroy(options);
  grid.land.resize(n);
  if (mask->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, kColumns, kRows, grid.land.data(), kColumns, kRows, GDT_Byte,
                                       0, 0) != CE_None) {
    Fail("rasterizing the outline failed");
  }
  GDALClose(mask);
  // Two cells beyond the coast, so that resampling onto the viewer's grid
  // finds values in every cell that touches the land.
  grid.covered = grid.land;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<uint8_t> next = grid.covered;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        if (grid.covered[size_t(r) * kColumns + c]) continue;
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const int rr = r + dr, cc = c + dc;
          if (rr >= 0 && rr < kRows && cc >= 0 && cc < kColumns && grid.covered[size_t(rr) * kColumns + cc]) {
            next[size_t(r) * kColumns + c] = 1;
          }
        }
      }
    }
    grid.covered = std::move(next);
  }
  // Coast and border longitudes of each row, smoothed over 0.5 degree so
  // that fjords and islands do not make the climate jump from row to row.
  std::vector<double> west(kRows, NAN), east(kRows, NAN);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (!grid.land[size_t(r) * kColumns + c]) continue;
      if (std::isnan(west[r])) west[r] = grid.Lon(c);
      east[r] = grid.Lon(c);
    }
  }
  // North of the Concordia boundary marker (18.35 S) the western edge of the
  // land is the border with Peru, not the coast: measure from the coast there.
  const int concordia = int((kNorth + 18.36) / kStep);
  for (int r = 0; r < concordia; ++r) {
    if (!std::isnan(west[r]) && !std::isnan(west[concordia])) west[r] = std::min(west[r], west[concordia]);
  }
  std::vector<double> smoothWest(kRows), smoothEast(kRows);
  for (int r = 0; r < kRows; ++r) {
    double sw = 0, se = 0;
    int count = 0;
    for (int k = std::max(0, r - 25); k <= std::min(kRows - 1, r + 25); ++k) {
      if (std::isnan(west[k])) continue;
      sw += west[k], se += east[k], ++count;
    }
    smoothWest[r] = count ? sw / count : -73;
    smoothEast[r] = count ? se / count : -69;
  }
  grid.annual.assign(n, -1.0f);
  grid.monthly.assign(n, {});
  for (int r = 0; r < kRows; ++r) {
    const double span = std::max(0.5, smoothEast[r] - smoothWest[r]);
    for (int c = 0; c < kColumns; ++c) {
      const size_t i = size_t(r) * kColumns + c;
      if (!grid.covered[i]) continue;
      atacor::sample::Site site{grid.Lat(r), (grid.Lon(c) - smoothWest[r]) / span};
      const auto months = MonthlyEvapotranspiration(site);
      double total = 0;
      for (int m = 0; m < 12; ++m) total += months[m], grid.monthly[i][m] = float(months[m]);
      grid.annual[i] = float(total);
    }
  }
  return grid;
}

// The model at the weather stations of sources/etp_stations.csv against their
// published annual values and peak months, for the README's table.
void PrintStations(const ModelGrid& grid, const std::string& path) {
  std::string error;
  const auto stations = atacor::sample::ReadPublishedStations(path, error);
  if (!stations) Fail(error);
  static const char* const kMonths[12] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                          "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
  double deviations = 0;
  int counted = 0;
  for (const auto& s : *stations) {
    const int c = int((s.longitude - kWest) / kStep), r = int((kNorth - s.latitude) / kStep);
    const size_t i = size_t(r) * kColumns + c;
    if (c < 0 || r < 0 || c >= kColumns || r >= kRows || grid.annual[i] <= 0) {
      std::printf("station %-16s no value\n", s.place.c_str());
      continue;
    }
    int largest = 0;
    for (int m = 1; m < 12; ++m) largest = grid.monthly[i][m] > grid.monthly[i][largest] ? m : largest;
    const double deviation = grid.annual[i] / s.annual - 1;
    deviations += std::fabs(deviation), ++counted;
    std::printf("station %-16s %5.0f mm, published %6.1f mm (%+5.1f %%), peak %s, published %s\n", s.place.c_str(),
                grid.annual[i], s.annual, 100 * deviation, kMonths[largest], kMonths[s.peakMonth]);
  }
  std::printf("stations: mean absolute deviation %.1f %% over %d\n", 100 * deviations / std::max(1, counted), counted);
}

void WriteModelRaster(const ModelGrid& grid, const std::string& path) {
  GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
  GDALDataset* mem = MemRaster(GDT_Float32);
  mem->GetRasterBand(1)->SetNoDataValue(-1);
  if (mem->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, kColumns, kRows, const_cast<float*>(grid.annual.data()),
                                      kColumns, kRows, GDT_Float32, 0, 0) != CE_None) {
    Fail("writing the model raster failed");
  }
  GDALDataset* out = gtiff->CreateCopy(path.c_str(), mem, FALSE, nullptr, nullptr, nullptr);
  if (!out) Fail("cannot write " + path);
  GDALClose(out);
  GDALClose(mem);
}

// The zones: the summer rains of the Altiplano and classes of the seasonal
// contrast of each cell's months, so
// that a zone's monthly shares describe its own cells. Traced with shared,
// smoothed borders. The zone table holds, per zone, the mean monthly shares
// of its cells in percent with one decimal (each row sums to 100.0). Prints
// how well the table fits the cells: for every land cell, the mean absolute
// difference over the year between the zone's months times the cell's
// annual value and the cell's own months, relative to its monthly mean.
void WriteZones(const ModelGrid& grid, const std::string& path, const std::string& tablePath) {
  std::vector<uint8_t> classes(grid.annual.size(), 0);
  double flattest = INFINITY, steepest = -INFINITY;
  for (size_t i = 0; i < classes.size(); ++i) {
    if (grid.annual[i] <= 0) continue;
    std::array<double, 12> months;
    for (int m = 0; m < 12; ++m) months[m] = grid.monthly[i][m];
    const double contrast = atacor::sample::SeasonalContrast(months);
    if (grid.land[i]) flattest = std::min(flattest, contrast), steepest = std::max(steepest, contrast);
    classes[i] = uint8_t(atacor::sample::ZoneOfMonths(months));
  }
  std::printf("seasonal contrast of the land cells: %.3f to %.3f\n", flattest, steepest);
  {
    // Specks of fewer than 30 cells join their neighbours.
    GDALDataset* zones = MemRaster(GDT_Byte);
    GDALRasterBand* band = zones->GetRasterBand(1);
    if (band->RasterIO(GF_Write, 0, 0, kColumns, kRows, classes.data(), kColumns, kRows, GDT_Byte, 0, 0) != CE_None) {
      Fail("zone raster");
    }
    band->SetNoDataValue(0);
    GDALSieveFilter(GDALRasterBand::ToHandle(band), GDALGetMaskBand(GDALRasterBand::ToHandle(band)),
                    GDALRasterBand::ToHandle(band), 30, 4, nullptr, nullptr, nullptr);
    if (band->RasterIO(GF_Read, 0, 0, kColumns, kRows, classes.data(), kColumns, kRows, GDT_Byte, 0, 0) != CE_None) {
      Fail("zone raster");
    }
    GDALClose(zones);
  }
  std::array<std::array<double, 12>, 11> shares{};
  std::array<long, 11> cells{};
  for (size_t i = 0; i < classes.size(); ++i) {
    if (!classes[i]) continue;
    for (int m = 0; m < 12; ++m) shares[classes[i] - 1][m] += grid.monthly[i][m] / grid.annual[i];
    ++cells[classes[i] - 1];
  }
  // Percentages with one decimal; the rounding remainder goes to the
  // largest month so that every row sums to exactly 100.0.
  std::array<std::array<long, 12>, 11> tenths{};
  std::ofstream table(tablePath);
  for (int z = 0; z < 11; ++z) {
    long sum = 0;
    int largest = 0;
    for (int m = 0; m < 12; ++m) {
      const double share = cells[z] ? shares[z][m] / cells[z] : 1.0 / 12;
      tenths[z][m] = std::lround(share * 1000);
      sum += tenths[z][m];
      if (tenths[z][m] > tenths[z][largest]) largest = m;
    }
    tenths[z][largest] += 1000 - sum;
    for (int m = 0; m < 12; ++m) table << (m ? " " : "") << tenths[z][m] / 10 << "." << tenths[z][m] % 10;
    table << "\n";
  }
  double worst = 0;
  long land = 0, within = 0;
  for (size_t i = 0; i < classes.size(); ++i) {
    if (!grid.land[i] || !classes[i]) continue;
    double difference = 0;
    for (int m = 0; m < 12; ++m) difference += std::fabs(tenths[classes[i] - 1][m] / 1000.0 * grid.annual[i] - grid.monthly[i][m]);
    const double relative = difference / grid.annual[i];  // mean difference over the mean month
    worst = std::max(worst, relative);
    ++land;
    if (relative <= 0.10) ++within;
  }
  std::printf("zones:");
  for (int z = 0; z < 11; ++z) std::printf(" %d=%ld", z + 1, cells[z]);
  std::printf("\nzone shares against the cells' own months: largest difference %.1f %%, %.2f %% of %ld land cells within 10 %%\n",
              100 * worst, 100.0 * within / std::max(1L, land), land);

  {
    // Every eighth land cell in both directions with its model months, for
    // the test suite to measure the imported zones and table against.
    std::ofstream sample(std::filesystem::path(path).parent_path() / "model_sample.txt");
    char line[256];
    for (int r = 4; r < kRows; r += 8) {
      for (int c = 4; c < kColumns; c += 8) {
        const size_t i = size_t(r) * kColumns + c;
        if (!grid.land[i] || grid.annual[i] <= 0) continue;
        int n = std::snprintf(line, sizeof line, "%.4f %.4f", grid.Lon(c), grid.Lat(r));
        for (int m = 0; m < 12; ++m) n += std::snprintf(line + n, sizeof line - size_t(n), " %.2f", grid.monthly[i][m]);
        sample << line << "\n";
      }
    }
  }
  atacor::sample::LabelGrid labels{kColumns, kRows, {}, kWest, kNorth, kStep};
  labels.labels.assign(classes.begin(), classes.end());
  const auto areas = atacor::sample::TraceLabels(labels, {1.0, 2});
  JsonLayer out(path, wkbMultiPolygon, {{"zone", OFTInteger}});
  for (const auto& [zone, list] : areas) out.Add(*Polygonal(ToGeometry(list)), {{"zone", std::to_string(zone)}});
}

void WriteIsolines(const ModelGrid& grid, const std::string& path) {
  GDALDataset* raster = MemRaster(GDT_Float32);
  GDALRasterBand* band = raster->GetRasterBand(1);
  band->SetNoDataValue(-1);
  if (band->RasterIO(GF_Write, 0, 0, kColumns, kRows, const_cast<float*>(grid.annual.data()), kColumns, kRows,
                     GDT_Float32, 0, 0) != CE_None) {
    Fail("isoline raster");
  }
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("Memory");
  GDALDataset* vector = mem->Create("", 0, 0, 0, GDT_Unknown, nullptr);
  OGRLayer* layer = vector->CreateLayer("isolines", nullptr, wkbLineString, nullptr);
  OGRFieldDefn id("id", OFTInteger), mm("mm", OFTReal);
  layer->CreateField(&id);
  layer->CreateField(&mm);
  char** options = nullptr;
  options = CSLSetNameValue(options, "LEVEL_INTERVAL", "100");
  options = CSLSetNameValue(options, "NODATA", "-1");
  options = CSLSetNameValue(options, "ID_FIELD", "0");
  options = CSLSetNameValue(options, "ELEV_FIELD", "1");
  GDALContourGenerateEx(GDALRasterBand::ToHandle(band), OGRLayer::ToHandle(layer), options, nullptr, nullptr);
  CSLDestroy(options);
  JsonLayer out(path, wkbLineString, {{"mm", OFTInteger}, {"label", OFTString}});
  for (auto& feature : *layer) {
    GeometryPtr simple(feature->GetGeometryRef()->SimplifyPreserveTopology(0.005));
    if (!simple || simple->IsEmpty()) continue;
    OGREnvelope e;
    simple->getEnvelope(&e);
    if (e.MaxX - e.MinX < 0.05 && e.MaxY - e.MinY < 0.05) continue;  // tiny loops
    const int value = int(std::lround(feature->GetFieldAsDouble(1)));
    out.Add(*simple, {{"mm", std::to_string(value)}, {"label", std::to_string(value)}});
  }
  GDALClose(vector);
  GDALClose(raster);
}

// ---- comunas and regions on the true coast ---------------------------------

// Burns each geometry with its value (later ones over earlier ones) and
// reads the grid back.
template <typename T>
std::vector<T> Burn(const std::vector<const OGRGeometry*>& geometries, const std::vector<double>& values, int columns,
                    int rows, double west, double north, double step, GDALDataType type) {
  GDALDataset* ds = MemGrid(columns, rows, west, north, step, type);
  std::vector<OGRGeometryH> handles;
  for (const OGRGeometry* g : geometries) handles.push_back(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(g)));
  int band = 1;
  if (GDALRasterizeGeometries(GDALDataset::ToHandle(ds), 1, &band, int(handles.size()), handles.data(), nullptr,
                              nullptr, values.data(), nullptr, nullptr, nullptr) != CE_None) {
    Fail("rasterizing failed");
  }
  std::vector<T> out(size_t(columns) * rows);
  if (ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, columns, rows, out.data(), columns, rows, type, 0, 0) != CE_None) {
    Fail("reading a rasterized grid failed");
  }
  GDALClose(ds);
  return out;
}

// Chessboard distance, in cells, to the nearest cell where `from` is set,
// counted up to limit (limit + 1 beyond).
std::vector<uint8_t> DistanceFrom(const std::vector<uint8_t>& from, int columns, int rows, int limit) {
  std::vector<uint8_t> distance(from.size(), uint8_t(limit + 1));
  std::vector<size_t> front;
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i]) distance[i] = 0, front.push_back(i);
  }
  for (int d = 1; d <= limit; ++d) {
    std::vector<size_t> next;
    for (size_t i : front) {
      const int r = int(i / columns), c = int(i % columns);
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          const int rr = r + dr, cc = c + dc;
          if (rr < 0 || cc < 0 || rr >= rows || cc >= columns) continue;
          const size_t k = size_t(rr) * columns + cc;
          if (distance[k] > d) distance[k] = uint8_t(d), next.push_back(k);
        }
      }
    }
    front = std::move(next);
  }
  return distance;
}

GeometryPtr ToGeometry(const std::vector<atacor::sample::Area>& areas) {
  auto* multi = new OGRMultiPolygon;
  for (const auto& area : areas) {
    OGRPolygon polygon;
    auto ring = [](const atacor::sample::Ring& points) {
      auto* r = new OGRLinearRing;
      for (const auto& p : points) r->addPoint(p.x, p.y);
      r->closeRings();
      return r;
    };
    polygon.addRingDirectly(ring(area.outer));
    for (const auto& hole : area.holes) polygon.addRingDirectly(ring(hole));
    multi->addGeometry(&polygon);
  }
  return GeometryPtr(multi);
}

// The polygons of a geometry as one multipolygon (valid; lines and points
// that repairs leave behind are dropped).
GeometryPtr Polygonal(GeometryPtr g) {
  if (!g) return GeometryPtr(new OGRMultiPolygon);
  if (!g->IsValid()) {
    // Where smoothed pieces of one outline cross, the overlap stays part of
    // the area (the default repair would cut it out and leave a gap).
    const char* options[] = {"METHOD=STRUCTURE", nullptr};
    GeometryPtr fixed(g->MakeValid(options));
    if (!fixed) fixed.reset(g->MakeValid());
    if (fixed) g = std::move(fixed);
  }
  auto* multi = new OGRMultiPolygon;
  std::vector<const OGRGeometry*> stack = {g.get()};
  while (!stack.empty()) {
    const OGRGeometry* part = stack.back();
    stack.pop_back();
    const auto type = wkbFlatten(part->getGeometryType());
    if (type == wkbPolygon) {
      if (!part->IsEmpty()) multi->addGeometry(part);
    } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
      const auto* c = part->toGeometryCollection();
      for (int i = c->getNumGeometries() - 1; i >= 0; --i) stack.push_back(c->getGeometryRef(i));
    }
  }
  return GeometryPtr(multi);
}

void AddPolygons(OGRMultiPolygon& to, const OGRGeometry& g) {
  GeometryPtr p = Polygonal(GeometryPtr(g.clone()));
  const auto* c = p->toGeometryCollection();
  for (int i = 0; i < c->getNumGeometries(); ++i) to.addGeometry(c->getGeometryRef(i));
}

bool EnvelopesMeet(const OGREnvelope& a, const OGREnvelope& b) {
  return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

struct LandPiece {
  GeometryPtr polygon;
  OGREnvelope envelope;
};

std::vector<LandPiece> ReadLand(const std::string& path) {
  std::vector<LandPiece> land;
  for (auto& g : ReadGeometries(path)) {
    GeometryPtr valid = Polygonal(std::move(g));
    const auto* c = valid->toGeometryCollection();
    for (int i = 0; i < c->getNumGeometries(); ++i) {
      LandPiece piece{GeometryPtr(c->getGeometryRef(i)->clone()), {}};
      piece.polygon->getEnvelope(&piece.envelope);
      land.push_back(std::move(piece));
    }
  }
  return land;
}

struct Comuna {
  int code = 0;
  std::string name;  // UTF-8
  int region = 0;    // today's region number
  int dir = -1;      // index into kDirs
  GeometryPtr source;   // the division map's outline
  GeometryPtr traced;   // outline on the common grid, reaching into the sea
  GeometryPtr shape;    // traced outline cut to the land
};

// The official spelling of a comuna's name where the division map drops an
// accent (the names of the comuna table of the Subsecretaría de Desarrollo
// Regional).
std::string OfficialComunaName(const std::string& name) {
  static const std::map<std::string, std::string> kOfficial = {
      {"Los Angeles", "Los \xc3\x81ngeles"}, {"Los Alamos", "Los \xc3\x81lamos"}, {"Ranquil", "R\xc3\xa1nquil"}};
  const auto found = kOfficial.find(name);
  return found == kOfficial.end() ? name : found->second;
}

std::vector<Comuna> ReadComunas(const std::string& path) {
  std::vector<Comuna> comunas;
  GDALDataset* ds = OpenVector(path);
  for (auto& f : *ds->GetLayer(0)) {
    Comuna c;
    c.code = f->GetFieldAsInteger("cod_comuna");
    c.name = OfficialComunaName(f->GetFieldAsString("Comuna"));
    c.region = f->GetFieldAsInteger("codregion");
    c.dir = DirOfRegion(c.region);
    if (c.code <= 0 || c.dir < 0) continue;  // the undemarcated ice field
    // Continental Chile and its coastal islands: the oceanic islands lie far
    // outside the raster's grid and would stretch the region across the
    // Pacific.
    GeometryPtr all = Polygonal(GeometryPtr(f->GetGeometryRef()->clone()));
    auto* kept = new OGRMultiPolygon;
    const auto* parts = all->toGeometryCollection();
    for (int i = 0; i < parts->getNumGeometries(); ++i) {
      OGREnvelope e;
      parts->getGeometryRef(i)->getEnvelope(&e);
      if (e.MinX > -76.0) kept->addGeometry(parts->getGeometryRef(i));
    }
    c.source.reset(kept);
    comunas.push_back(std::move(c));
  }
  GDALClose(ds);
  std::sort(comunas.begin(), comunas.end(), [](const Comuna& a, const Comuna& b) { return a.code < b.code; });
  return comunas;
}

// The comunas on a common grid of 0.005 degree: each cell belongs to one
// comuna (where the simplified division maps overlap, the later code), gaps
// narrower than about 3 km between comunas and the land and sea within a
// few kilometres of the coast go to the nearest comuna, and so do the holes
// and islets still in no comuna (land_claims.h) unless they lie beyond the
// border (the neighbour's land: Argentina's map). Traced with shared
// boundaries and cut to the land, the comunas tile the land without gaps or
// overlaps and meet the sea on the drawn coastline.
void ShapeComunas(std::vector<Comuna>& comunas, const std::vector<LandPiece>& land,
                  const std::vector<LandPiece>& neighbour) {
  constexpr double west = -76.0, north = -17.4, step = 0.005;
  constexpr int columns = 1940, rows = 7740;
  std::vector<const OGRGeometry*> geometries;
  std::vector<double> values;
  for (size_t i = 0; i < comunas.size(); ++i) {
    if (comunas[i].source->IsEmpty()) continue;
    geometries.push_back(comunas[i].source.get());
    values.push_back(double(i + 1));
  }
  std::vector<int32_t> owner = Burn<int32_t>(geometries, values, columns, rows, west, north, step, GDT_Int32);
  geometries.clear();
  values.clear();
  for (const auto& piece : land) geometries.push_back(piece.polygon.get()), values.push_back(1);
  const std::vector<uint8_t> isLand = Burn<uint8_t>(geometries, values, columns, rows, west, north, step, GDT_Byte);

  std::vector<uint8_t> owned(owner.size()), sea(owner.size());
  for (size_t i = 0; i < owner.size(); ++i) owned[i] = owner[i] > 0, sea[i] = !isLand[i];
  const auto nearOwned = DistanceFrom(owned, columns, rows, 6);
  const auto nearSea = DistanceFrom(sea, columns, rows, 4);
  // Closing: grown by 3 cells, then shrunk by 3.
  std::vector<uint8_t> outsideGrown(owner.size());
  for (size_t i = 0; i < owner.size(); ++i) outsideGrown[i] = nearOwned[i] > 3;
  const auto closedDistance = DistanceFrom(outsideGrown, columns, rows, 3);
  std::vector<uint8_t> fillable(owner.size(), 0);
  for (size_t i = 0; i < owner.size(); ++i) {
    if (owner[i]) continue;
    const bool gap = closedDistance[i] > 3;
    const bool shore = isLand[i] && nearOwned[i] <= 4 && nearSea[i] <= 4;
    const bool water = !isLand[i] && nearOwned[i] <= 6;
    fillable[i] = gap || shore || water;
  }
  // Nearest owner by breadth-first growth in raster order.
  std::vector<size_t> front;
  for (size_t i = 0; i < owner.size(); ++i) {
    if (owner[i]) front.push_back(i);
  }
  while (!front.empty()) {
    std::vector<size_t> next;
    for (size_t i : front) {
      const int r = int(i / columns), c = int(i % columns);
      const std::pair<int, int> steps[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
      for (auto [dr, dc] : steps) {
        const int rr = r + dr, cc = c + dc;
        if (rr < 0 || cc < 0 || rr >= rows || cc >= columns) continue;
        const size_t k = size_t(rr) * columns + cc;
        if (fillable[k] && !owner[k]) owner[k] = owner[i], next.push_back(k);
      }
    }
    front = std::move(next);
  }
  // Holes, islets and shores still in no comuna go to the nearest comuna;
  // the land beyond the border (and all that Argentina's map covers) stays
  // out.
  geometries.clear();
  values.clear();
  for (const auto& piece : neighbour) geometries.push_back(piece.polygon.get()), values.push_back(1);
  const std::vector<uint8_t> beyond = Burn<uint8_t>(geometries, values, columns, rows, west, north, step, GDT_Byte);
  const auto claims = atacor::sample::ClaimUnheldLand(owner, isLand, beyond, columns, rows);
  std::printf("land in no comuna: %ld cells given to the nearest comuna, %ld beyond the border, %ld nearer to it, %ld out of reach\n",
              claims.claimed, claims.foreign, claims.neighbour, claims.unreached);
  atacor::sample::LabelGrid grid{columns, rows, std::move(owner), west, north, step};
  const auto traced = atacor::sample::TraceLabels(grid, {0.75, 0});
  for (const auto& [label, areas] : traced) {
    Comuna& c = comunas[size_t(label - 1)];
    c.traced = Polygonal(ToGeometry(areas));
    OGREnvelope e;
    c.traced->getEnvelope(&e);
    auto* shape = new OGRMultiPolygon;
    for (const auto& piece : land) {
      if (!EnvelopesMeet(e, piece.envelope)) continue;
      GeometryPtr cut(c.traced->Intersection(piece.polygon.get()));
      if (cut) AddPolygons(*shape, *cut);
    }
    c.shape.reset(shape);
  }
  for (Comuna& c : comunas) {
    if (!c.shape) c.shape.reset(new OGRMultiPolygon), c.traced.reset(new OGRMultiPolygon);
  }
}

GeometryPtr UnionOfPolygons(const std::vector<const OGRGeometry*>& parts) {
  OGRMultiPolygon all;
  for (const OGRGeometry* g : parts) AddPolygons(all, *g);
  return Polygonal(GeometryPtr(all.UnionCascaded()));
}

// ---- places, labels, roads, urban areas, salt flats -----------------------

struct Place {
  std::string name;  // UTF-8
  double lon = 0, lat = 0;
  long population = 0;
  std::string feature;
  int code = 0;  // comuna code
  int dir = -1;
  bool moved = false;
  bool seat = false;  // the seat of its comuna
  int rank = 99;      // Natural Earth's scale rank (0 the most important), 99 where it has none
};

// Lower-case ASCII form of a name for comparisons (accents dropped).
std::string Fold(const std::string& utf8) {
  std::string latin1 = atacor::Utf8ToLatin1(utf8), out;
  static const std::string from = "\xe1\xe0\xe4\xe2\xe9\xe8\xeb\xea\xed\xec\xef\xee\xf3\xf2\xf6\xf4\xfa\xf9\xfc\xfb\xf1"
                                  "\xc1\xc0\xc4\xc2\xc9\xc8\xcb\xca\xcd\xcc\xcf\xce\xd3\xd2\xd6\xd4\xda\xd9\xdc\xdb\xd1";
  static const std::string to = "aaaaeeeeiiiioooouuuunaaaaeeeeiiiioooouuuun";
  for (char ch : latin1) {
    const size_t k = from.find(ch);
    char c = k == std::string::npos ? ch : to[k];
    out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

// A point of the shape next to (lon, lat) when the point lies outside it:
// the nearest vertex, then the first point around it, by growing radius,
// that lies inside.
bool MoveInside(const OGRGeometry& shape, double& lon, double& lat) {
  OGRPoint p(lon, lat);
  if (shape.Contains(&p)) return false;
  double best = INFINITY, bx = lon, by = lat;
  const double k = std::cos(lat * M_PI / 180);
  const auto* polygons = shape.toGeometryCollection();
  for (int i = 0; i < polygons->getNumGeometries(); ++i) {
    const auto* polygon = polygons->getGeometryRef(i)->toPolygon();
    for (const auto* ring : *polygon) {
      for (int j = 0; j < ring->getNumPoints(); ++j) {
        const double dx = (ring->getX(j) - lon) * k, dy = ring->getY(j) - lat;
        const double d = dx * dx + dy * dy;
        if (d < best) best = d, bx = ring->getX(j), by = ring->getY(j);
      }
    }
  }
  for (double radius = 0.0004; radius < 0.05; radius *= 1.5) {
    for (int a = 0; a < 16; ++a) {
      const double x = bx + radius * std::cos(a * M_PI / 8) / k, y = by + radius * std::sin(a * M_PI / 8);
      OGRPoint q(x, y);
      if (shape.Contains(&q)) {
        lon = x, lat = y;
        return true;
      }
    }
  }
  return false;
}

std::vector<std::string> Lines(const std::string& path);
std::vector<std::string> Split(const std::string& text, char separator);

// The spelling of a place where the place lists differ from the official
// one (the comuna table of the Subsecretaría de Desarrollo Regional and the
// names the municipalities use) or from each other, and the name of a town
// that a list gives under a longer one: one spelling per place.
std::string OfficialPlaceName(const std::string& name) {
  static const std::map<std::string, std::string> kOfficial = {
      {"Hualañe", "Hualañé"},
      {"Huepil", "Huépil"},
      {"Marchihue", "Marchigüe"},
      {"Paiguano", "Paihuano"},
      {"Las Animas", "Las Ánimas"},
      {"Hacienda La Calera", "La Calera"},
      {"Rinconada de Los Andes", "Rinconada"},
      {"San Vicente de Tagua Tagua", "San Vicente"},
      // Natural Earth's spellings.
      {"Coihaique", "Coyhaique"},
      {"Puerto Aisén", "Puerto Aysén"},
      {"Villarica", "Villarrica"},
      {"Chanaral", "Chañaral"},
      {"Los Angeles", "Los Ángeles"}};
  const auto found = kOfficial.find(name);
  return found == kOfficial.end() ? name : found->second;
}

double Kilometres(double lon0, double lat0, double lon1, double lat1) {
  return std::hypot((lon1 - lon0) * 111.32 * std::cos(lat0 * M_PI / 180), (lat1 - lat0) * 110.57);
}

// The comunas by code and by folded name, for placing the places.
struct ComunaIndex {
  const std::vector<Comuna>& comunas;
  std::map<int, size_t> byCode;
  std::map<std::string, std::vector<size_t>> byName;
  explicit ComunaIndex(const std::vector<Comuna>& list) : comunas(list) {
    for (size_t i = 0; i < list.size(); ++i) byCode[list[i].code] = i, byName[Fold(list[i].name)].push_back(i);
  }
  // The comuna of a place: one of the place's name within about 5 km (a
  // town named as a comuna is its seat, whatever code the list gives), else
  // the official code, else the comuna it lies in or next to (within about
  // 10 km); -1 for none.
  long Of(const std::string& name, double lon, double lat, int muni) const {
    OGRPoint p(lon, lat);
    auto named = byName.find(Fold(name));
    if (named != byName.end() && named->second.size() == 1 && comunas[named->second[0]].shape->Distance(&p) < 0.05)
      return long(named->second[0]);
    if (byCode.count(muni)) return long(byCode.at(muni));
    long index = -1;
    double best = 0.1;
    for (size_t i = 0; i < comunas.size(); ++i) {
      OGREnvelope e;
      comunas[i].shape->getEnvelope(&e);
      if (lon < e.MinX - 0.1 || lon > e.MaxX + 0.1 || lat < e.MinY - 0.1 || lat > e.MaxY + 0.1) continue;
      const double d = comunas[i].shape->Distance(&p);
      if (d < best) best = d, index = long(i);
    }
    return index;
  }
  // Gives the place its comuna and moves it onto the comuna's land when it
  // lies just outside; false when it lies in no comuna.
  bool Settle(Place& place, long index) const {
    if (index < 0 || comunas[size_t(index)].shape->IsEmpty()) {
      std::fprintf(stderr, "atacor-sample-gen: place %s lies in no comuna, left out\n", place.name.c_str());
      return false;
    }
    const Comuna& comuna = comunas[size_t(index)];
    place.code = comuna.code;
    place.dir = comuna.dir;
    const double lon0 = place.lon, lat0 = place.lat;
    if (MoveInside(*comuna.shape, place.lon, place.lat)) {
      place.moved = true;
      std::printf("place %s moved %.0f m onto the land of its comuna, to %.5f %.5f\n", place.name.c_str(),
                  1000 * Kilometres(lon0, lat0, place.lon, place.lat), place.lon, place.lat);
    }
    return true;
  }
};

// GeoNames places (the main list).
std::vector<Place> ReadGeoNamesPlaces(const std::string& path, const ComunaIndex& index) {
  std::vector<Place> places;
  GDALDataset* ds = OpenVector(path);
  for (auto& f : *ds->GetLayer(0)) {
    const OGRPoint* p = f->GetGeometryRef()->toPoint();
    Place place{OfficialPlaceName(f->GetFieldAsString("name")), p->getX(), p->getY(),
                long(f->GetFieldAsInteger64("population")), f->GetFieldAsString("feature")};
    if (place.name.find(',') != std::string::npos) continue;  // descriptive names, not places
    const int muni = std::atoi(f->GetFieldAsString("muni"));
    if (index.Settle(place, index.Of(place.name, place.lon, place.lat, muni))) places.push_back(place);
  }
  GDALClose(ds);
  return places;
}

// Natural Earth's populated places: their population and rank go to the
// place of the same name within 15 km; a place that no list holds under its
// name, nor as part of a longer name within 8 km ("Toltén" and "Nueva
// Toltén"), is added (San Fernando, Villa O'Higgins). A name held elsewhere
// only is a misplaced point and is left out.
void AddNaturalEarthPlaces(const std::string& path, const ComunaIndex& index, std::vector<Place>& places) {
  int lent = 0, added = 0;
  GDALDataset* ds = OpenVector(path);
  for (auto& f : *ds->GetLayer(0)) {
    const OGRPoint* p = f->GetGeometryRef()->toPoint();
    Place place{OfficialPlaceName(f->GetFieldAsString("name")), p->getX(), p->getY(),
                long(f->GetFieldAsInteger64("pop_max")), ""};
    place.rank = f->GetFieldAsInteger("scalerank");
    const std::string folded = Fold(place.name);
    bool named = false, near = false;
    for (Place& q : places) {
      const double km = Kilometres(q.lon, q.lat, place.lon, place.lat);
      const std::string other = Fold(q.name);
      if (other == folded) {
        named = true;
        if (km < 15) {
          if (q.population <= 0) q.population = place.population;
          q.rank = std::min(q.rank, place.rank);
          ++lent;
        }
      } else if (km < 8 && (other.find(folded) != std::string::npos || folded.find(other) != std::string::npos)) {
        near = true;
      }
    }
    if (named || near) continue;
    if (index.Settle(place, index.Of(place.name, place.lon, place.lat, 0))) places.push_back(place), ++added;
  }
  GDALClose(ds);
  std::printf("Natural Earth places: %d lent population or rank, %d added\n", lent, added);
}

// Towns that only the airport list gives, at their airfield (Balmaceda),
// unless a place list holds them.
void AddAirfieldTowns(const std::string& path, const ComunaIndex& index, std::vector<Place>& places) {
  for (const std::string& line : Lines(path)) {
    const auto f = Split(line, ';');
    if (f.size() != 3) Fail("bad airfield town line: " + line);
    Place place{f[0], std::stod(f[1]), std::stod(f[2]), 0, ""};
    if (std::any_of(places.begin(), places.end(), [&](const Place& q) { return Fold(q.name) == Fold(place.name); })) continue;
    if (index.Settle(place, index.Of(place.name, place.lon, place.lat, 0))) places.push_back(place);
  }
}

// One place per name in a menu region: the lists hold some towns twice (one
// Vallenar at the town, one in the middle of its comuna; an "El Carmen" far
// from the comuna so called). The one in the comuna of its name wins, then
// the larger population, then a seat of administration (a comuna's seat
// from the seat table before all); the kept place takes the larger
// population of the two.
void KeepOnePlacePerName(std::vector<Place>& places, const ComunaIndex& index) {
  auto score = [&](const Place& p) {
    const auto c = index.byCode.find(p.code);
    const bool ownComuna = c != index.byCode.end() && Fold(index.comunas[c->second].name) == Fold(p.name);
    return std::tuple(p.seat, ownComuna, p.population, p.feature.rfind("PPLA", 0) == 0);
  };
  std::vector<Place> kept;
  int merged = 0;
  for (const Place& p : places) {
    auto twin = std::find_if(kept.begin(), kept.end(), [&](const Place& q) {
      return q.dir == p.dir && Fold(q.name) == Fold(p.name);
    });
    if (twin == kept.end()) {
      kept.push_back(p);
      continue;
    }
    ++merged;
    std::printf("place %s listed twice in %s (%.0f km apart), kept once\n", p.name.c_str(), kDirs[size_t(p.dir)].id.c_str(),
                Kilometres(p.lon, p.lat, twin->lon, twin->lat));
    const long population = std::max(p.population, twin->population);
    const int rank = std::min(p.rank, twin->rank);
    if (score(p) > score(*twin)) *twin = p;
    twin->population = population, twin->rank = rank;
  }
  places = std::move(kept);
  std::printf("places named twice in a region: %d kept once\n", merged);
}

// The seat of every comuna is a place, named as the comuna unless its town
// has a name of its own (the seat table): the place of that name in the
// comuna, else the table's position (kept when it lies in the comuna or
// within about 1 km of its land), else, for the comunas of the city of
// Santiago (province 131), the comuna's own middle.
void MarkSeats(const std::string& path, const ComunaIndex& index, std::vector<Place>& places) {
  std::map<int, std::vector<std::string>> rows;
  for (const std::string& line : Lines(path)) {
    auto f = Split(line, ';');
    f.resize(4);
    rows[std::atoi(f[0].c_str())] = f;
  }
  int found = 0, added = 0;
  std::vector<std::string> missing;
  for (const Comuna& c : index.comunas) {
    if (c.shape->IsEmpty()) continue;
    const auto row = rows.find(c.code);
    const std::string seat = row != rows.end() && !row->second[1].empty() ? row->second[1] : c.name;
    auto p = std::find_if(places.begin(), places.end(), [&](const Place& q) { return q.code == c.code && Fold(q.name) == Fold(seat); });
    if (p != places.end()) {
      p->seat = true, ++found;
      continue;
    }
    Place place{seat, 0, 0, 0, ""};
    place.seat = true;
    bool placed = false;
    if (row != rows.end() && !row->second[2].empty()) {
      place.lon = std::stod(row->second[2]), place.lat = std::stod(row->second[3]);
      OGRPoint point(place.lon, place.lat);
      placed = c.shape->Distance(&point) < 0.012;
    }
    if (!placed && c.code / 100 == 131) {
      GeometryPtr middle(OGRGeometry::FromHandle(OGR_G_PointOnSurface(OGRGeometry::ToHandle(c.shape.get()))));
      if (middle && wkbFlatten(middle->getGeometryType()) == wkbPoint) {
        place.lon = middle->toPoint()->getX(), place.lat = middle->toPoint()->getY(), placed = true;
      }
    }
    if (!placed) {
      missing.push_back(c.name);
      continue;
    }
    if (index.Settle(place, long(&c - index.comunas.data()))) places.push_back(place), ++added;
  }
  std::printf("comuna seats: %d in the place lists, %d added from the seat table, %zu without a position:", found, added,
              missing.size());
  for (const auto& name : missing) std::printf(" %s", name.c_str());
  std::printf("\n");
}

std::vector<Place> ReadPlaces(const std::string& sources, const std::vector<Comuna>& comunas) {
  const ComunaIndex index(comunas);
  std::vector<Place> places = ReadGeoNamesPlaces(sources + "/places.geojson", index);
  AddNaturalEarthPlaces(sources + "/places-ne.geojson", index, places);
  AddAirfieldTowns(sources + "/airfield-towns.csv", index, places);
  // Two entries at the same spot are one place: keep the better described.
  std::vector<Place> unique;
  for (const Place& p : places) {
    auto twin = std::find_if(unique.begin(), unique.end(), [&](const Place& q) {
      return std::fabs(q.lon - p.lon) < 1e-4 && std::fabs(q.lat - p.lat) < 1e-4;
    });
    if (twin == unique.end()) unique.push_back(p);
    else if (p.population > twin->population) *twin = p;
  }
  KeepOnePlacePerName(unique, index);
  MarkSeats(sources + "/seats.csv", index, unique);
  // A seat from the seat table outranks a namesake of the lists elsewhere in
  // its region (a "Canela" 55 km inland of the comuna of that name).
  KeepOnePlacePerName(unique, index);
  std::stable_sort(unique.begin(), unique.end(), [](const Place& a, const Place& b) {
    return a.code != b.code ? a.code < b.code : a.name < b.name;
  });
  const long moved = std::count_if(unique.begin(), unique.end(), [](const Place& p) { return p.moved; });
  std::printf("places=%zu moved onto land=%ld\n", unique.size(), moved);
  return unique;
}

GeometryPtr Ellipse(double lon, double lat, double eastKm, double northKm, int vertices) {
  OGRLinearRing ring;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2 * M_PI * i / vertices;
    ring.addPoint(lon + eastKm * std::cos(a) / (111.32 * std::cos(lat * M_PI / 180)), lat + northKm * std::sin(a) / 110.57);
  }
  ring.closeRings();
  auto* polygon = new OGRPolygon;
  polygon->addRing(&ring);
  return GeometryPtr(polygon);
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

void AddLines(JsonLayer& layer, const OGRGeometry& g, const std::map<std::string, std::string>& values) {
  const auto type = wkbFlatten(g.getGeometryType());
  if (type == wkbLineString) {
    if (!g.IsEmpty()) layer.Add(g, values);
  } else if (type == wkbMultiLineString || type == wkbGeometryCollection) {
    const auto* c = g.toGeometryCollection();
    for (int i = 0; i < c->getNumGeometries(); ++i) AddLines(layer, *c->getGeometryRef(i), values);
  }
}

// Lines of a geometry merged into as few as possible.
GeometryPtr Merged(const OGRGeometry& g) {
  OGRMultiLineString lines;
  std::vector<const OGRGeometry*> stack = {&g};
  while (!stack.empty()) {
    const OGRGeometry* part = stack.back();
    stack.pop_back();
    const auto type = wkbFlatten(part->getGeometryType());
    if (type == wkbLineString) lines.addGeometry(part);
    else if (type == wkbMultiLineString || type == wkbGeometryCollection) {
      const auto* c = part->toGeometryCollection();
      for (int i = c->getNumGeometries() - 1; i >= 0; --i) stack.push_back(c->getGeometryRef(i));
    }
  }
  GeometryPtr out(lines.clone());
  GEOSContextHandle_t ctx = OGRGeometry::createGEOSContext();
  GEOSGeom geos = out->exportToGEOS(ctx);
  GeometryPtr result;
  if (geos) {
    GEOSGeom m = GEOSLineMerge_r(ctx, geos);
    if (m) {
      result.reset(OGRGeometryFactory::createFromGEOS(ctx, m));
      GEOSGeom_destroy_r(ctx, m);
    }
    GEOSGeom_destroy_r(ctx, geos);
  }
  OGRGeometry::freeGEOSContext(ctx);
  return result ? std::move(result) : std::move(out);
}

// ---- the steps of main, in the order it runs them -------------------------

// The division of the land: the comunas on the true coast, the regions of the
// menu joined from them (one outline a directory, in the order of kDirs) and
// Chile as the union of the regions.
struct Division {
  std::vector<LandPiece> land;
  std::vector<Comuna> comunas;
  std::vector<GeometryPtr> outlines;
  GeometryPtr chile;
};

// Builds the division and writes the outline of every region and of Chile.
Division DivideTheLand(const std::string& sources, const std::string& work) {
  Division division;
  // The simplified division maps hold self-crossing rings that are
  // repaired on reading; GEOS's notes about them are not news.
  CPLPushErrorHandler(CPLQuietErrorHandler);
  division.land = ReadLand(sources + "/land.geojson");
  division.comunas = ReadComunas(sources + "/comunas-bcn.geojson");
  CPLPopErrorHandler();
  ShapeComunas(division.comunas, division.land, ReadLand(sources + "/argentina-dcw.geojson"));
  for (size_t d = 0; d < kDirs.size(); ++d) {
    std::vector<const OGRGeometry*> parts;
    for (const Comuna& c : division.comunas) {
      if (c.dir == int(d)) parts.push_back(c.shape.get());
    }
    division.outlines.push_back(UnionOfPolygons(parts));
    if (division.outlines.back()->IsEmpty()) Fail("empty region " + kDirs[d].id);
    JsonLayer out(work + "/outline_" + kDirs[d].id + ".geojson", wkbMultiPolygon, {});
    out.Add(*division.outlines.back(), {});
  }
  std::vector<const OGRGeometry*> everything;
  for (auto& g : division.outlines) everything.push_back(g.get());
  division.chile = UnionOfPolygons(everything);
  {
    JsonLayer out(work + "/outline_Chile.geojson", wkbMultiPolygon, {});
    out.Add(*division.chile, {});
  }
  return division;
}

// The model raster, the zones with the zone table, and the isolines.
void WriteModel(const OGRGeometry& chile, const std::string& sources, const std::string& work,
                const std::string& data) {
  const ModelGrid grid = BuildModel(chile);
  PrintStations(grid, sources + "/etp_stations.csv");
  WriteModelRaster(grid, work + "/etp_model.tif");
  WriteZones(grid, work + "/zones.geojson", data + "/evapo.txt");
  WriteIsolines(grid, work + "/isolines.geojson");
}

// The comuna table (every code of the division map with its name, in code
// order) and the comuna coverage.
void WriteComunas(const std::string& sources, const std::string& work, const std::string& data,
                  const std::vector<Comuna>& comunas) {
  std::ofstream table(data + "/Comunas.txt", std::ios::binary);
  GDALDataset* ds = OpenVector(sources + "/comunas-bcn.geojson");
  std::map<int, std::string> names;
  for (auto& f : *ds->GetLayer(0)) {
    if (f->GetFieldAsInteger("cod_comuna") > 0) names[f->GetFieldAsInteger("cod_comuna")] = OfficialComunaName(f->GetFieldAsString("Comuna"));
  }
  GDALClose(ds);
  for (const auto& [code, name] : names) table << code << " " << atacor::Utf8ToLatin1(name) << "\r\n";
  JsonLayer layer(work + "/comunas.geojson", wkbMultiPolygon,
                  {{"code", OFTInteger}, {"name", OFTString}, {"dir", OFTString}});
  for (const Comuna& c : comunas) {
    if (c.shape->IsEmpty()) continue;
    layer.Add(*c.shape, {{"code", std::to_string(c.code)}, {"name", c.name}, {"dir", kDirs[size_t(c.dir)].id}});
  }
}

bool IsCapital(const Place& p) { return p.name == kDirs[size_t(p.dir)].capital || p.name == kNationalCapital; }

// The class of a place in the twelve-region division: 10 a capital, 11 a
// town, 12 the rest.
int PlaceClass(const Place& p) {
  return IsCapital(p) ? 10 : (p.population >= 40000 || p.feature == "PPLA2") ? 11 : 12;
}

// A place's label at one view, in UTM metres.
struct Label {
  size_t place;
  int type;
  double height;
  double x, y;
};

// The scale, in pixels per metre, of the view of a region: its extent with
// the importer's margin in a map area of about 680 x 560 pixels.
double ViewScale(const OGRGeometry& outline, double margin, OGRCoordinateTransformation& toUtm) {
  OGREnvelope e;
  outline.getEnvelope(&e);
  double xs[4] = {e.MinX, e.MaxX, e.MinX, e.MaxX}, ys[4] = {e.MinY, e.MinY, e.MaxY, e.MaxY};
  toUtm.Transform(4, xs, ys);
  const double w = *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4) + 2 * margin;
  const double h = *std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4) + 2 * margin;
  return std::min(680 / w, 560 / h);
}

// Chooses, in order of importance (class, then the comunas' seats, then
// population), which labels of one view keep their height: a label that would overlap a kept one (text of about 0.55 em a
// letter) gets a height too small to be drawn at that view. The heights by
// place.
std::map<size_t, double> KeepLabelHeights(std::vector<Label>& labels, double scale, const std::vector<Place>& places) {
  std::stable_sort(labels.begin(), labels.end(), [&](const Label& a, const Label& b) {
    if (a.type != b.type) return a.type < b.type;
    if (places[a.place].seat != places[b.place].seat) return places[a.place].seat;
    return places[a.place].population > places[b.place].population;
  });
  struct Box {
    double x0, y0, x1, y1;
  };
  std::vector<Box> kept;
  std::map<size_t, double> heights;
  for (const Label& l : labels) {
    const double size = std::min(15.0, l.height * scale);  // pixels, as drawn
    double height = l.height;
    if (size >= 2) {
      const double width = 0.55 * size * double(atacor::Utf8ToLatin1(places[l.place].name).size());
      const Box box{l.x * scale - 6, l.y * scale - size - 2, l.x * scale + width + 6, l.y * scale + size + 2};
      bool clash = false;
      for (const Box& k : kept) clash |= box.x0 < k.x1 && k.x0 < box.x1 && box.y0 < k.y1 && k.y0 < box.y1;
      if (clash) height = 1.5 / scale;  // under two pixels: not drawn at this view
      else kept.push_back(box);
    }
    heights[l.place] = height;
  }
  return heights;
}

// The label heights of every place at the view of its region, and of the
// major places (capitals, cities of 150,000 or more and the places Natural
// Earth ranks 6 or higher: Puerto Aysén, Puerto Natales, Puerto Williams)
// at the view of Chile.
struct LabelHeights {
  std::map<size_t, double> region, chile;
};

// Labels that would overlap an earlier (more important) one at the view of
// their whole region get a text height too small to be drawn there; they
// appear once the user zooms in, and the place search still finds them.
LabelHeights ChooseLabelHeights(const std::vector<Place>& places, const Division& division) {
  OGRSpatialReference wgs84, utm;
  wgs84.SetWellKnownGeogCS("WGS84");
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  utm.importFromEPSG(32719);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> toUtm(OGRCreateCoordinateTransformation(&wgs84, &utm));
  if (!toUtm) Fail("no transformation to UTM 19 S");
  std::vector<std::vector<Label>> byDir(kDirs.size());
  std::vector<Label> major;
  for (size_t i = 0; i < places.size(); ++i) {
    const Place& p = places[i];
    const bool capital = IsCapital(p);
    const int type = PlaceClass(p);
    double x = p.lon, y = p.lat;
    toUtm->Transform(1, &x, &y);
    byDir[size_t(p.dir)].push_back({i, type, capital ? 5000.0 : type == 11 ? 3500.0 : 2500.0, x, y});
    if (capital || p.population >= 150000 || p.rank <= 6) major.push_back({i, type, capital ? 25000.0 : 18000.0, x, y});
  }
  LabelHeights heights;
  for (size_t d = 0; d < kDirs.size(); ++d) {
    const double scale = ViewScale(*division.outlines[d], 15000, *toUtm);
    for (const auto& [i, h] : KeepLabelHeights(byDir[d], scale, places)) heights.region[i] = h;
  }
  heights.chile = KeepLabelHeights(major, ViewScale(*division.chile, 30000, *toUtm), places);
  return heights;
}

// Places: names with the class of the twelve-region division, their label
// heights and their population (which orders the labels of one class when
// the viewer places them).
void WritePlaceNames(const std::string& work, const std::vector<Place>& places, const LabelHeights& heights) {
  JsonLayer names(work + "/toponimo.geojson", wkbPoint,
                  {{"name", OFTString}, {"dir", OFTString}, {"code", OFTInteger}, {"class", OFTInteger},
                   {"height", OFTReal}, {"major", OFTInteger}, {"chile_height", OFTReal},
                   {"population", OFTInteger}});
  for (size_t i = 0; i < places.size(); ++i) {
    const Place& p = places[i];
    const bool major = heights.chile.count(i) > 0;
    OGRPoint point(p.lon, p.lat);
    names.Add(point, {{"name", p.name}, {"dir", kDirs[size_t(p.dir)].id}, {"code", std::to_string(p.code)},
                      {"class", std::to_string(PlaceClass(p))}, {"height", Num(heights.region.at(i))},
                      {"major", major ? "1" : "0"}, {"chile_height", Num(major ? heights.chile.at(i) : 18000)},
                      {"population", std::to_string(p.population)}});
  }
}

// Urban areas: a disc whose area grows with the population, joined where
// towns touch and cut to the land of the region.
void WriteUrbanAreas(const std::string& work, const std::vector<Place>& places,
                     const std::vector<GeometryPtr>& outlines) {
  std::map<int, std::vector<GeometryPtr>> discs;
  for (const Place& p : places) {
    if (p.population < 20000) continue;
    const double km = std::max(1.5, 0.9 * std::sqrt(p.population / 10000.0));
    discs[p.dir].push_back(Ellipse(p.lon, p.lat, km, km, 32));
  }
  JsonLayer urban(work + "/urban.geojson", wkbPolygon, {{"dir", OFTString}});
  for (auto& [dir, list] : discs) {
    std::vector<const OGRGeometry*> parts;
    for (auto& d : list) parts.push_back(d.get());
    GeometryPtr joined = UnionOfPolygons(parts);
    GeometryPtr onLand = Polygonal(GeometryPtr(joined->Intersection(outlines[size_t(dir)].get())));
    const auto* pieces = onLand->toGeometryCollection();
    for (int i = 0; i < pieces->getNumGeometries(); ++i) urban.Add(*pieces->getGeometryRef(i), {{"dir", kDirs[size_t(dir)].id}});
  }
}

// Roads: each route drawn leg by leg through its points. A ferry leg is
// left out (the road stops at the shore and goes on from the far side); any
// other leg that runs over the sea or a lake stops the build, so a road is
// never drawn across the water.
void WriteRoads(const std::string& sources, const std::string& work, const std::vector<LandPiece>& land,
                const std::vector<GeometryPtr>& lakes) {
  std::ifstream in(sources + "/routes.txt", std::ios::binary);
  if (!in) Fail("cannot open " + sources + "/routes.txt");
  std::vector<atacor::sample::Route> routes;
  std::string error;
  if (!atacor::sample::ParseRoutes(std::string(std::istreambuf_iterator<char>(in), {}), routes, error)) {
    Fail("routes.txt: " + error);
  }
  std::vector<const OGRGeometry*> landGeometries, lakeGeometries;
  for (const auto& piece : land) landGeometries.push_back(piece.polygon.get());
  for (const auto& lake : lakes) lakeGeometries.push_back(lake.get());
  const atacor::sample::WaterCheck water(landGeometries, lakeGeometries);
  JsonLayer roads(work + "/roads.geojson", wkbLineString, {{"name", OFTString}});
  int legs = 0, ferries = 0;
  double longest = 0;
  for (const auto& route : routes) {
    OGRLineString path;
    auto flush = [&]() {
      if (path.getNumPoints() >= 2) roads.Add(path, {{"name", route.name}});
      path.empty();
    };
    for (size_t i = 0; i < route.points.size(); ++i) {
      const auto& p = route.points[i];
      if (p.ferry) {
        ++ferries;
        flush();
      } else if (i > 0) {
        const auto& q = route.points[i - 1];
        const auto wet = water.LongestWetRun(q.lon, q.lat, p.lon, p.lat);
        if (wet.km > atacor::sample::kMaxWetRunKm) {
          char where[64];
          std::snprintf(where, sizeof where, "%.4f %.4f", wet.lon, wet.lat);
          Fail("routes.txt: " + route.name + ": the leg from '" + (q.name.empty() ? "waypoint" : q.name) + "' to '" +
               (p.name.empty() ? "waypoint" : p.name) + "' runs " + Num(wet.km) + " km over water at " + where +
               " (add waypoints on land, or mark a ferry with ~)");
        }
        longest = std::max(longest, wet.km);
        ++legs;
      }
      path.addPoint(p.lon, p.lat);
    }
    flush();
  }
  std::printf("roads: %zu routes, %d legs on land (longest piece over water %.2f km), %d ferry legs left out\n",
              routes.size(), legs, longest, ferries);
}

// Salt flats: ellipses of value -1 (the viewer's grey salt-flat fill).
void WriteSaltFlats(const std::string& sources, const std::string& work) {
  JsonLayer salares(work + "/salares.geojson", wkbPolygon, {{"name", OFTString}, {"value", OFTInteger}});
  for (const std::string& line : Lines(sources + "/salares.csv")) {
    const auto f = Split(line, ',');
    if (f.size() != 5) Fail("bad salt flat line: " + line);
    GeometryPtr ring = Ellipse(std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]), 40);
    salares.Add(*ring, {{"name", f[0]}, {"value", "-1"}});
  }
}

// Hydrography: rivers as lines, lakes as rings of value 7 (blue fill), from
// the shoreline database's extracts and the drawn water it lacks (a river,
// reservoirs and small lakes). The lake extract holds near-copies of many
// rings (the contouring traces some shores twice): a ring that lies mostly
// within one already kept is left out. Returns the lakes kept.
std::vector<GeometryPtr> WriteHydrography(const std::string& sources, const std::string& work) {
  JsonLayer hidro(work + "/hidro.geojson", wkbUnknown, {{"value", OFTInteger}});
  std::vector<GeometryPtr> lakeSources = ReadGeometries(sources + "/lakes.geojson");
  int rivers = 0, drawnLakes = 0;
  for (auto& g : ReadGeometries(sources + "/rivers.geojson")) hidro.Add(*g, {{"value", "1"}}), ++rivers;
  for (auto& g : ReadGeometries(sources + "/water-drawn.geojson")) {
    const auto type = wkbFlatten(g->getGeometryType());
    if (type == wkbLineString || type == wkbMultiLineString) {
      hidro.Add(*g, {{"value", "1"}}), ++rivers;
    } else if (type == wkbPolygon || type == wkbMultiPolygon) {
      lakeSources.push_back(std::move(g)), ++drawnLakes;
    } else {
      Fail("water-drawn.geojson: a feature is neither a line nor a polygon");
    }
  }
  std::printf("rivers=%d drawn lakes=%d\n", rivers, drawnLakes);
  std::vector<GeometryPtr> lakes;
  int copies = 0;
  for (auto& g : lakeSources) {
    GeometryPtr lake = Polygonal(std::move(g));
    const double area = lake->toMultiPolygon()->get_Area();
    if (!(area > 0)) continue;
    bool copy = false;
    for (const auto& kept : lakes) {
      if (!lake->Intersects(kept.get())) continue;
      GeometryPtr common(lake->Intersection(kept.get()));
      const double shared = common ? Polygonal(std::move(common))->toMultiPolygon()->get_Area() : 0;
      if (shared > 0.5 * area || shared > 0.5 * kept->toMultiPolygon()->get_Area()) copy = true;
      if (copy) break;
    }
    if (copy) {
      ++copies;
      continue;
    }
    hidro.Add(*lake, {{"value", "7"}});
    lakes.push_back(std::move(lake));
  }
  std::printf("lakes=%zu near-copies left out=%d\n", lakes.size(), copies);
  return lakes;
}

// Boundaries: between regions, the national border, the coastline. All
// three come from the same outlines as the comunas, so lines and fills agree.
void WriteBoundaries(const std::string& work, const Division& division) {
  const std::vector<GeometryPtr>& outlines = division.outlines;
  JsonLayer limits(work + "/limites.geojson", wkbLineString, {{"kind", OFTString}});
  for (size_t a = 0; a < outlines.size(); ++a) {
    GeometryPtr boundaryA(outlines[a]->Boundary());
    OGREnvelope ea;
    outlines[a]->getEnvelope(&ea);
    for (size_t b = a + 1; b < outlines.size(); ++b) {
      OGREnvelope eb;
      outlines[b]->getEnvelope(&eb);
      if (!EnvelopesMeet(ea, eb)) continue;
      GeometryPtr boundaryB(outlines[b]->Boundary());
      GeometryPtr shared(boundaryA->Intersection(boundaryB.get()));
      if (shared && !shared->IsEmpty()) AddLines(limits, *Merged(*shared), {{"kind", "region"}});
    }
  }
  // The national border: the edge of the comunas over land.
  std::vector<const OGRGeometry*> traced;
  for (const Comuna& c : division.comunas) traced.push_back(c.traced.get());
  GeometryPtr reach = UnionOfPolygons(traced);
  GeometryPtr reachEdge(reach->Boundary());
  OGREnvelope chileEnvelope;
  division.chile->getEnvelope(&chileEnvelope);
  for (const auto& piece : division.land) {
    if (!EnvelopesMeet(chileEnvelope, piece.envelope)) continue;
    GeometryPtr border(reachEdge->Intersection(piece.polygon.get()));
    if (border && !border->IsEmpty()) AddLines(limits, *Merged(*border), {{"kind", "border"}});
    // The coast: the shore of the land within Chile.
    GeometryPtr shore(piece.polygon->Boundary());
    GeometryPtr coast(shore->Intersection(reach.get()));
    if (coast && !coast->IsEmpty()) AddLines(limits, *Merged(*coast), {{"kind", "coast"}});
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: atacor-sample-gen SOURCES_DIR WORK_DIR DATA_DIR\n");
    return 2;
  }
  const std::string sources = argv[1], work = argv[2], data = argv[3];
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(data);
  GDALAllRegister();

  const Division division = DivideTheLand(sources, work);
  WriteModel(*division.chile, sources, work, data);
  WriteComunas(sources, work, data, division.comunas);
  const std::vector<Place> places = ReadPlaces(sources, division.comunas);
  WritePlaceNames(work, places, ChooseLabelHeights(places, division));
  WriteUrbanAreas(work, places, division.outlines);
  const std::vector<GeometryPtr> lakes = WriteHydrography(sources, work);
  WriteRoads(sources, work, division.land, lakes);
  WriteSaltFlats(sources, work);
  WriteBoundaries(work, division);
  return 0;
}
