// atacor-fields [--data DIR] REGION INPUT [-o OUTPUT] [--layer NAME] [--id FIELD]
//               [--cultivo NAME | --campo-cultivo FIELD [--campo-riego FIELD]]
//               [--inicio DD/MM] [--riego METHOD]
// atacor-fields --version
// Evapotranspiration and water demand of every field (polygon or
// multipolygon) of a GIS layer that GDAL reads, in any coordinate system:
// its area, the comuna and zone at a point inside it, the area-weighted mean
// annual value of the raster cells it covers, the twelve months from its
// zone's shares and the water that makes up (annual mm x hectares x 10 m3);
// with a crop (one for every field, or each field's from a column of the
// layer) the crop's evapotranspiration and the gross volumes its irrigation
// method must apply on the field (field_crop.h).
// CSV on standard output or in OUTPUT.csv; any other OUTPUT extension that a
// GDAL vector driver writes gives a layer with the field geometries (UTM
// zone 19 S) and the same columns.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <geos_c.h>
#include <ogr_api.h>
#include <ogrsf_frmts.h>

#include "common/encoding.h"
#include "common/printfnumbers.h"
#include "common/texttools.h"
#include "common/version.h"
#include "platform/processors.h"
#include "platform/savefile.h"
#include "tools/fields/field_crop.h"
#include "tools/fields/field_geometry.h"
#include "tools/fields/field_lanes.h"
#include "tools/fields/field_values.h"
#include "viewer/query/pointquery.h"
#include "viewer/query/querydata.h"

namespace {

using namespace atacor;

constexpr int kDone = 0;
constexpr int kBadArguments = 2;

const char kUsage[] =
    "usage: atacor-fields [--data DIR] REGION INPUT [-o OUTPUT] [--layer NAME] [--id FIELD]\n"
    "                     [--cultivo NAME | --campo-cultivo FIELD [--campo-riego FIELD]]\n"
    "                     [--inicio DD/MM] [--riego METHOD]\n"
    "       atacor-fields --version\n"
    "  REGION  a region directory as the viewer's menu names it (REGIONES/5_METRO, Chile)\n"
    "  INPUT   any vector source GDAL reads (shapefile, GeoPackage, GeoJSON, KML, CSV with WKT)\n"
    "  OUTPUT  .csv (the default is CSV on standard output) or any GDAL vector format by extension\n"
    "  NAME    a crop of cultivos.txt for every field; FIELD a column of INPUT holding each field's\n"
    "          crop (or its irrigation method); the crop columns give its evapotranspiration and\n"
    "          the gross volumes to apply, not the net requirement after rain\n";

const char* const kColumns[] = {"id",  "area_ha", "comuna", "zona", "anual_mm", "ene", "feb", "mar", "abr",
                                "may", "jun",     "jul",    "ago",  "sep",      "oct", "nov", "dic", "demanda_m3"};
constexpr int kColumnCount = 18;

struct Options {
  std::string data, region, input, output, layer, idField;
  fields::CropOptions crop;
};

bool ParseArguments(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--data" && hasValue) {
      o.data = argv[++i];
    } else if (a == "-o" && hasValue) {
      o.output = argv[++i];
    } else if (a == "--layer" && hasValue) {
      o.layer = argv[++i];
    } else if (a == "--id" && hasValue) {
      o.idField = argv[++i];
    } else if (a == "--cultivo" && hasValue) {
      o.crop.request.crop = Utf8ToLatin1(argv[++i]);
    } else if (a == "--inicio" && hasValue) {
      o.crop.request.start = Utf8ToLatin1(argv[++i]);
    } else if (a == "--riego" && hasValue) {
      o.crop.request.method = Utf8ToLatin1(argv[++i]);
    } else if (a == "--campo-cultivo" && hasValue) {
      o.crop.cropColumn = argv[++i];
    } else if (a == "--campo-riego" && hasValue) {
      o.crop.methodColumn = argv[++i];
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return false;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return false;
  // One source of crops; a season start, a method or a method column only with one.
  const fields::CropOptions& c = o.crop;
  if (!c.request.crop.empty() && !c.cropColumn.empty()) return false;
  if (!c.Given() && (!c.request.start.empty() || !c.request.method.empty())) return false;
  if (!c.methodColumn.empty() && (c.cropColumn.empty() || !c.request.method.empty())) return false;
  o.region = positional[0];
  o.input = positional[1];
  return true;
}

// A path the user gave, made absolute before --data moves the working directory.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  std::filesystem::path p = std::filesystem::absolute(path, error);
  return error ? path : p.string();
}

std::string RegionDirectory(std::string dir) {
  for (char& c : dir)
    if (c == '/') c = '\\';
  while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  return dir;
}

