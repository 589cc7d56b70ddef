// PeTiffFile against TIFF files written by independent tools: gdal_translate
// (GDAL) and tiffcp (libtiff) write small rasters in several layouts, and
// every sample the reader returns is compared with the tool's own dump of the
// file (an ASCII grid written by gdal_translate) or with gdallocationinfo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/raster/tiff.h"

namespace atacor {
namespace {

using fixtures::TempDirectory;

bool HaveTool(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool RunTool(const std::string& command) {
  std::string quiet = command + " >/dev/null 2>&1";
  return std::system(quiet.c_str()) == 0;
}

struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<double> values;  // row after row, north first
};

// An ESRI ASCII grid: a keyword header, then the values.
bool ReadAsciiGrid(const std::string& path, Grid& grid) {
  std::ifstream in(path);
  if (!in) return false;
  std::string key;
  std::streampos valuesStart;
  while (true) {
    valuesStart = in.tellg();
    if (!(in >> key)) return false;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!key.empty() && (std::isdigit(static_cast<unsigned char>(key[0])) || key[0] == '-')) break;
    std::string value;
    in >> value;
    if (key == "ncols") grid.columns = std::stoi(value);
    if (key == "nrows") grid.rows = std::stoi(value);
  }
  in.seekg(valuesStart);
  double v = 0;
  while (in >> v) grid.values.push_back(v);
  return grid.columns > 0 && grid.rows > 0 && grid.values.size() == static_cast<size_t>(grid.columns) * grid.rows;
}

// A source grid placed with the viewer's georeference: cell (0, 0) centred
// on the raster origin.
void WriteSourceGrid(const std::string& path, int columns, int rows, long long modulus, long long offset) {
  std::ofstream out(path);
  out.precision(17);
  out << "ncols " << columns << "\nnrows " << rows << "\n";
  out << "xllcorner " << kRasterXOrigin - kRasterCellWidth / 2 << "\n";
  out << "yllcorner " << kRasterYOrigin + kRasterCellHeight / 2 - rows * kRasterCellHeight << "\n";
  out << "cellsize " << kRasterCellWidth << "\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      long long v = (static_cast<long long>(r) * 7919 + c * 104729 + r * c * 31) % modulus + offset;
      out << v << (c + 1 < columns ? " " : "\n");
    }
  }
}

class ToolRasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("gdal_translate")) GTEST_SKIP() << "gdal_translate (gdal-bin) is not installed";
    setenv("GDAL_PAM_ENABLED", "NO", 1);  // no .aux.xml files beside the rasters
  }

  // Compares every cell the reader returns with the tool's dump of the file.
  // The dump is given a north-up placement of its own: tiffcp drops the
  // georeference, and without one GDAL would write the rows south first.
  void ExpectSameAsDump(const std::string& tif, int columns, int rows) {
    std::string dump = tif + ".asc";
    std::string placement = " -a_ullr 0 " + std::to_string(rows) + " " + std::to_string(columns) + " 0 ";
    ASSERT_TRUE(RunTool("gdal_translate -q -of AAIGrid" + placement + tif + " " + dump)) << tif;
    Grid grid;
    ASSERT_TRUE(ReadAsciiGrid(dump, grid)) << dump;
    PeTiffFile raster(tif);
    ASSERT_EQ(raster.Header().imageWidth, grid.columns);
    ASSERT_EQ(raster.Header().imageLength, grid.rows);
    PeTiffSession session(raster);
    int mismatches = 0;
    for (int row = 0; row < grid.rows; ++row) {
      for (int col = 0; col < grid.columns; ++col) {
        float expected = static_cast<float>(grid.values[static_cast<size_t>(row) * grid.columns + col]);
        std::optional<float> direct = raster.ReadCell(col, row);
        std::optional<float> cached = session.ReadCell(col, row);
        if (direct != std::optional<float>(expected) || cached != direct) {
          if (++mismatches <= 5)
            ADD_FAILURE() << tif << " cell " << col << "," << row << ": tool " << expected << ", reader "
                          << (direct ? std::to_string(*direct) : std::string("none"));
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << tif;
  }

  void ExpectNoValue(const std::string& tif) {
    PeTiffFile raster(tif);
    PeTiffSession session(raster);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(raster.ReadCell(col, row), std::nullopt) << tif;
        EXPECT_EQ(session.ReadCell(col, row), std::nullopt) << tif;
      }
  }

  TempDirectory dir_;
};

struct Layout {
  const char* name;
  const char* options;  // gdal_translate creation options
  long long modulus;    // values are 0 .. modulus - 1 (plus offset)
  long long offset;
};

const Layout kGdalLayouts[] = {
    {"byte", "-ot Byte", 256, 0},
    {"uint16_big", "-ot UInt16 -co ENDIANNESS=BIG", 65536, 0},
    {"uint16_strips", "-ot UInt16 -co BLOCKYSIZE=2", 65536, 0},
    {"int16_little", "-ot Int16 -co ENDIANNESS=LITTLE", 60000, -30000},
    {"int32_big", "-ot Int32 -co ENDIANNESS=BIG", 2000000, -1000000},
    {"uint32_little", "-ot UInt32 -co ENDIANNESS=LITTLE", 1 << 20, 0},
    {"nbits1", "-ot Byte -co NBITS=1", 2, 0},
    {"nbits2_big", "-ot Byte -co NBITS=2 -co ENDIANNESS=BIG", 4, 0},
    {"nbits4_strips", "-ot Byte -co NBITS=4 -co BLOCKYSIZE=3", 16, 0},
};

TEST_F(ToolRasterTest, GdalLayoutsReadAsTheToolDumpsThem) {
  // Odd sizes, so that rows of small samples end inside a byte.
  std::string source = dir_.File("source.asc");
  for (const Layout& layout : kGdalLayouts) {
    SCOPED_TRACE(layout.name);
    WriteSourceGrid(source, 13, 9, layout.modulus, layout.offset);
    std::string tif = dir_.File(std::string(layout.name) + ".tif");
    ASSERT_TRUE(RunTool(std::string("gdal_translate -q -of GTiff ") + layout.options + " " + source + " " + tif));
    ExpectSameAsDump(tif, 13, 9);
  }
}

TEST_F(ToolRasterTest, TiffcpRewritesReadTheSame) {
  if (!HaveTool("tiffcp")) GTEST_SKIP() << "tiffcp (libtiff-tools) is not installed";
  std::string source = dir_.File("source.asc");
  struct Case {
    const char* name;
    const char* gdalOptions;
    long long modulus;
    const char* tiffcpOptions;
  };
  const Case cases[] = {
      {"big_one_row_strips", "-ot UInt16", 65536, "-B -c none -r 1"},
      {"little_three_row_strips", "-ot UInt16 -co ENDIANNESS=BIG", 65536, "-L -c none -r 3"},
      {"big_2bit", "-ot Byte -co NBITS=2", 4, "-B -c none -r 2"},
      {"big_32bit", "-ot Int32", 1 << 24, "-B -c none -r 4"},
      {"little_4bit", "-ot Byte -co NBITS=4", 16, "-L -c none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSourceGrid(source, 11, 7, c.modulus, 0);
    std::string from = dir_.File(std::string(c.name) + "_gdal.tif");
    std::string tif = dir_.File(std::string(c.name) + ".tif");
    ASSERT_TRUE(RunTool(std::string("gdal_translate -q -of GTiff ") + c.gdalOptions + " " + source + " " + from));
    ASSERT_TRUE(RunTool(std::string("tiffcp ") + c.tiffcpOptions + " " + from + " " + tif));
    ExpectSameAsDump(tif, 11, 7);
  }
}

TEST_F(ToolRasterTest, CompressedAndTiledFilesGiveNoValue) {
  std::string source = dir_.File("source.asc");
  WriteSourceGrid(source, 20, 20, 1000, 1);
  std::string lzw = dir_.File("lzw.tif");
  ASSERT_TRUE(RunTool("gdal_translate -q -of GTiff -ot UInt16 -co COMPRESS=LZW " + source + " " + lzw));
  ExpectNoValue(lzw);
  std::string tiled = dir_.File("tiled.tif");
  ASSERT_TRUE(RunTool("gdal_translate -q -of GTiff -ot UInt16 -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 " +
                  source + " " + tiled));
  ExpectNoValue(tiled);
  if (HaveTool("tiffcp")) {
    std::string plain = dir_.File("plain.tif");
    ASSERT_TRUE(RunTool("gdal_translate -q -of GTiff -ot UInt16 " + source + " " + plain));
    std::string lzwCopy = dir_.File("lzw_copy.tif");
    ASSERT_TRUE(RunTool("tiffcp -B -c lzw " + plain + " " + lzwCopy));
    ExpectNoValue(lzwCopy);
  }
}

TEST_F(ToolRasterTest, PointsReadTheCellGdalLocationInfoReports) {
  if (!HaveTool("gdallocationinfo")) GTEST_SKIP() << "gdallocationinfo is not installed";
  std::string source = dir_.File("source.asc");
  WriteSourceGrid(source, 9, 6, 65536, 0);
  std::string tif = dir_.File("located.tif");
  ASSERT_TRUE(RunTool("gdal_translate -q -of GTiff -ot UInt16 -co ENDIANNESS=BIG " + source + " " + tif));
  // Points inside the grid, away from cell edges, where every rule agrees.
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 40; ++i) {
    double dx = -480.0 + (i * 617) % 8900;
    double dy = -480.0 + (i * 389) % 5900;
    points.push_back({kRasterXOrigin + dx, kRasterYOrigin - dy});
  }
  std::string pointsFile = dir_.File("points.txt");
  {
    std::ofstream out(pointsFile);
    out.precision(17);
    for (auto [x, y] : points) out << x << " " << y << "\n";
  }
  std::string values = dir_.File("values.txt");
  ASSERT_EQ(std::system(("gdallocationinfo -valonly -geoloc " + tif + " < " + pointsFile + " > " + values +
                         " 2>/dev/null").c_str()),
            0);
  std::ifstream in(values);
  PeTiffFile raster(tif);
  SetViewerGeoreference(raster);
  for (auto [x, y] : points) {
    double expected = 0;
    ASSERT_TRUE(in >> expected);
    EXPECT_EQ(raster.ValueAt(x, y, 1), std::optional<float>(static_cast<float>(expected))) << x << " " << y;
  }
}

}  // namespace
}  // namespace atacor
