// The annual evapotranspiration raster: any raster GDAL reads, resampled
// onto the viewer's fixed UTM 19 S grid (cell centre of row 0, column 0 at
// (-50552.133, 8074538.0), 1000 m cells) and written as an uncompressed
// 16-bit GeoTIFF whose strips follow one another, the subset the viewer's
// reader accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/layouts.h"

namespace atacor::import {

struct RasterGrid {
  double originX = layout::kRasterXOrigin;  // UTM easting of the centre of cell (0, 0)
  double originY = layout::kRasterYOrigin;  // UTM northing of that centre
  double cell = layout::kRasterCellWidth;   // metres
  int columns = 0;
  int rows = 0;

  // The west and north edges of the grid: the corner of cell (0, 0).
  double West() const { return originX - cell / 2; }
  double North() const { return originY + cell / 2; }
};

// Sample value of the cells without data (the sea, outside the country),
// written in the file as the GDAL no-data tag.
constexpr uint16_t kNoData = 0;

// Bytes of a little-endian, uncompressed, single-band 16-bit TIFF holding
// the samples row by row (north first), with GeoTIFF tags for the grid in
// EPSG:32719 and the no-data tag (42113, "0") so that GIS tools place and
// mask it too. Deterministic: no dates.
std::string GeoTiff16Bytes(const RasterGrid& grid, const std::vector<uint16_t>& samples);

// Resamples band 1 of the source (bilinear) onto the grid; cells without
// data, and negative values, become kNoData; values are rounded to whole
// units. With a clip source, cells that no polygon of it touches become
// kNoData as well. With columns or rows 0, the grid is sized to cover the
// source's extent.
bool ImportRaster(const std::string& source, const std::string& output, RasterGrid grid, std::string& error,
                  const std::string& clip = "");

}  // namespace atacor::import
