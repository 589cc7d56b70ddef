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
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "common/encoding.h"
#include "data/generator/etp_model.h"

namespace {

using atacor::sample::MonthlyEvapotranspiration;
using atacor::sample::ZoneOfAnnual;

struct GeometryDeleter {
  void operator()(OGRGeometry* g) const { OGRGeometryFactory::destroyGeometry(g); }
};
using GeometryPtr = std::unique_ptr<OGRGeometry, GeometryDeleter>;

// Region directories of the viewer's menu and the admin-1 codes they join
// (Los Ríos is part of Los Lagos in the outlines).
struct RegionDir {
  std::string id;         // file-name-safe key
  std::vector<std::string> codes;
  int number;             // official region number of the comuna codes
};
const std::vector<RegionDir> kDirs = {
    {"1ERA", {"TA", "AP"}, 1}, {"2DA", {"AN"}, 2},     {"3RA", {"AT"}, 3},      {"4TA", {"CO"}, 4},
    {"5_METRO", {"VS", "RM"}, 5}, {"6TA", {"LI"}, 6},  {"7MA", {"ML"}, 7},      {"8VA", {"BI", "NB"}, 8},
    {"9NA", {"AR"}, 9},    {"10MA", {"LG"}, 10},        {"11VA", {"AI"}, 11},    {"12VA", {"MA"}, 12},
};
// Official region number of each admin-1 code, for comunas without a code.
const std::map<std::string, int> kRegionNumber = {
    {"TA", 1}, {"AN", 2}, {"AT", 3}, {"CO", 4}, {"VS", 5}, {"LI", 6}, {"ML", 7}, {"BI", 8},
    {"AR", 9}, {"LG", 10}, {"AI", 11}, {"MA", 12}, {"RM", 13}, {"AP", 15}, {"NB", 16}};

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

GeometryPtr UnionOf(const std::vector<const OGRGeometry*>& parts) {
  GeometryPtr all;
  for (const OGRGeometry* g : parts) {
    if (!all) all.reset(g->clone());
    else all.reset(all->Union(g));
  }
  return all;
}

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

GDALDataset* MemRaster(GDALDataType type) {
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDataset* ds = mem->Create("", kColumns, kRows, 1, type, nullptr);
  double gt[6] = {kWest, kStep, 0, kNorth, 0, -kStep};
  ds->SetGeoTransform(gt);
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  ds->SetSpatialRef(&wgs84);
  return ds;
}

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
  // Cover three cells beyond the coast so that points on the shore read a value.
  grid.covered = grid.land;
  for (int pass = 0; pass < 3; ++pass) {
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

// Polygons of the zone classes, and the zone table from the mean monthly
// shares of the cells of each zone.
void WriteZones(const ModelGrid& grid, const std::string& path, const std::string& tablePath) {
  GDALDataset* zones = MemRaster(GDT_Byte);
  std::vector<uint8_t> classes(grid.annual.size(), 0);
  std::array<std::array<double, 12>, 11> shares{};
  std::array<long, 11> cells{};
  for (size_t i = 0; i < classes.size(); ++i) {
    if (grid.annual[i] <= 0) continue;
    const int z = ZoneOfAnnual(grid.annual[i]);
    classes[i] = uint8_t(z);
    for (int m = 0; m < 12; ++m) shares[z - 1][m] += grid.monthly[i][m] / grid.annual[i];
    ++cells[z - 1];
  }
  GDALRasterBand* band = zones->GetRasterBand(1);
  if (band->RasterIO(GF_Write, 0, 0, kColumns, kRows, classes.data(), kColumns, kRows, GDT_Byte, 0, 0) != CE_None) {
    Fail("zone raster");
  }
  band->SetNoDataValue(0);
  // Specks of fewer than 30 cells join their neighbours.
  GDALSieveFilter(GDALRasterBand::ToHandle(band), GDALGetMaskBand(GDALRasterBand::ToHandle(band)),
                  GDALRasterBand::ToHandle(band), 30, 8, nullptr, nullptr, nullptr);
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("Memory");
  GDALDataset* vector = mem->Create("", 0, 0, 0, GDT_Unknown, nullptr);
  OGRLayer* layer = vector->CreateLayer("zones", nullptr, wkbPolygon, nullptr);
  OGRFieldDefn field("zone", OFTInteger);
  layer->CreateField(&field);
  GDALPolygonize(GDALRasterBand::ToHandle(band), GDALGetMaskBand(GDALRasterBand::ToHandle(band)),
                 OGRLayer::ToHandle(layer), 0, nullptr, nullptr, nullptr);
  JsonLayer out(path, wkbPolygon, {{"zone", OFTInteger}});
  for (auto& feature : *layer) {
    GeometryPtr simple(feature->GetGeometryRef()->SimplifyPreserveTopology(0.006));
    if (!simple || simple->IsEmpty()) continue;
    out.Add(*simple, {{"zone", std::to_string(feature->GetFieldAsInteger(0))}});
  }
  GDALClose(vector);
  GDALClose(zones);

  // Percentages with one decimal; the rounding remainder goes to the
  // largest month so that every row sums to exactly 100.0.
  std::ofstream table(tablePath);
  for (int z = 0; z < 11; ++z) {
    std::array<long, 12> tenths{};
    long sum = 0;
    int largest = 0;
    for (int m = 0; m < 12; ++m) {
      const double share = cells[z] ? shares[z][m] / cells[z] : 1.0 / 12;
      tenths[m] = std::lround(share * 1000);
      sum += tenths[m];
      if (tenths[m] > tenths[largest]) largest = m;
    }
    tenths[largest] += 1000 - sum;
    for (int m = 0; m < 12; ++m) table << (m ? " " : "") << tenths[m] / 10 << "." << tenths[m] % 10;
    table << "\n";
  }
  std::printf("zones:");
  for (int z = 0; z < 11; ++z) std::printf(" %d=%ld", z + 1, cells[z]);
  std::printf("\n");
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

// ---- places, comunas, roads, urban areas, salt flats ----------------------

struct Place {
  std::string name;  // UTF-8
  double lon, lat;
  long population;
  std::string feature;
  std::string muni;
  std::string region;  // admin-1 code, "" outside Chile
  int code = 0;        // comuna code
};

std::vector<Place> ReadPlaces(const std::string& path, const std::map<std::string, GeometryPtr>& regions) {
  std::vector<Place> places;
  GDALDataset* ds = OpenVector(path);
  for (auto& f : *ds->GetLayer(0)) {
    const OGRPoint* p = f->GetGeometryRef()->toPoint();
    Place place{f->GetFieldAsString("name"), p->getX(), p->getY(), long(f->GetFieldAsInteger64("population")),
                f->GetFieldAsString("feature"), f->GetFieldAsString("muni"), "", 0};
    if (place.name.find(',') != std::string::npos) continue;  // descriptive names, not places
    for (const auto& [code, outline] : regions) {
      if (outline->Contains(p)) place.region = code;
    }
    if (place.region.empty()) continue;
    places.push_back(place);
  }
  GDALClose(ds);
  // Two entries at the same spot are one place: keep the better described.
  std::vector<Place> unique;
  for (const Place& p : places) {
    auto twin = std::find_if(unique.begin(), unique.end(),
                             [&](const Place& q) { return std::fabs(q.lon - p.lon) < 1e-4 && std::fabs(q.lat - p.lat) < 1e-4; });
    if (twin == unique.end()) unique.push_back(p);
    else if (p.population > twin->population) *twin = p;
  }
  // Comuna codes: the official code when the source gives one that no
  // earlier place took (the more populous place keeps it), otherwise
  // R9NN: the region number, 9 and a serial (no official code has a
  // province digit above 6).
  std::vector<size_t> order(unique.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return unique[a].population > unique[b].population; });
  std::set<int> taken;
  for (size_t i : order) {
    if (unique[i].muni.empty()) continue;
    const int code = std::atoi(unique[i].muni.c_str());
    if (code > 0 && taken.insert(code).second) unique[i].code = code;
  }
  std::map<int, int> serial;
  for (Place& p : unique) {
    if (p.code) continue;
    const int region = kRegionNumber.at(p.region);
    p.code = region * 1000 + 900 + (++serial[region]);
  }
  std::sort(unique.begin(), unique.end(), [](const Place& a, const Place& b) { return a.code < b.code; });
  return unique;
}

// Voronoi cell of one seat among the seats of its region, clipped to the
// region: the bounding box cut by the bisector half-plane of every other
// seat, in a local metric (longitude scaled by the cosine of latitude).
GeometryPtr VoronoiCell(const Place& seat, const std::vector<const Place*>& others, const OGRGeometry& region) {
  const double k = std::cos(seat.lat * M_PI / 180);
  std::vector<std::pair<double, double>> cell = {{-80 * k, -60}, {-60 * k, -60}, {-60 * k, -15}, {-80 * k, -15}};
  const double sx = seat.lon * k, sy = seat.lat;
  for (const Place* other : others) {
    if (other == &seat) continue;
    const double ox = other->lon * k, oy = other->lat;
    // Keep points closer to the seat: (p - m) . (o - s) <= 0.
    const double nx = ox - sx, ny = oy - sy, mx = (ox + sx) / 2, my = (oy + sy) / 2;
    std::vector<std::pair<double, double>> next;
    for (size_t i = 0; i < cell.size(); ++i) {
      const auto a = cell[i], b = cell[(i + 1) % cell.size()];
      const double da = (a.first - mx) * nx + (a.second - my) * ny;
      const double db = (b.first - mx) * nx + (b.second - my) * ny;
      if (da <= 0) next.push_back(a);
      if ((da < 0) != (db < 0) && da != db) {
        const double t = da / (da - db);
        next.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
      }
    }
    cell = std::move(next);
    if (cell.size() < 3) return nullptr;
  }
  OGRLinearRing ring;
  for (const auto& [x, y] : cell) ring.addPoint(x / k, y);
  ring.closeRings();
  OGRPolygon polygon;
  polygon.addRing(&ring);
  return GeometryPtr(polygon.Intersection(&region));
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

  // Region outlines by admin-1 code, and their unions by directory.
  std::map<std::string, GeometryPtr> regions;
  for (const auto& [code, number] : kRegionNumber) {
    auto geometries = ReadGeometries(sources + "/regions/CL-" + code + ".json");
    // Continental Chile and its coastal islands only: the oceanic islands
    // (Juan Fernandez, Rapa Nui, ...) lie far outside the raster's grid and
    // would stretch the region's extent across the Pacific.
    std::vector<GeometryPtr> kept;
    for (auto& g : geometries) {
      GeometryPtr multi(OGRGeometryFactory::forceToMultiPolygon(g.release()));
      const OGRGeometryCollection* polygons = multi->toGeometryCollection();
      for (int i = 0; i < polygons->getNumGeometries(); ++i) {
        OGREnvelope e;
        polygons->getGeometryRef(i)->getEnvelope(&e);
        if (e.MinX > -76.5) kept.emplace_back(polygons->getGeometryRef(i)->clone());
      }
    }
    std::vector<const OGRGeometry*> parts;
    for (auto& g : kept) parts.push_back(g.get());
    regions[code] = UnionOf(parts);
    if (!regions[code]) Fail("empty outline CL-" + code);
  }
  std::vector<const OGRGeometry*> everything;
  for (auto& [code, g] : regions) everything.push_back(g.get());
  GeometryPtr chile = UnionOf(everything);
  for (const RegionDir& dir : kDirs) {
    std::vector<const OGRGeometry*> parts;
    for (const auto& code : dir.codes) parts.push_back(regions.at(code).get());
    JsonLayer out(work + "/outline_" + dir.id + ".geojson", wkbMultiPolygon, {});
    out.Add(*UnionOf(parts), {});
  }
  {
    JsonLayer out(work + "/outline_Chile.geojson", wkbMultiPolygon, {});
    out.Add(*chile, {});
  }

  // Model raster, zones and isolines.
  const ModelGrid grid = BuildModel(*chile);
  WriteModelRaster(grid, work + "/etp_model.tif");
  WriteZones(grid, work + "/zones.geojson", data + "/evapo.txt");
  WriteIsolines(grid, work + "/isolines.geojson");

  // Places: comuna table, comuna cells, place names, urban areas.
  const std::vector<Place> places = ReadPlaces(sources + "/places.geojson", regions);
  if (places.size() > 400) Fail("more than 400 comunas");
  {
    std::ofstream table(data + "/Comunas.txt", std::ios::binary);
    for (const Place& p : places) table << p.code << " " << atacor::Utf8ToLatin1(p.name) << "\r\n";
  }
  {
    JsonLayer comunas(work + "/comunas.geojson", wkbMultiPolygon,
                      {{"code", OFTInteger}, {"name", OFTString}, {"region", OFTString}});
    JsonLayer names(work + "/toponimo.geojson", wkbPoint,
                    {{"name", OFTString}, {"region", OFTString}, {"class", OFTInteger}, {"height", OFTReal},
                     {"major", OFTInteger}, {"chile_height", OFTReal}});
    for (const Place& seat : places) {
      std::vector<const Place*> neighbours;
      for (const Place& p : places) {
        if (p.region == seat.region) neighbours.push_back(&p);
      }
      GeometryPtr cell = VoronoiCell(seat, neighbours, *regions.at(seat.region));
      if (cell && !cell->IsEmpty()) {
        comunas.Add(*cell, {{"code", std::to_string(seat.code)}, {"name", seat.name}, {"region", seat.region}});
      }
      // Larger towns get a larger class and text.
      const bool capital = seat.feature == "PPLA" || seat.feature == "PPLC";
      const int type = capital ? 10 : (seat.population >= 40000 || seat.feature == "PPLA2") ? 11 : 12;
      const double height = capital ? 5000 : type == 11 ? 3500 : 2500;
      const bool major = capital || seat.population >= 150000;
      OGRPoint point(seat.lon, seat.lat);
      names.Add(point, {{"name", seat.name}, {"region", seat.region}, {"class", std::to_string(type)},
                        {"height", Num(height)}, {"major", major ? "1" : "0"},
                        {"chile_height", Num(capital ? 25000 : 18000)}});
    }
  }
  {
    // Urban areas: a disc whose area grows with the population, joined
    // where towns touch.
    std::map<std::string, std::vector<GeometryPtr>> discs;
    for (const Place& p : places) {
      if (p.population < 20000) continue;
      const double km = std::max(1.5, 0.9 * std::sqrt(p.population / 10000.0));
      discs[p.region].push_back(Ellipse(p.lon, p.lat, km, km, 32));
    }
    JsonLayer urban(work + "/urban.geojson", wkbPolygon, {{"region", OFTString}});
    for (auto& [region, list] : discs) {
      std::vector<const OGRGeometry*> parts;
      for (auto& d : list) parts.push_back(d.get());
      GeometryPtr joined = UnionOf(parts);
      if (!joined) continue;
      OGRGeometryCollection* pieces = nullptr;
      GeometryPtr multi(OGRGeometryFactory::forceToMultiPolygon(joined.release()));
      pieces = multi->toGeometryCollection();
      for (int i = 0; i < pieces->getNumGeometries(); ++i) urban.Add(*pieces->getGeometryRef(i), {{"region", region}});
    }
  }
  {
    // Roads through the towns they join.
    JsonLayer roads(work + "/roads.geojson", wkbLineString, {{"name", OFTString}});
    for (const std::string& line : Lines(sources + "/routes.txt")) {
      const auto fields = Split(line, '|');
      if (fields.size() != 2) Fail("bad route line: " + line);
      OGRLineString path;
      for (const std::string& town : Split(fields[1], ';')) {
        auto p = std::find_if(places.begin(), places.end(), [&](const Place& q) { return q.name == town; });
        if (p == places.end()) {
          std::fprintf(stderr, "atacor-sample-gen: %s: no place '%s', skipped\n", fields[0].c_str(), town.c_str());
          continue;
        }
        path.addPoint(p->lon, p->lat);
      }
      if (path.getNumPoints() >= 2) roads.Add(path, {{"name", fields[0]}});
    }
  }
  {
    JsonLayer salares(work + "/salares.geojson", wkbPolygon, {{"name", OFTString}, {"value", OFTInteger}});
    for (const std::string& line : Lines(sources + "/salares.csv")) {
      const auto f = Split(line, ',');
      if (f.size() != 5) Fail("bad salt flat line: " + line);
      GeometryPtr ring = Ellipse(std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]), 40);
      // Value -1 selects the viewer's grey salt-flat fill.
      salares.Add(*ring, {{"name", f[0]}, {"value", "-1"}});
    }
  }
  {
    // Hydrography: rivers as lines, lakes as rings of value 7 (blue fill).
    JsonLayer hidro(work + "/hidro.geojson", wkbUnknown, {{"value", OFTInteger}});
    for (auto& g : ReadGeometries(sources + "/rivers.geojson")) hidro.Add(*g, {{"value", "1"}});
    for (auto& g : ReadGeometries(sources + "/lakes.geojson")) hidro.Add(*g, {{"value", "7"}});
  }
  {
    // Boundaries: every region's outline, national borders, coastline.
    JsonLayer limits(work + "/limites.geojson", wkbUnknown, {{"kind", OFTString}});
    // Only the borders between regions: the outlines' sea side would
    // double the shoreline.
    for (auto& [code, outline] : regions) {
      std::vector<const OGRGeometry*> others;
      for (auto& [otherCode, other] : regions) {
        if (otherCode != code) others.push_back(other.get());
      }
      GeometryPtr near(UnionOf(others)->Buffer(0.01));
      GeometryPtr boundary(outline->Boundary());
      if (!boundary || !near) continue;
      GeometryPtr shared(boundary->Intersection(near.get()));
      if (shared && !shared->IsEmpty()) limits.Add(*shared, {{"kind", "region"}});
    }
    for (auto& g : ReadGeometries(sources + "/borders.geojson")) limits.Add(*g, {{"kind", "border"}});
    for (auto& g : ReadGeometries(sources + "/coast.geojson")) limits.Add(*g, {{"kind", "coast"}});
  }
  std::printf("places=%zu\n", places.size());
  return 0;
}
