// Raster import: GDAL warp onto the viewer's grid and a small GeoTIFF writer.
#include "tools/import/raster_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include "tools/import/geometry_tools.h"

namespace atacor::import {
namespace {

class TiffBuilder {
 public:
  void U16(uint16_t v) { bytes_.push_back(char(v & 0xFF)), bytes_.push_back(char(v >> 8)); }
  void U32(uint32_t v) {
    U16(uint16_t(v & 0xFFFF));
    U16(uint16_t(v >> 16));
  }
  void F64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    U32(uint32_t(bits & 0xFFFFFFFFu));
    U32(uint32_t(bits >> 32));
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

struct Entry {
  uint16_t tag;
  uint16_t type;  // 2 ASCII, 3 SHORT, 4 LONG, 12 DOUBLE
  std::vector<double> values;  // for ASCII: the bytes, NUL included
};

size_t TypeSize(uint16_t type) { return type == 2 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 8; }

std::vector<double> AsciiValues(const std::string& text) {
  std::vector<double> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

}  // namespace

std::string GeoTiff16Bytes(const RasterGrid& grid, const std::vector<uint16_t>& samples) {
  const uint32_t rowBytes = uint32_t(grid.columns) * 2;
  // Strips of 16 rows, stored one after another right after the header.
  const uint32_t rowsPerStrip = 16;
  const uint32_t strips = (uint32_t(grid.rows) + rowsPerStrip - 1) / rowsPerStrip;
  const uint32_t dataOffset = 8;
  const uint32_t dataBytes = rowBytes * uint32_t(grid.rows);
  std::vector<double> offsets, counts;
  for (uint32_t s = 0; s < strips; ++s) {
    const uint32_t first = s * rowsPerStrip;
    const uint32_t n = std::min<uint32_t>(rowsPerStrip, uint32_t(grid.rows) - first);
    offsets.push_back(dataOffset + first * rowBytes);
    counts.push_back(n * rowBytes);
  }
  // GeoTIFF: corner of cell (0, 0) as the tie point, pixel-is-area.
  const double west = grid.West();
  const double north = grid.North();
  std::vector<Entry> entries = {
      {256, 4, {double(grid.columns)}},
      {257, 4, {double(grid.rows)}},
      {258, 3, {16}},
      {259, 3, {1}},
      {262, 3, {1}},
      {273, 4, offsets},
      {277, 3, {1}},
      {278, 4, {double(rowsPerStrip)}},
      {279, 4, counts},
      {284, 3, {1}},
      {339, 3, {1}},
      {33550, 12, {grid.cell, grid.cell, 0}},
      {33922, 12, {0, 0, 0, west, north, 0}},
      // Key directory: version 1.1.0, 3 keys: model type projected, raster
      // type pixel-is-area, projected CRS EPSG 32719.
      {34735, 3, {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32719}},
      // GDAL's no-data tag: the value as text.
      {42113, 2, AsciiValues(std::to_string(kNoData))},
  };

  TiffBuilder out;
  out.bytes() = "II";
  out.U16(42);
  const uint32_t ifdOffset = dataOffset + dataBytes + (dataBytes & 1);
  out.U32(ifdOffset);
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) out.U16(samples[size_t(r) * grid.columns + c]);
  }
  if (dataBytes & 1) out.bytes().push_back('\0');
  // Values too large for the entry go after the directory.
  uint32_t extra = ifdOffset + 2 + uint32_t(entries.size()) * 12 + 4;
  std::vector<uint32_t> extraOffsets;
  for (const auto& e : entries) {
    const size_t size = TypeSize(e.type) * e.values.size();
    extraOffsets.push_back(size > 4 ? extra : 0);
    if (size > 4) extra += uint32_t(size + (size & 1));
  }
  out.U16(uint16_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    out.U16(e.tag);
    out.U16(e.type);
    out.U32(uint32_t(e.values.size()));
    if (extraOffsets[i]) {
      out.U32(extraOffsets[i]);
    } else if (e.type == 2) {
      for (size_t k = 0; k < 4; ++k) out.bytes().push_back(k < e.values.size() ? char(e.values[k]) : '\0');
    } else if (e.type == 3) {
      out.U16(uint16_t(e.values[0]));
      out.U16(e.values.size() > 1 ? uint16_t(e.values[1]) : 0);
    } else {
      out.U32(uint32_t(e.values[0]));
    }
  }
  out.U32(0);  // no further directory
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!extraOffsets[i]) continue;
    const auto& e = entries[i];
    for (double v : e.values) {
      if (e.type == 2) out.bytes().push_back(char(v));
      else if (e.type == 3) out.U16(uint16_t(v));
      else if (e.type == 4) out.U32(uint32_t(v));
      else out.F64(v);
    }
    if ((TypeSize(e.type) * e.values.size()) & 1) out.bytes().push_back('\0');
  }
  return out.bytes();
}

