// The raster reader against GDAL's own reading. Rasters of odd sizes are
// written once by the fixture writer, turned into every layout of the
// README's table by gdal_translate, gdaladdo and tiffcp, and read cell by
// cell by GDAL and by PeTiffFile and PeTiffSession: in a served layout every
// cell equals GDAL's value (or has none where GDAL's value is the no-data
// value); in a refused layout no cell has a value, while GDAL reads the file.
#include <gdal.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "viewer/raster/tiff.h"

namespace atacor {
namespace {

constexpr int kWidth = 37, kLength = 23;

// Samples of a base raster: a spread of values with the edge values and, in
// a few cells, 1287 (the no-data value of the no-data layouts).
std::vector<uint32_t> Samples(uint32_t seed, uint32_t modulus) {
  std::vector<uint32_t> samples;
  uint32_t x = seed;
  for (int i = 0; i < kWidth * kLength; ++i) {
    x = x * 1664525u + 1013904223u;
    uint32_t v = (x >> 8) % modulus;
    if (i % 97 == 5) v = modulus > 1287 ? 1287 : 0;
    if (i == 1) v = 0;
    if (i == 2) v = modulus - 1;
    samples.push_back(v);
  }
  return samples;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class GdalLayouts : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { GDALAllRegister(); }

  void SetUp() override {
    for (auto [name, seed, modulus, bits] : {std::tuple{"base16.tif", 1u, 65536u, 16}, {"baseR.tif", 2u, 256u, 16},
                                             {"baseG.tif", 3u, 256u, 16}, {"baseB.tif", 4u, 256u, 16},
                                             {"small.tif", 5u, 16u, 8}, {"gaps16.tif", 6u, 65536u, 16}}) {
      formats::TiffRaster r;
      r.width = kWidth;
      r.length = kLength;
      r.bitsPerSample = bits;
      r.samples = Samples(seed, modulus);
      // Rows 4 to 9 of gaps16.tif hold only zeros: GDAL leaves their strips
      // out of a sparse copy.
      if (std::string(name) == "gaps16.tif") std::fill(r.samples.begin() + 4 * kWidth, r.samples.begin() + 10 * kWidth, 0);
      ASSERT_TRUE(formats::WriteBytes(dir_.File(name), formats::BuildTiff(r)));
    }
    ASSERT_EQ(Run("gdalbuildvrt -q -separate " + Quoted(dir_.File("rgb.vrt")) + " " + Quoted(dir_.File("baseR.tif")) +
                  " " + Quoted(dir_.File("baseG.tif")) + " " + Quoted(dir_.File("baseB.tif"))),
              0);
  }

  static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

  // Makes out from in with the command template: {in} and {out} replaced.
  std::string Make(const std::string& name, std::string command) {
    auto put = [&](const std::string& key, const std::string& value) {
      for (size_t at = 0; (at = command.find(key, at)) != std::string::npos; at += value.size())
        command.replace(at, key.size(), value);
    };
    const std::string out = dir_.File(name);
    put("{dir}", dir_.path());
    put("{out}", Quoted(out));
    put("gdal_translate", Quoted(GDAL_TRANSLATE) + " -q");
    put("gdaladdo", Quoted(GDALADDO) + " -q");
    put("tiffcp", Quoted(TIFFCP));
    put("tiffset", Quoted(TIFFSET));
    EXPECT_EQ(Run(command), 0) << command;
    return out;
  }

  fixtures::TempDirectory dir_;
};

struct Layout {
  const char* name;
  const char* command;  // {dir}: the scratch directory, {out}: the file made
  bool served;
  // For each of our bands 1 to 4, the GDAL band it equals (0: none there).
  int gdalBand[4] = {1, 1, 1, 1};
  // Strips the file leaves out (sparse): GDAL reads 0 in them, the reader no
  // value. Here the rows whose every cell GDAL reads as 0.
  bool sparse = false;
};

// The README's table of layouts, as made by the tools.
const Layout kLayouts[] = {
    {"one strip", "gdal_translate -co BLOCKYSIZE=23 {dir}/base16.tif {out}", true},
    {"default strips (GDAL)", "gdal_translate {dir}/base16.tif {out}", true},
    {"strips of one row", "gdal_translate -co BLOCKYSIZE=1 {dir}/base16.tif {out}", true},
    {"strips of 5 rows, the last short", "gdal_translate -co BLOCKYSIZE=5 {dir}/base16.tif {out}", true},
    {"big-endian (MM)", "gdal_translate -co ENDIANNESS=BIG -co BLOCKYSIZE=4 {dir}/base16.tif {out}", true},
    {"8-bit unsigned", "gdal_translate -ot Byte -scale 0 65535 0 255 {dir}/base16.tif {out}", true},
    {"8-bit signed", "gdal_translate -ot Byte -co PIXELTYPE=SIGNEDBYTE {dir}/small.tif {out}", true},
    {"16-bit signed", "gdal_translate -ot Int16 {dir}/base16.tif {out}", true},
    {"32-bit unsigned", "gdal_translate -ot UInt32 -scale 0 65535 0 4000000000 {dir}/base16.tif {out}", true},
    {"32-bit signed", "gdal_translate -ot Int32 -scale 0 65535 -2000000000 2000000000 {dir}/base16.tif {out}", true},
    {"32-bit unsigned without a SampleFormat entry (tiffset)",
     "gdal_translate -ot UInt32 -scale 0 65535 0 4000000000 {dir}/base16.tif {out} && tiffset -u 339 {out}", true},
    {"strips left out (sparse), one row each",
     "gdal_translate -co SPARSE_OK=TRUE -co BLOCKYSIZE=1 {dir}/gaps16.tif {out}", true, {1, 1, 1, 1}, true},
    {"one strip left out (sparse)",
     "gdal_translate -co SPARSE_OK=TRUE -co BLOCKYSIZE=23 -scale 0 65535 0 0 {dir}/base16.tif {out}", true,
     {1, 1, 1, 1}, true},
    {"1 bit", "gdal_translate -co NBITS=1 -scale 0 15 0 1 {dir}/small.tif {out}", true},
    {"2 bits", "gdal_translate -co NBITS=2 -scale 0 15 0 3 {dir}/small.tif {out}", true},
    {"4 bits", "gdal_translate -co NBITS=4 {dir}/small.tif {out}", true},
    {"no-data value, 16 bits", "gdal_translate -a_nodata 1287 {dir}/base16.tif {out}", true},
    {"no-data value, 32 bits signed", "gdal_translate -ot Int32 -a_nodata 1287 {dir}/base16.tif {out}", true},
    {"internal overviews after the image",
     "gdal_translate -co BLOCKYSIZE=3 {dir}/base16.tif {out} && gdaladdo -r nearest {out} 2 4", true},
    {"internal mask after the image",
     "gdal_translate --config GDAL_TIFF_INTERNAL_MASK YES -mask 1 {dir}/base16.tif {out}", true},
    {"second page (tiffcp)", "tiffcp {dir}/base16.tif {dir}/small.tif {out}", true},
    {"fill order 2, 16 bits (tiffcp)", "tiffcp -f lsb2msb {dir}/base16.tif {out}", true},
    {"fill order 2, 4 bits (tiffcp)",
     "gdal_translate -co NBITS=4 {dir}/small.tif {dir}/nbits4.tif && tiffcp -f lsb2msb {dir}/nbits4.tif {out}", true},
    {"strips of 3 rows (tiffcp)", "tiffcp -r 3 {dir}/base16.tif {out}", true},
    {"two bands in planes", "gdal_translate -b 1 -b 1 -co INTERLEAVE=BAND {dir}/base16.tif {out}", true},
    {"RGB in planes: bands 4, 3, 2 are R, G, B",
     "gdal_translate -ot Byte -co PHOTOMETRIC=RGB -co INTERLEAVE=BAND -co BLOCKYSIZE=7 {dir}/rgb.vrt {out}", true,
     {0, 3, 2, 1}},
    // Refused: no cell has a value.
    {"tiles", "gdal_translate -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 {dir}/base16.tif {out}", false},
    {"LZW compression", "gdal_translate -co COMPRESS=LZW {dir}/base16.tif {out}", false},
    {"Deflate compression", "gdal_translate -co COMPRESS=DEFLATE {dir}/base16.tif {out}", false},
    {"PackBits compression", "gdal_translate -co COMPRESS=PACKBITS {dir}/base16.tif {out}", false},
    {"32-bit floats", "gdal_translate -ot Float32 {dir}/base16.tif {out}", false},
    {"64-bit floats", "gdal_translate -ot Float64 {dir}/base16.tif {out}", false},
    {"12 bits", "gdal_translate -co NBITS=12 -scale 0 65535 0 4095 {dir}/base16.tif {out}", false},
    {"bands interleaved by pixel", "gdal_translate -b 1 -b 1 -co INTERLEAVE=PIXEL {dir}/base16.tif {out}", false},
    {"BigTIFF", "gdal_translate -co BIGTIFF=YES {dir}/base16.tif {out}", false},
};

TEST_P(GdalLayouts, EveryCellOfAServedLayoutIsGdalsAndARefusedLayoutHasNone) {
  {
    const Layout& layout = kLayouts[GetParam()];
    SCOPED_TRACE(layout.name);
    std::string path = Make("layout.tif", layout.command);
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    ASSERT_NE(dataset, nullptr);
    ASSERT_EQ(GDALGetRasterXSize(dataset), kWidth);
    ASSERT_EQ(GDALGetRasterYSize(dataset), kLength);
    PeTiffFile raster(path);
    PeTiffSession session(raster);
    int valued = 0, mismatches = 0;
    for (int band = 1; band <= 4; ++band) {
      int gdalBand = layout.gdalBand[band - 1];
      std::vector<double> gdal(kWidth * kLength, 0.0);
      int hasNoData = 0;
      double noData = 0;
      if (gdalBand > 0 && gdalBand <= GDALGetRasterCount(dataset)) {
        GDALRasterBandH b = GDALGetRasterBand(dataset, gdalBand);
        ASSERT_EQ(GDALRasterIO(b, GF_Read, 0, 0, kWidth, kLength, gdal.data(), kWidth, kLength, GDT_Float64, 0, 0),
                  CE_None);
        noData = GDALGetRasterNoDataValue(b, &hasNoData);
      } else {
        gdalBand = 0;
      }
      for (int row = 0; row < kLength; ++row) {
        const auto rowStart = gdal.begin() + row * kWidth;
        const bool leftOut = layout.sparse && std::all_of(rowStart, rowStart + kWidth, [](double g) { return g == 0; });
        for (int col = 0; col < kWidth; ++col) {
          std::optional<float> ours = raster.ReadCell(col, row, band);
          EXPECT_EQ(ours, session.ReadCell(col, row, band));
          std::optional<float> want;
          double g = gdal[static_cast<size_t>(row * kWidth + col)];
          if (layout.served && gdalBand > 0 && !leftOut && !(hasNoData && g == noData)) want = static_cast<float>(g);
          if (ours) ++valued;
          if (ours != want && ++mismatches <= 3) {
            ADD_FAILURE() << "band " << band << " cell " << col << "," << row << ": ours "
                          << (ours ? std::to_string(*ours) : "none") << ", GDAL "
                          << (want ? std::to_string(*want) : "none");
          }
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    if (layout.served && !layout.sparse) {
      EXPECT_GT(valued, 0);
    }
    GDALClose(dataset);
  }
}

INSTANTIATE_TEST_SUITE_P(ReadmeTable, GdalLayouts,
                         ::testing::Range(0, static_cast<int>(sizeof kLayouts / sizeof kLayouts[0])),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name;
                           for (const char* p = kLayouts[info.param].name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return std::to_string(info.param) + "_" + name;
                         });

}  // namespace
}  // namespace atacor