// printf's "%.*f", cut to the 63 characters the row has always kept (only
// values beyond 1e60 are that long).
std::string Fixed(double value, int decimals) {
  char buffer[kPrintfFixedRoom];
  const char* end = WritePrintfFixed(buffer, value, decimals);
  return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(end - buffer), 63));
}

// The answers of one field, as texts ("" where there is none), in the order
// of the output's columns.
struct FieldRow {
  std::vector<std::string> values;
};

// The output's columns: the field's own, then a crop's when one is asked for.
std::vector<const char*> OutputColumns(bool crop) {
  std::vector<const char*> columns(kColumns, kColumns + kColumnCount);
  if (crop) columns.insert(columns.end(), fields::kCropColumns, fields::kCropColumns + fields::kCropColumnCount);
  return columns;
}

// The polygons of an OGR geometry as a Shape; false when it holds none.
bool ToShape(const OGRGeometry* geometry, fields::Shape& shape) {
  if (!geometry) return false;
  OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
  if (type == wkbPolygon) {
    const auto* polygon = geometry->toPolygon();
    fields::Polygon p;
    for (const OGRLinearRing* ring : *polygon) {
      fields::Ring r(static_cast<size_t>(ring->getNumPoints()));
      for (int i = 0; i < ring->getNumPoints(); ++i) r[static_cast<size_t>(i)] = {ring->getX(i), ring->getY(i)};
      p.rings.push_back(std::move(r));
    }
    if (!p.rings.empty()) shape.push_back(std::move(p));
    return true;
  }
  if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
    bool any = false;
    for (const OGRGeometry* part : *geometry->toGeometryCollection()) any = ToShape(part, shape) || any;
    return any;
  }
  return false;  // points and lines are no fields
}

// Whether ToShape finds polygons in the geometry (without copying them).
bool HoldsPolygons(const OGRGeometry* geometry) {
  if (!geometry) return false;
  OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
  if (type == wkbPolygon) return true;
  if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
    for (const OGRGeometry* part : *geometry->toGeometryCollection())
      if (HoldsPolygons(part)) return true;
  }
  return false;
}

// Only the polygonal parts of a repaired geometry (MakeValid may return
// lines or points beside them for collapsed pieces).
std::unique_ptr<OGRGeometry> PolygonalPart(std::unique_ptr<OGRGeometry> geometry) {
  if (!geometry) return nullptr;
  OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
  if (type == wkbPolygon || type == wkbMultiPolygon) return geometry;
  if (type != wkbGeometryCollection) return nullptr;
  auto multi = std::make_unique<OGRMultiPolygon>();
  for (const OGRGeometry* part : *geometry->toGeometryCollection()) {
    OGRwkbGeometryType t = wkbFlatten(part->getGeometryType());
    if (t == wkbPolygon) multi->addGeometry(part);
    if (t == wkbMultiPolygon)
      for (const OGRPolygon* p : *part->toMultiPolygon()) multi->addGeometry(p);
  }
  if (multi->IsEmpty()) return nullptr;
  return multi;
}

class Output {
 public:
  virtual ~Output() = default;
  virtual bool Write(const FieldRow& row, const OGRGeometry* geometry) = 0;
  // Ends the output: false, with why, when it could not be written whole
  // (an output file then stays as it was before the run).
  virtual bool Close(std::string& why) = 0;
  // Ends it without putting anything in place, after a row could not be
  // written: why not.
  virtual std::string Discard() = 0;
};

// CSV on standard output, or saved to a file whole or not at all. Rows are
// gathered in one buffer and written a block at a time.
class CsvOutput : public Output {
 public:
  CsvOutput(std::unique_ptr<FileSave> save, const std::vector<const char*>& columns)
      : save_(std::move(save)), file_(save_ ? save_->Stream() : stdout) {
    if (!file_) return;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i) buffer_ += ',';
      buffer_ += columns[i];
    }
    buffer_ += '\n';
  }
  bool Write(const FieldRow& row, const OGRGeometry*) override {
    if (!file_) return false;
    for (size_t i = 0; i < row.values.size(); ++i) {
      if (i) buffer_ += ',';
      buffer_ += CsvQuoted(row.values[i]);
    }
    buffer_ += '\n';
    return buffer_.size() < kBlock || Flush();
  }
  bool Close(std::string& why) override {
    if (!Flush()) {
      why = failure_;
      if (save_) save_->Abandon();
      return false;
    }
    if (save_) {
      if (save_->Commit() != SaveOutcome::kFailed) return true;
      why = save_->Error();
      return false;
    }
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    why = std::strerror(errno);
    return false;
  }
  std::string Discard() override {
    if (save_) save_->Abandon();
    return failure_;
  }

 private:
  static constexpr size_t kBlock = 1 << 16;

  // Writes what the buffer holds; false, with why in failure_, when the file takes it not.
  bool Flush() {
    if (!file_) return false;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() &&
        failure_.empty())
      failure_ = std::strerror(errno);
    buffer_.clear();
    if (std::ferror(file_) && failure_.empty()) failure_ = std::strerror(errno);
    return failure_.empty();
  }

  std::unique_ptr<FileSave> save_;
  std::FILE* file_;
  std::string buffer_;
  std::string failure_;
};

