// atacor-import raster: resampling onto the viewer's fixed grid and the
// TIFF subset the viewer reads (uncompressed 16-bit, strips one after
// another from the first strip offset), checked byte by byte and through
// GDAL for the georeference.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <gdal_priv.h>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/tools/import/layer_reader.h"
#include "tools/import/raster_import.h"

namespace atacor::importtest {
namespace {

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t U16(const std::string& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// First value of a SHORT or LONG tag of the first directory; -1 if absent.
long long TagValue(const std::string& tiff, uint16_t tag) {
  const uint32_t ifd = U32(tiff, 4);
  const uint16_t count = U16(tiff, ifd);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t entry = ifd + 2 + 12 * size_t(i);
    if (U16(tiff, entry) != tag) continue;
    const uint16_t type = U16(tiff, entry + 2);
    const uint32_t n = U32(tiff, entry + 4);
    const size_t size = (type == 3 ? 2 : 4) * size_t(n);
    const size_t at = size <= 4 ? entry + 8 : U32(tiff, entry + 8);
    return type == 3 ? U16(tiff, at) : U32(tiff, at);
  }
  return -1;
}

// A 4 x 4 float source aligned with the viewer's cells, in UTM 19 S, row by
// row from the north.
bool WriteSource(const std::string& path, float (&values)[16]) {
  GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.c_str(), 4, 4, 1, GDT_Float32, nullptr);
  if (!ds) return false;
  double gt[6] = {-50552.133 - 500, 1000, 0, 8074538.0 + 500, 0, -1000};
  ds->SetGeoTransform(gt);
  OGRSpatialReference utm;
  utm.importFromEPSG(32719);
  ds->SetSpatialRef(&utm);
  const bool written = ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, 4, 4, values, 4, 4, GDT_Float32, 0, 0) == CE_None;
  GDALClose(ds);
  return written;
}

TEST(ImportRaster, ResamplesOntoTheViewersGridAsUncompressed16Bit) {
  GDALAllRegister();
  fixtures::TempDirectory temp;
  const std::string source = temp.File("model.tif");
  {
    float values[16];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) values[r * 4 + c] = float(100 * r + c + 1) + 0.4f;
    ASSERT_TRUE(WriteSource(source, values));
  }
  const std::string output = temp.File("MODETP.tif");
  import::RasterGrid grid;
  grid.columns = 5;  // one column and row beyond the source: no data, 0
  grid.rows = 5;
  std::string error;
  ASSERT_TRUE(import::ImportRaster(source, output, grid, error)) << error;

  const std::string tiff = ReadAll(output);
  ASSERT_GT(tiff.size(), 8u + 50u);
  EXPECT_EQ(tiff.substr(0, 4), std::string("II*\0", 4));
  EXPECT_EQ(TagValue(tiff, 256), 5);
  EXPECT_EQ(TagValue(tiff, 257), 5);
  EXPECT_EQ(TagValue(tiff, 258), 16);
  EXPECT_EQ(TagValue(tiff, 259), 1);
  EXPECT_EQ(TagValue(tiff, 262), 1);
  const long long data = TagValue(tiff, 273);
  ASSERT_GT(data, 0);
  // Row by row from the first strip, north first, rounded to whole mm.
  auto sample = [&](int row, int column) { return U16(tiff, size_t(data) + (size_t(row) * 5 + column) * 2); };
  EXPECT_EQ(sample(0, 0), 1);
  EXPECT_EQ(sample(1, 2), 103);
  EXPECT_EQ(sample(3, 3), 304);
  EXPECT_EQ(sample(4, 4), 0);
  EXPECT_EQ(sample(0, 4), 0);

  // GIS tools see the same grid.
  GDALDataset* check = static_cast<GDALDataset*>(GDALOpen(output.c_str(), GA_ReadOnly));
  ASSERT_NE(check, nullptr);
  double gt[6];
  ASSERT_EQ(check->GetGeoTransform(gt), CE_None);
  EXPECT_NEAR(gt[0], -51052.133, 1e-6);
  EXPECT_NEAR(gt[3], 8075038.0, 1e-6);
  EXPECT_EQ(gt[1], 1000);
  const char* authority = check->GetSpatialRef() ? check->GetSpatialRef()->GetAuthorityCode(nullptr) : nullptr;
  EXPECT_STREQ(authority, "32719");
  GDALClose(check);
}

// Cells without data and cells that the clip polygon does not touch hold
// 0, which the file names as its no-data value in GDAL's tag, so GIS tools
// and the viewer's reader see no value there.
TEST(ImportRaster, CellsOffTheClipHoldTheTaggedNoDataValue) {
  GDALAllRegister();
  fixtures::TempDirectory temp;
  const std::string source = temp.File("model.tif");
  {
    float values[16];
    for (float& v : values) v = 900;
    values[5] = -1;  // negative: no data either
    ASSERT_TRUE(WriteSource(source, values));
  }
  // The clip touches the two western columns only (cell edges at x0 - 500
  // and x0 + 500; the polygon ends 200 m into the second column).
  const std::string clip = temp.File("land.geojson");
  std::ofstream(clip) << R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::32719"}},)"
                         R"("features":[{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":)"
                         R"([[[-51052.133,8071038],[-49852.133,8071038],[-49852.133,8075038],[-51052.133,8075038],[-51052.133,8071038]]]}}]})";
  const std::string output = temp.File("MODETP.tif");
  import::RasterGrid grid;
  grid.columns = 4;
  grid.rows = 4;
  std::string error;
  ASSERT_TRUE(import::ImportRaster(source, output, grid, error, clip)) << error;

  GDALDataset* check = static_cast<GDALDataset*>(GDALOpen(output.c_str(), GA_ReadOnly));
  ASSERT_NE(check, nullptr);
  int hasNoData = 0;
  const double noData = check->GetRasterBand(1)->GetNoDataValue(&hasNoData);
  EXPECT_TRUE(hasNoData);
  EXPECT_EQ(noData, 0.0);
  uint16_t cells[16];
  ASSERT_EQ(check->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, 4, 4, cells, 4, 4, GDT_UInt16, 0, 0), CE_None);
  GDALClose(check);
  const struct {
    int row, column;
    uint16_t value;
  } cases[] = {{0, 0, 900}, {0, 1, 900}, {3, 1, 900}, {0, 2, 0}, {2, 3, 0}, {1, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(cells[c.row * 4 + c.column], c.value) << c.row << "," << c.column;

  // A clip source that cannot be read fails the import.
  EXPECT_FALSE(import::ImportRaster(source, temp.File("other.tif"), grid, error, temp.File("missing.geojson")));
}

}  // namespace
}  // namespace atacor::importtest