namespace {

// Sizes the grid to cover the source's extent, reprojected, with whole cells
// from the fixed origin towards the east and the south.
bool SizeGridToSource(GDALDataset& input, RasterGrid& grid, std::string& error) {
  double gt[6];
  if (input.GetGeoTransform(gt) != CE_None) {
    error = "the raster has no georeference; give --size";
    return false;
  }
  OGRSpatialReference from;
  const OGRSpatialReference* sourceSrs = input.GetSpatialRef();
  if (sourceSrs) from = *sourceSrs; else from.SetWellKnownGeogCS("WGS84");
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference to;
  to.importFromEPSG(kUtm19South);
  to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> transform(OGRCreateCoordinateTransformation(&from, &to));
  if (!transform) {
    error = "cannot reproject the raster to UTM zone 19 south";
    return false;
  }
  double maxX = grid.originX, minY = grid.originY;
  const int w = input.GetRasterXSize(), h = input.GetRasterYSize();
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      double x = gt[0] + gt[1] * w * i / 20.0 + gt[2] * h * j / 20.0;
      double y = gt[3] + gt[4] * w * i / 20.0 + gt[5] * h * j / 20.0;
      if (transform->Transform(1, &x, &y)) {
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
      }
    }
  }
  grid.columns = int(std::ceil((maxX - grid.originX) / grid.cell + 0.5));
  grid.rows = int(std::ceil((grid.originY - minY) / grid.cell + 0.5));
  return true;
}

// Band 1 of the source resampled (bilinear) onto the grid, row by row from
// the north; cells without data hold -1.
bool WarpOntoGrid(GDALDataset& input, const std::string& source, const RasterGrid& grid, std::vector<float>& values,
                  std::string& error) {
  const double west = grid.West(), north = grid.North();
  const std::string te = std::to_string(west) + " " + std::to_string(north - grid.rows * grid.cell) + " " +
                         std::to_string(west + grid.columns * grid.cell) + " " + std::to_string(north);
  std::vector<std::string> args = {"-of", "MEM", "-t_srs", "EPSG:32719", "-r", "bilinear", "-ot", "Float32",
                                   "-dstnodata", "-1", "-ts", std::to_string(grid.columns),
                                   std::to_string(grid.rows), "-te"};
  for (const char* p = te.c_str(); *p;) {
    const char* space = std::strchr(p, ' ');
    args.emplace_back(p, space ? space - p : std::strlen(p));
    p = space ? space + 1 : p + std::strlen(p);
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  GDALWarpAppOptions* options = GDALWarpAppOptionsNew(argv.data(), nullptr);
  GDALDatasetH sourceHandle = GDALDataset::ToHandle(&input);
  int usageError = 0;
  DatasetPtr warped(GDALDataset::FromHandle(GDALWarp("", nullptr, 1, &sourceHandle, options, &usageError)));
  GDALWarpAppOptionsFree(options);
  if (!warped) {
    error = "resampling " + source + " failed";
    return false;
  }
  values.assign(size_t(grid.columns) * grid.rows, 0.0f);
  if (warped->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, grid.columns, grid.rows, values.data(), grid.columns,
                                         grid.rows, GDT_Float32, 0, 0) != CE_None) {
    error = "reading the resampled raster failed";
    return false;
  }
  return true;
}

// Marks the cells that a polygon of the clip source touches (1) and the
// others (0).
bool MarkCellsInsideClip(const std::string& clip, const RasterGrid& grid, std::vector<uint8_t>& inside,
                         std::string& error) {
  GeometryPtr polygon = ReadClipPolygon(clip, error);
  if (!polygon) return false;
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  DatasetPtr mask(mem->Create("", grid.columns, grid.rows, 1, GDT_Byte, nullptr));
  double gt[6] = {grid.West(), grid.cell, 0, grid.North(), 0, -grid.cell};
  mask->SetGeoTransform(gt);
  int band = 1;
  double burn = 1;
  OGRGeometryH handle = OGRGeometry::ToHandle(polygon.get());
  char** options = CSLSetNameValue(nullptr, "ALL_TOUCHED", "TRUE");
  std::fill(inside.begin(), inside.end(), 0);
  const CPLErr burned = GDALRasterizeGeometries(GDALDataset::ToHandle(mask.get()), 1, &band, 1, &handle, nullptr,
                                                nullptr, &burn, options, nullptr, nullptr);
  CSLDestroy(options);
  if (burned != CE_None || mask->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, grid.columns, grid.rows, inside.data(),
                                                            grid.columns, grid.rows, GDT_Byte, 0, 0) != CE_None) {
    error = "cannot mask the raster with " + clip;
    return false;
  }
  return true;
}

// The file's samples: whole units, kNoData where there is no value, a
// negative one or the cell is outside the clip.
std::vector<uint16_t> Samples(const std::vector<float>& values, const std::vector<uint8_t>& inside) {
  std::vector<uint16_t> samples(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const float v = values[i];
    const bool valued = inside[i] && std::isfinite(v) && v >= 0.5f;
    samples[i] = valued ? uint16_t(std::min(65535.0f, std::round(v))) : kNoData;
  }
  return samples;
}

}  // namespace

bool ImportRaster(const std::string& source, const std::string& output, RasterGrid grid, std::string& error,
                  const std::string& clip) {
  DatasetPtr input(static_cast<GDALDataset*>(
      GDALOpenEx(source.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  if (!input) {
    error = "cannot open raster source " + source;
    return false;
  }
  if ((grid.columns <= 0 || grid.rows <= 0) && !SizeGridToSource(*input, grid, error)) return false;
  if (grid.columns <= 0 || grid.rows <= 0 || grid.columns > 65535 || grid.rows > 65535) {
    // The viewer's reader keeps the low 16 bits of the image size.
    error = "raster grid size out of range";
    return false;
  }
  std::vector<float> values;
  if (!WarpOntoGrid(*input, source, grid, values, error)) return false;
  std::vector<uint8_t> inside(values.size(), 1);
  if (!clip.empty() && !MarkCellsInsideClip(clip, grid, inside, error)) return false;
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  const std::string bytes = GeoTiff16Bytes(grid, Samples(values, inside));
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    error = "cannot write " + output;
    return false;
  }
  return true;
}

}  // namespace atacor::import