// The GDAL driver that writes files with this extension, or "".
std::string DriverForExtension(std::string extension) {
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, std::string> drivers = {
      {".gpkg", "GPKG"},      {".shp", "ESRI Shapefile"}, {".geojson", "GeoJSON"}, {".json", "GeoJSON"},
      {".kml", "KML"},        {".fgb", "FlatGeobuf"},     {".gml", "GML"},         {".sqlite", "SQLite"},
      {".gpx", "GPX"},        {".tab", "MapInfo File"},   {".mif", "MapInfo File"}, {".dxf", "DXF"},
      {".geojsonl", "GeoJSONSeq"}, {".ods", "ODS"},       {".xlsx", "XLSX"}};
  auto it = drivers.find(extension);
  return it == drivers.end() ? std::string() : it->second;
}

// A layer of a GDAL vector format, written into a directory of temporaries
// beside the output (drivers may make several files and scratch files) and
// put in place when whole. Some drivers (GeoJSON, KML, GML) let a failed
// write pass: the layer is read back, and must hold every row written.
class OgrOutput : public Output {
 public:
  bool Open(const std::string& path, const std::string& driverName, const OGRSpatialReference& utm,
            const std::vector<const char*>& columns, std::string& why) {
    driverName_ = driverName;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
    if (!driver) return false;
    if (!save_.Begin(path)) {
      why = save_.Error();
      return false;
    }
    dataset_.reset(driver->Create(save_.InsidePath().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    OGRSpatialReference layerSrs(utm);
    layer_ = dataset_ ? dataset_->CreateLayer(kLayerName, &layerSrs, wkbMultiPolygon, nullptr) : nullptr;
    if (!layer_) {
      why = CPLGetLastErrorMsg();
      return false;
    }
    for (const char* column : columns) {
      const std::string name = column;
      const OGRFieldType type = name == "id" || name == "comuna" || name == "cultivo" || name == "riego" ? OFTString
                                : name == "zona"                                                       ? OFTInteger
                                                                                                       : OFTReal;
      OGRFieldDefn field(column, type);
      if (layer_->CreateField(&field) != OGRERR_NONE) return false;
    }
    transaction_ = dataset_->StartTransaction() == OGRERR_NONE;  // drivers without transactions write directly
    return true;
  }
  bool Write(const FieldRow& row, const OGRGeometry* geometry) override {
    OGRFeature feature(layer_->GetLayerDefn());
    for (size_t i = 0; i < row.values.size(); ++i)
      if (!row.values[i].empty()) feature.SetField(static_cast<int>(i), row.values[i].c_str());
    if (geometry) {
      std::unique_ptr<OGRGeometry> multi(OGRGeometryFactory::forceToMultiPolygon(geometry->clone()));
      feature.SetGeometry(multi.get());
    }
    if (layer_->CreateFeature(&feature) != OGRERR_NONE) {
      failure_ = DriverError("writing a row");
      return false;
    }
    ++rows_;
    return true;
  }
  bool Close(std::string& why) override {
    if (!dataset_) return false;
    CPLErrorReset();
    if (transaction_ && dataset_->CommitTransaction() != OGRERR_NONE) save_.Fail(DriverError("finishing the layer"));
    dataset_.reset();  // closing writes what is left
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) save_.Fail(DriverError("closing"));
    if (!save_.Failed()) CheckReadsBack();
    if (save_.Commit()) return true;
    why = save_.Error();
    return false;
  }
  std::string Discard() override {
    dataset_.reset();
    save_.Abandon();
    return failure_;
  }

 private:
  static constexpr const char* kLayerName = "campos";

  static std::string DriverError(const char* when) {
    const char* message = CPLGetLastErrorMsg();
    return std::string("the driver failed ") + when + (message && *message ? std::string(": ") + message : "");
  }
  void CheckReadsBack() {
    // A sequence of one feature reads as a GeoJSON feature.
    const char* const allowed[] = {driverName_.c_str(), driverName_ == "GeoJSONSeq" ? "GeoJSON" : nullptr, nullptr};
    std::unique_ptr<GDALDataset> back(
        GDALDataset::Open(save_.InsidePath().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, allowed, nullptr, nullptr));
    OGRLayer* layer = back ? back->GetLayerByName(kLayerName) : nullptr;
    if (back && !layer) layer = back->GetLayer(0);
    if (!layer || layer->GetFeatureCount(TRUE) < rows_)
      save_.Fail("the file written does not read back whole (" + std::to_string(rows_) +
                 " rows written; a full disk?)");
  }

  struct Closer {
    void operator()(GDALDataset* d) const { GDALClose(d); }
  };
  DirectorySave save_;
  std::string driverName_;
  std::unique_ptr<GDALDataset, Closer> dataset_;
  OGRLayer* layer_ = nullptr;
  bool transaction_ = false;
  long long rows_ = 0;
  std::string failure_;
};

// A source without a coordinate system: degrees when every coordinate could
// be a longitude and latitude, UTM zone 19 S metres otherwise.
bool LooksGeographic(OGRLayer* layer) {
  OGREnvelope extent;
  if (layer->GetExtent(&extent, TRUE) != OGRERR_NONE) return false;
  return extent.MinX >= -180 && extent.MaxX <= 180 && extent.MinY >= -90 && extent.MaxY <= 90;
}

class Progress {
 public:
  explicit Progress(long long total) : total_(total), shown_(isatty(STDERR_FILENO) != 0) {}
  void Step(long long done) {
    if (!shown_) return;
    auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - last_ < std::chrono::milliseconds(500)) return;
    last_ = now;
    double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\ratacor-fields: %lld / %lld fields, %.0f a second   ", done, total_,
                 seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
    if (done >= total_) std::fputc('\n', stderr);
  }

 private:
  long long total_;
  bool shown_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_ = start_;
};

// Makes the paths the user gave absolute and enters the data directory.
bool EnterDataDirectory(Options& options) {
  options.input = Absolute(options.input);
  options.output = Absolute(options.output);
  if (!options.data.empty() && chdir(options.data.c_str()) != 0) {
    std::fprintf(stderr, "atacor-fields: cannot enter data directory %s: %s\n", options.data.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

// The layer of fields and the columns read from it (-1: none asked for).
struct FieldSource {
  std::unique_ptr<GDALDataset> dataset;
  OGRLayer* layer = nullptr;
  int idIndex = -1, cropIndex = -1, methodIndex = -1;
};

// The index of the layer's column of that name; true without a name (index
// -1) and when the layer has the column.
bool FindColumn(OGRLayer& layer, const std::string& name, int& index) {
  index = -1;
  if (name.empty()) return true;
  index = layer.GetLayerDefn()->GetFieldIndex(name.c_str());
  if (index >= 0) return true;
  std::fprintf(stderr, "atacor-fields: layer %s has no field %s\n", layer.GetName(), name.c_str());
  return false;
}

bool OpenFieldSource(const Options& options, FieldSource& source) {
  source.dataset.reset(
      GDALDataset::Open(options.input.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (!source.dataset) {
    std::fprintf(stderr, "atacor-fields: cannot read %s as a vector source\n", options.input.c_str());
    return false;
  }
  source.layer = options.layer.empty() ? source.dataset->GetLayer(0)
                                       : source.dataset->GetLayerByName(options.layer.c_str());
  if (!source.layer) {
    std::fprintf(stderr, "atacor-fields: %s has no layer %s\n", options.input.c_str(),
                 options.layer.empty() ? "at all" : options.layer.c_str());
    return false;
  }
  return FindColumn(*source.layer, options.idField, source.idIndex) &&
         FindColumn(*source.layer, options.crop.cropColumn, source.cropIndex) &&
         FindColumn(*source.layer, options.crop.methodColumn, source.methodIndex);
}

// From the layer's coordinate system (or the one its coordinates suggest when
// it names none) to utm; nullptr, with a message, when there is no way.
std::unique_ptr<OGRCoordinateTransformation> TransformationToUtm(OGRLayer& layer, const std::string& input,
                                                                 const OGRSpatialReference& utm) {
  OGRSpatialReference assumed;
  const OGRSpatialReference* from = layer.GetSpatialRef();
  if (!from) {
    bool degrees = LooksGeographic(&layer);
    assumed.importFromEPSG(degrees ? 4326 : 32719);
    assumed.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    from = &assumed;
    std::fprintf(stderr, "atacor-fields: %s names no coordinate system; taken as %s\n", input.c_str(),
                 degrees ? "WGS 84 longitude and latitude" : "UTM zone 19 S metres");
  }
  OGRSpatialReference source84(*from);
  source84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> toUtm(OGRCreateCoordinateTransformation(&source84, &utm));
  if (!toUtm) {
    std::fprintf(stderr, "atacor-fields: no transformation from the layer's coordinate system to UTM zone 19 S\n");
  }
  return toUtm;
}

// The crop table and the one crop of every field, when crops are asked for.
struct FieldCrops {
  CropTable table;
  CropChoice everyField;
};

bool ReadFieldCrops(const fields::CropOptions& crop, FieldCrops& crops) {
  if (!crop.Given()) return true;
  std::vector<CropTableProblem> problems;
  const CropTableStatus status = ReadCropTable(crops.table, problems);
  if (status != CropTableStatus::kRead) {
    std::fprintf(stderr, "atacor-fields: %s\n",
                 status == CropTableStatus::kMissing ? "the data directory has no crop table cultivos.txt"
                                                     : Latin1ToUtf8(CropTableMessage(problems)).c_str());
    return false;
  }
  if (crop.request.crop.empty()) return true;
  const CropRequestProblem problem = ResolveCropRequest(crops.table, crop.request, crops.everyField);
  if (problem != CropRequestProblem::kNone) {
    std::fprintf(stderr, "atacor-fields: %s\n", Latin1ToUtf8(CropRequestMessage(problem, crop.request)).c_str());
    return false;
  }
  return true;
}

// Standard output, a CSV file or a layer of any GDAL vector format, by the
// output's extension; nullptr, with a message, when it cannot be written.
std::unique_ptr<Output> OpenOutput(const Options& options, const OGRSpatialReference& utm,
                                   const std::vector<const char*>& columns) {
  std::error_code same;
  if (!options.output.empty() && std::filesystem::equivalent(options.input, options.output, same)) {
    std::fprintf(stderr, "atacor-fields: the output %s is the input; choose another name\n", options.output.c_str());
    return nullptr;
  }
  if (options.output.empty()) return std::make_unique<CsvOutput>(nullptr, columns);
  std::string extension = std::filesystem::path(options.output).extension().string();
  std::string lower = extension;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string why;
  if (lower == ".csv" || lower == ".txt") {
    auto save = std::make_unique<FileSave>();
    if (save->Begin(options.output) && save->Stream()) return std::make_unique<CsvOutput>(std::move(save), columns);
    std::fprintf(stderr, "atacor-fields: cannot write %s: %s\n", options.output.c_str(), save->Error().c_str());
    return nullptr;
  }
  std::string driver = DriverForExtension(extension);
  auto ogr = std::make_unique<OgrOutput>();
  if (driver.empty() || !ogr->Open(options.output, driver, utm, columns, why)) {
    std::fprintf(stderr, "atacor-fields: cannot write %s%s\n", options.output.c_str(),
                 driver.empty() ? " (no vector format for its extension)" : why.empty() ? "" : (": " + why).c_str());
    return nullptr;
  }
  return ogr;
}

std::string FieldId(OGRFeature& feature, int idIndex) {
  return idIndex >= 0 ? std::string(feature.GetFieldAsString(idIndex))
                      : std::to_string(static_cast<long long>(feature.GetFID()));
}

// Why GEOS finds a geometry invalid, with where: "self-intersection at
// 346500 6297000".
std::string InvalidityReason(const OGRGeometry& geometry) {
  std::string reason = "not valid";
  GEOSContextHandle_t context = OGRGeometry::createGEOSContext();
  if (GEOSGeom shape = geometry.exportToGEOS(context)) {
    if (char* text = GEOSisValidReason_r(context, shape)) {
      reason = text;
      GEOSFree_r(context, text);
    }
    GEOSGeom_destroy_r(context, shape);
  }
  OGRGeometry::freeGEOSContext(context);
  // GEOS writes "Self-intersection[346500 6297000]".
  const size_t open = reason.find('[');
  if (open != std::string::npos && reason.back() == ']')
    reason = reason.substr(0, open) + " at " + reason.substr(open + 1, reason.size() - open - 2);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

// The feature's polygons in UTM zone 19 S, repaired when invalid, and their
// rings in shape; nullptr, with a message, when the field is skipped. The
// lines for standard error are added to messages.
std::unique_ptr<OGRGeometry> UtmFieldGeometry(OGRFeature& feature, const std::string& id,
                                              OGRCoordinateTransformation& toUtm, fields::Shape& shape,
                                              std::string& messages) {
  // The feature's own geometry, taken from it: nothing else reads it.
  std::unique_ptr<OGRGeometry> geometry(feature.StealGeometry());
  if (!HoldsPolygons(geometry.get())) {
    messages += "atacor-fields: feature " + id + " is not a polygon; skipped\n";
    return nullptr;
  }
  if (geometry->transform(&toUtm) != OGRERR_NONE) {
    messages += "atacor-fields: feature " + id + " cannot be brought to UTM zone 19 S; skipped\n";
    return nullptr;
  }
  shape.clear();
  ToShape(geometry.get(), shape);
  // A single ring whose edges certainly meet only at their shared vertices is
  // valid; GEOS's full test (a tenth of a field's time) decides the others.
  if (fields::CertainlySimpleRing(shape) || geometry->IsValid()) return geometry;
  // A field covers what its rings enclose, parts that overlap counted once:
  // the structure method keeps every shell and takes the holes away, where
  // the linework method counted an overlap as outside.
  const char* const structure[] = {"METHOD=STRUCTURE", nullptr};
  std::unique_ptr<OGRGeometry> repaired =
      PolygonalPart(std::unique_ptr<OGRGeometry>(geometry->MakeValid(structure)));
  const std::string why = InvalidityReason(*geometry);
  if (!repaired || !repaired->IsValid()) {
    messages += "atacor-fields: feature " + id + " has an invalid geometry (" + why +
                ") that cannot be repaired; skipped\n";
    return nullptr;
  }
  messages += "atacor-fields: feature " + id + " had an invalid geometry (" + why +
              "); repaired as the area its outer rings enclose together, less its holes\n";
  shape.clear();
  ToShape(repaired.get(), shape);
  return repaired;
}

// What a field's figures are read from: the region's query context (with
// the lane's raster session), its tables and the lane's GEOS context.
struct RegionAnswers {
  const QueryContext& query;
  const QueryData& data;
  PeTiffSession& session;
  GEOSContextHandle_t geos;
};

// GEOS's point on the field's surface: straight from its rings for a polygon
// or multipolygon of plane coordinates, through OGR's conversion otherwise
// (the same point either way, from the same coordinates).
std::optional<fields::XY> FieldPointOnSurface(const OGRGeometry& geometry, const fields::Shape& shape,
                                              GEOSContextHandle_t geos) {
  const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
  if ((type == wkbPolygon || type == wkbMultiPolygon) && !geometry.Is3D() && !geometry.IsMeasured())
    if (auto point = fields::PointOnSurface(geos, shape, type == wkbMultiPolygon)) return point;
  OGRGeometryH point = OGR_G_PointOnSurface(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(&geometry)));
  std::optional<fields::XY> found;
  if (point && !OGR_G_IsEmpty(point)) found = fields::XY{OGR_G_GetX(point, 0), OGR_G_GetY(point, 0)};
  if (point) OGR_G_DestroyGeometry(point);
  return found;
}

// A field's area and monthly millimetres (when its zone gives them), which
// its crop's figures are computed from.
struct FieldFigures {
  double hectares = 0;
  std::array<double, kMonthCount> months{};
  bool hasMonths = false;
};

// Writes the field's own columns into row: area, comuna and zone at a point
// inside it (GEOS's point on surface), the mean annual value of its cells,
// the months from the zone's shares and the demand.
FieldFigures FillFieldColumns(const OGRGeometry& geometry, const fields::Shape& shape, const RegionAnswers& region,
                              FieldRow& row) {
  FieldFigures figures;
  figures.hectares = fields::ShapeArea(shape) / 10000.0;
  row.values[1] = Fixed(figures.hectares, 2);
  std::optional<int> zone;
  if (const std::optional<fields::XY> point = FieldPointOnSurface(geometry, shape, region.geos)) {
    std::string comuna = ComunaNameAt(region.query, point->x, point->y);
    row.values[2] = comuna == " " ? std::string() : Latin1ToUtf8(comuna);
    zone = PolygonValueAt(*region.query.map, kZoneCover, point->x, point->y);
  }
  std::optional<double> annual = fields::MeanAnnual(shape, region.data.raster, region.session);
  if (!annual) return figures;
  row.values[4] = Fixed(*annual, 1);
  row.values[17] = Fixed(std::round(*annual * figures.hectares * 10), 0);
  // The months from the zone's shares, when the zone has a row that holds any.
  if (!zone || *zone < 1 || *zone > kZoneCount) return figures;
  const auto& shares = region.data.zones[static_cast<size_t>(*zone - 1)];
  bool any = false;
  for (float share : shares) any = any || share != 0;
  if (!any) return figures;
  row.values[3] = std::to_string(*zone);
  for (int m = 0; m < kMonthCount; ++m) {
    figures.months[static_cast<size_t>(m)] = *annual * static_cast<double>(shares[static_cast<size_t>(m)]) * 0.01;
    row.values[5 + m] = Fixed(figures.months[static_cast<size_t>(m)], 1);
  }
  figures.hasMonths = true;
  return figures;
}

// Writes the crop columns of the field's crop: the one of every field, or its
// own from the layer (none when its column is empty). False, with a message
// added to messages, when the field's own crop cannot be resolved.
bool FillCropColumns(OGRFeature& feature, const std::string& id, const FieldSource& source,
                     const fields::CropOptions& crop, const FieldCrops& crops, const FieldFigures& figures,
                     FieldRow& row, std::string& messages) {
  CropChoice choice = crops.everyField;
  bool resolved = true;
  if (source.cropIndex >= 0) {
    const CropRequest request =
        fields::FieldCropRequest(crop, feature.GetFieldAsString(source.cropIndex),
                                 source.methodIndex >= 0 ? feature.GetFieldAsString(source.methodIndex) : "");
    const CropRequestProblem problem =
        request.crop.empty() ? CropRequestProblem::kNone : ResolveCropRequest(crops.table, request, choice);
    if (problem != CropRequestProblem::kNone) {
      messages += "atacor-fields: feature " + id + ": " + Latin1ToUtf8(CropRequestMessage(problem, request)) +
                  "; no crop figures\n";
      resolved = false;
    }
  }
  if (choice.crop && figures.hasMonths) {
    const std::vector<std::string> values = fields::CropColumnValues(choice, figures.hectares, figures.months);
    std::copy(values.begin(), values.end(), row.values.begin() + kColumnCount);
  }
  return resolved;
}

// How the rows went.
struct RowCounts {
  long long skipped = 0;   // fields without a usable geometry
  long long cropless = 0;  // fields whose own crop could not be resolved
  bool writeFailed = false;
};

// One field on its way from the layer to its row.
struct FieldJob {
  std::unique_ptr<OGRFeature> feature;
  std::string id;
  std::string messages;                  // its lines for standard error
  std::unique_ptr<OGRGeometry> geometry;  // none when the field is skipped
  FieldRow row;
  bool cropless = false;
};

// What one lane works with: the transformation to UTM (the caller's, or a
// clone of it that is the lane's own), a raster session, the query context
// that reads through it and a GEOS context.
struct Lane {
  Lane(OGRCoordinateTransformation& transformation, std::unique_ptr<OGRCoordinateTransformation> clone,
       const QueryContext& regionQuery, const QueryData& data)
      : owned(std::move(clone)),
        toUtm(owned ? owned.get() : &transformation),
        session(data.raster),
        query(regionQuery),
        geos(GEOS_init_r()) {
    query.session = &session;
  }
  ~Lane() { GEOS_finish_r(geos); }
  Lane(const Lane&) = delete;
  Lane& operator=(const Lane&) = delete;
  std::unique_ptr<OGRCoordinateTransformation> owned;
  OGRCoordinateTransformation* toUtm;
  PeTiffSession session;
  QueryContext query;
  GEOSContextHandle_t geos;
};

// What every field's row is made from.
struct FieldWork {
  const FieldSource& source;
  const QueryData& data;
  const fields::CropOptions& crop;
  const FieldCrops& crops;
  std::size_t columnCount;
};

// The field's geometry, row and messages.
void AnswerField(FieldJob& job, Lane& lane, const FieldWork& work) {
  fields::Shape shape;
  job.geometry = UtmFieldGeometry(*job.feature, job.id, *lane.toUtm, shape, job.messages);
  if (!job.geometry) return;
  job.row.values.assign(work.columnCount, std::string());
  job.row.values[0] = job.id;
  const RegionAnswers region{lane.query, work.data, lane.session, lane.geos};
  const FieldFigures figures = FillFieldColumns(*job.geometry, shape, region, job.row);
  if (work.crop.Given() &&
      !FillCropColumns(*job.feature, job.id, work.source, work.crop, work.crops, figures, job.row, job.messages))
    job.cropless = true;
}

// Fields a batch; with many fields and more than one processor, a batch is
// answered on lanes (at most kMostLanes) while the one before it is written
// and the next read.
constexpr std::size_t kBatch = 512;
constexpr int kMostLanes = 4;

// Up to kBatch features of the layer, with their ids, into jobs.
void ReadBatch(FieldSource& source, std::vector<FieldJob>& jobs) {
  jobs.clear();
  while (jobs.size() < kBatch) {
    std::unique_ptr<OGRFeature> feature(source.layer->GetNextFeature());
    if (!feature) break;
    FieldJob job;
    job.id = FieldId(*feature, source.idIndex);
    job.feature = std::move(feature);
    jobs.push_back(std::move(job));
  }
}

// The jobs' messages and rows in order; false when a row cannot be written
// (then what came after it is left out, as if never read).
bool WriteBatch(std::vector<FieldJob>& jobs, Progress& progress, long long& done, Output& output, RowCounts& counts) {
  for (FieldJob& job : jobs) {
    progress.Step(++done);
    std::fputs(job.messages.c_str(), stderr);
    if (!job.geometry) {
      ++counts.skipped;
      continue;
    }
    if (job.cropless) ++counts.cropless;
    if (!output.Write(job.row, job.geometry.get())) {
      counts.writeFailed = true;
      return false;
    }
  }
  return true;
}

// One row a field of the source, in the layer's order, until a row cannot be
// written. The rows and messages are the same on any number of lanes.
RowCounts WriteFieldRows(FieldSource& source, OGRCoordinateTransformation& toUtm, const QueryContext& query,
                         const FieldWork& work, Output& output) {
  RowCounts counts;
  const long long total = source.layer->GetFeatureCount(TRUE);
  Progress progress(total);
  long long done = 0;
  source.layer->ResetReading();
  std::vector<FieldJob> jobs, next;
  int lanes = total > static_cast<long long>(2 * kBatch) ? std::min(kMostLanes, UsableProcessors()) : 1;
  if (lanes > 1 && !std::unique_ptr<OGRCoordinateTransformation>(toUtm.Clone())) lanes = 1;
  if (lanes == 1) {
    Lane lane(toUtm, nullptr, query, work.data);
    for (ReadBatch(source, jobs); !jobs.empty(); ReadBatch(source, jobs)) {
      for (FieldJob& job : jobs) AnswerField(job, lane, work);
      if (!WriteBatch(jobs, progress, done, output, counts)) break;
    }
    return counts;
  }
  // Each lane's state is made and ended in its own thread: a transformation
  // is used only by the thread that cloned it.
  std::vector<std::unique_ptr<Lane>> states(static_cast<std::size_t>(lanes));
  std::vector<FieldJob>* answering = &jobs;
  fields::Lanes threads(
      lanes,
      [&](int k) {
        states[static_cast<std::size_t>(k)] = std::make_unique<Lane>(
            toUtm, std::unique_ptr<OGRCoordinateTransformation>(toUtm.Clone()), query, work.data);
      },
      [&](int k, std::size_t i) { AnswerField((*answering)[i], *states[static_cast<std::size_t>(k)], work); },
      [&](int k) { states[static_cast<std::size_t>(k)].reset(); });
  // While the lanes answer one batch, the one before it is written and the
  // one after it read.
  std::vector<FieldJob> answered;
  ReadBatch(source, jobs);
  while (!jobs.empty()) {
    answering = &jobs;
    threads.Begin(jobs.size());
    if (!WriteBatch(answered, progress, done, output, counts)) {
      threads.Finish();
      return counts;
    }
    ReadBatch(source, next);
    threads.Finish();
    std::swap(answered, jobs);
    std::swap(jobs, next);
  }
  WriteBatch(answered, progress, done, output, counts);
  return counts;
}

int Run(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return kBadArguments;
  }
  if (!EnterDataDirectory(options)) return kBadArguments;

  GDALAllRegister();
  CPLSetErrorHandler(CPLQuietErrorHandler);
  FieldSource source;
  if (!OpenFieldSource(options, source)) return kBadArguments;
  OGRSpatialReference utm;
  utm.importFromEPSG(32719);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> toUtm = TransformationToUtm(*source.layer, options.input, utm);
  if (!toUtm) return kBadArguments;

  QueryData data;
  if (!data.LoadRegion(RegionDirectory(options.region), kPointQueryCoverNames)) {
    std::fprintf(stderr, "atacor-fields: cannot open region %s\n", options.region.c_str());
    return kBadArguments;
  }
  const QueryContext query = data.Context();
  FieldCrops crops;
  if (!ReadFieldCrops(options.crop, crops)) return kBadArguments;

  const std::vector<const char*> columns = OutputColumns(options.crop.Given());
  std::unique_ptr<Output> output = OpenOutput(options, utm, columns);
  if (!output) return kBadArguments;
  const RowCounts counts =
      WriteFieldRows(source, *toUtm, query, FieldWork{source, data, options.crop, crops, columns.size()}, *output);
  std::string why;
  if (counts.writeFailed) why = output->Discard();
  if (counts.writeFailed || !output->Close(why)) {
    std::fprintf(stderr, "atacor-fields: cannot write %s: %s\n",
                 options.output.empty() ? "the rows" : options.output.c_str(), why.c_str());
    return kBadArguments;
  }
  return counts.skipped > 0 || counts.cropless > 0 ? kBadArguments : kDone;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("atacor-fields %s\n", atacor::kVersion);
    return kDone;
  }
  return Run(argc, argv);
}
