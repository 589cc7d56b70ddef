// PeTiffFile and PeTiffSession on small TIFF files built byte by byte: sample
// decoding in both byte orders and every sample size, the point-to-cell rule,
// the header rules, and damaged files that must give no value.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "viewer/raster/tiff.h"

namespace atacor {
namespace {

using formats::BuildTiff;
using formats::kTiffAscii;
using formats::kTiffByte;
using formats::kTiffLong;
using formats::kTiffRational;
using formats::kTiffShort;
using fixtures::TempDirectory;
using formats::TiffBuilder;
using formats::TiffEntry;
using formats::TiffRaster;

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A one-strip file with the image bytes given as they lie on disk, so the
// expected values do not depend on the fixture's own packing.
std::string OneStrip(bool little, int width, int length, int bits, const std::string& image,
                     std::vector<TiffEntry> extra = {}) {
  TiffBuilder b(little);
  uint32_t at = b.AppendUnaligned(image);
  std::vector<TiffEntry> entries = {
      {256, kTiffShort, {static_cast<uint32_t>(width)}},
      {257, kTiffShort, {static_cast<uint32_t>(length)}},
      {258, kTiffShort, {static_cast<uint32_t>(bits)}},
      {259, kTiffShort, {1}},
      {262, kTiffShort, {1}},
      {273, kTiffLong, {at}},
  };
  for (const TiffEntry& e : extra) {
    bool replaced = false;
    for (TiffEntry& mine : entries) {
      if (mine.tag == e.tag) {
        mine = e;
        replaced = true;
      }
    }
    if (!replaced) entries.push_back(e);
  }
  std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& c) { return a.tag < c.tag; });
  b.AppendDirectory(entries);
  return b.bytes();
}

class RasterTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes, const std::string& name = "MODETP.tif") {
    std::string path = dir_.File(name);
    EXPECT_TRUE(formats::WriteBytes(path, bytes));
    return path;
  }
  // Reads a cell both ways and insists that they agree.
  static std::optional<float> Both(const PeTiffFile& raster, PeTiffSession& session, int column, int row,
                                   int band = 1) {
    std::optional<float> direct = raster.ReadCell(column, row, band);
    std::optional<float> cached = session.ReadCell(column, row, band);
    EXPECT_EQ(direct, cached) << "cell " << column << "," << row << " band " << band;
    return direct;
  }
  // Both ways, with the session mapping the file and with its block reader.
  std::optional<float> Cell(const std::string& path, int column, int row, int band = 1) {
    PeTiffFile raster(path);
    PeTiffSession unmapped(raster, PeTiffSession::kNoMapping);
    Both(raster, unmapped, column, row, band);
    PeTiffSession session(raster);
    return Both(raster, session, column, row, band);
  }

  TempDirectory dir_;
};

TEST_F(RasterTest, DecodesSamplesOfEverySizeInBothByteOrders) {
  struct Case {
    const char* what;
    bool little;
    int width, length, bits;
    std::string image;
    int column, row;
    float expected;
  };
  const Case cases[] = {
      {"8-bit 200", true, 1, 1, 8, Bytes({200}), 0, 0, 200.0f},
      {"8-bit second row", false, 3, 2, 8, Bytes({1, 2, 3, 4, 5, 6}), 2, 1, 6.0f},
      {"16-bit little endian 34 12", true, 1, 1, 16, Bytes({0x34, 0x12}), 0, 0, 4660.0f},
      {"16-bit big endian 12 34", false, 1, 1, 16, Bytes({0x12, 0x34}), 0, 0, 4660.0f},
      {"16-bit unsigned top", true, 2, 1, 16, Bytes({0, 0, 0xFF, 0xFF}), 1, 0, 65535.0f},
      {"32-bit big endian all ones is 2^32 - 1 (unsigned by default)", false, 1, 1, 32,
       Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0, 0, 4294967295.0f},
      {"32-bit little endian 65536", true, 2, 1, 32, Bytes({0, 0, 0, 0, 0, 0, 1, 0}), 1, 0, 65536.0f},
      {"4-bit high nibble", true, 3, 2, 4, Bytes({0xAB, 0xC0, 0x12, 0x30}), 0, 0, 10.0f},
      {"4-bit low nibble", true, 3, 2, 4, Bytes({0xAB, 0xC0, 0x12, 0x30}), 1, 0, 11.0f},
      {"4-bit row size is 2 bytes", true, 3, 2, 4, Bytes({0xAB, 0xC0, 0x12, 0x30}), 2, 1, 3.0f},
      {"1-bit first", false, 10, 1, 1, Bytes({0xA0, 0x40}), 0, 0, 1.0f},
      {"1-bit second", false, 10, 1, 1, Bytes({0xA0, 0x40}), 1, 0, 0.0f},
      {"1-bit in the padded byte", false, 10, 1, 1, Bytes({0xA0, 0x40}), 9, 0, 1.0f},
      {"2-bit", true, 4, 1, 2, Bytes({0xE4}), 1, 0, 2.0f},
      {"3-bit across a byte boundary", true, 3, 1, 3, Bytes({0xAF, 0x00}), 2, 0, 6.0f},
      {"3-bit inside the first byte", true, 3, 1, 3, Bytes({0xAF, 0x00}), 1, 0, 3.0f},
      {"7-bit second sample", false, 2, 1, 7, Bytes({0x02, 0x0C}), 1, 0, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Write(OneStrip(c.little, c.width, c.length, c.bits, c.image));
    std::optional<float> value = Cell(path, c.column, c.row);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected);
  }
}

TEST_F(RasterTest, PointBelongsToTheCellWithTheNearestCentre) {
  // 3 columns, 4 rows; each sample is 10 * row + column.
  TiffRaster r;
  r.width = 3;
  r.length = 4;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) r.samples.push_back(static_cast<uint32_t>(10 * row + col));
  PeTiffFile raster(Write(BuildTiff(r)));
  SetViewerGeoreference(raster);
  PeTiffSession session(raster);
  const double x0 = kRasterXOrigin, y0 = kRasterYOrigin;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double x, y;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {"origin", x0, y0, 0.0f},
      {"500 m east", x0 + 500, y0, 1.0f},
      {"499.9 m east", x0 + 499.9, y0, 0.0f},
      {"1400 m west still column 0", x0 - 1400, y0, 0.0f},
      {"1500 m west is outside", x0 - 1500, y0, std::nullopt},
      {"2500 m south is row 3", x0, y0 - 2500, 30.0f},
      {"1400 m north still row 0", x0 + 2000, y0 + 1400, 2.0f},
      {"1500 m north is outside", x0, y0 + 1500, std::nullopt},
      {"east of the last column", x0 + 2500, y0, std::nullopt},
      {"south of the last row", x0, y0 - 3500, std::nullopt},
      {"not a number", nan, y0, std::nullopt},
      {"infinite", x0, -inf, std::nullopt},
      {"beyond int range", 1e300, y0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<float> direct = raster.ValueAt(c.x, c.y, 1);
    EXPECT_EQ(direct, c.expected);
    EXPECT_EQ(session.ValueAt(c.x, c.y, 1), c.expected);
  }
}

TEST_F(RasterTest, ByteOrderComesFromTheFirstByteOnly) {
  std::string big = OneStrip(false, 1, 1, 16, Bytes({0x12, 0x34}));
  std::string odd = big;
  odd[0] = 'X';  // neither I nor M: most significant byte first
  odd[1] = 'X';
  std::string lower = big;
  lower[0] = 'i';
  lower[1] = 'i';
  for (const std::string* bytes : {&big, &odd, &lower}) {
    std::optional<float> value = Cell(Write(*bytes), 0, 0);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 4660.0f);
  }
}

TEST_F(RasterTest, EntriesOfEveryTypeAndPlaceAreDecoded) {
  const std::string image = Bytes({0, 1, 0, 2, 0, 3, 0, 4});  // big endian 16-bit 1 2 3 4
  struct Case {
    const char* what;
    std::vector<TiffEntry> entries;
    int column;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {"width as BYTE", {{256, kTiffByte, {4}}}, 3, 4.0f},
      {"width as LONG", {{256, kTiffLong, {4}}}, 3, 4.0f},
      {"width as RATIONAL 9/2 truncates to 4", {{256, kTiffRational, {9, 2}}}, 3, 4.0f},
      {"width as RATIONAL 7/2 is 3", {{256, kTiffRational, {7, 2}}}, 3, std::nullopt},
      {"RATIONAL with denominator 0 sets nothing", {{256, kTiffRational, {8, 0}}}, 0, std::nullopt},
      {"bits per sample from the first of three values at an offset",
       {{258, kTiffShort, {16, 8, 8}}}, 2, 3.0f},
      {"strip offset as SHORT", {{273, kTiffShort, {8}}}, 1, 2.0f},
      {"ASCII entry of count 1 makes the raster unusable",
       {{270, kTiffAscii, {0}}}, 0, std::nullopt},
      {"longer ASCII entry is ignored", {{270, kTiffAscii, {'a', 'b', 'c', 'd', 'e', 0}}}, 0, 1.0f},
      {"no photometric entry: data offset from the first value", {{262, kTiffShort, {}}}, 0, 1.0f},
      {"LZW compression gives no value", {{259, kTiffShort, {5}}}, 0, std::nullopt},
      {"tiles give no value", {{322, kTiffShort, {16}}, {323, kTiffShort, {16}}}, 0, std::nullopt},
      {"floating-point samples give no value", {{339, kTiffShort, {3}}}, 0, std::nullopt},
      {"interleaved samples give no value", {{277, kTiffShort, {2}}}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TiffEntry> extra;
    for (const TiffEntry& e : c.entries) {
      if (!e.values.empty()) extra.push_back(e);
    }
    std::string bytes = OneStrip(false, 4, 1, 16, image, extra);
    if (c.entries.size() == 1 && c.entries[0].values.empty()) {
      // Drop the entry: rebuild without it.
      TiffBuilder b(false);
      uint32_t at = b.AppendUnaligned(image);
      b.AppendDirectory({{256, kTiffShort, {4}}, {257, kTiffShort, {1}}, {258, kTiffShort, {16}},
                         {259, kTiffShort, {1}}, {273, kTiffLong, {at}}});
      bytes = b.bytes();
    }
    EXPECT_EQ(Cell(Write(bytes), c.column, 0), c.expected);
  }
}

TEST_F(RasterTest, SignedAndUnsignedSamplesFollowTheSampleFormat) {
  struct Case {
    const char* what;
    int bits;
    uint16_t sampleFormat;
    std::string image;  // little endian
    float expected;
  };
  const Case cases[] = {
      {"16-bit signed", 16, 2, Bytes({0xFB, 0xFF}), -5.0f},
      {"8-bit signed", 8, 2, Bytes({0x80}), -128.0f},
      {"32-bit declared unsigned", 32, 1, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 4294967296.0f},
      {"32-bit declared signed", 32, 2, Bytes({0xFE, 0xFF, 0xFF, 0xFF}), -2.0f},
      // TIFF 6.0's default is unsigned for every sample size.
      {"32-bit without a format is unsigned", 32, 0, Bytes({0x00, 0x5E, 0xD0, 0xB2}), 3000000000.0f},
      {"16-bit without a format is unsigned", 16, 0, Bytes({0xFB, 0xFF}), 65531.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TiffEntry> extra;
    if (c.sampleFormat) extra.push_back({339, kTiffShort, {c.sampleFormat}});
    std::optional<float> value = Cell(Write(OneStrip(true, 1, 1, c.bits, c.image, extra)), 0, 0);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected);
  }
}

TEST_F(RasterTest, ImagesWiderThan65535CellsAreAddressedWhole) {
  std::string image(70000, '\0');
  image[69999] = 42;
  std::string path = Write(OneStrip(true, 1, 1, 8, image, {{256, kTiffLong, {70000}}}));
  EXPECT_EQ(Cell(path, 69999, 0), 42.0f);
  EXPECT_EQ(Cell(path, 70000, 0), std::nullopt);
}

TEST_F(RasterTest, StripsStoredOneAfterAnotherReadAcrossTheirBoundaries) {
  for (bool little : {true, false}) {
    TiffRaster r;
    r.littleEndian = little;
    r.width = 3;
    r.length = 7;
    r.bitsPerSample = 16;
    r.rowsPerStrip = 2;  // four strips, the last one short
    for (int i = 0; i < 21; ++i) r.samples.push_back(static_cast<uint32_t>(1000 + 37 * i));
    std::string path = Write(BuildTiff(r));
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 3; ++col) EXPECT_EQ(Cell(path, col, row), 1000.0f + 37 * (row * 3 + col));
  }
}

TEST_F(RasterTest, StripsAreReadWhereTheirOffsetsPutThemInAnyOrder) {
  // Two strips of one row, the second stored first, with a gap between them.
  for (bool little : {true, false}) {
    TiffBuilder b(little);
    uint32_t second = b.AppendUnaligned(Bytes({3, 4}));
    b.AppendUnaligned(Bytes({0xEE, 0xEE, 0xEE}));
    uint32_t first = b.AppendUnaligned(Bytes({1, 2}));
    b.AppendDirectory({{256, kTiffShort, {2}}, {257, kTiffShort, {2}}, {258, kTiffShort, {8}},
                       {259, kTiffShort, {1}}, {262, kTiffShort, {1}}, {273, kTiffLong, {first, second}},
                       {278, kTiffShort, {1}}, {279, kTiffLong, {2, 2}}});
    std::string path = Write(b.bytes());
    EXPECT_EQ(Cell(path, 0, 0), 1.0f);
    EXPECT_EQ(Cell(path, 1, 0), 2.0f);
    EXPECT_EQ(Cell(path, 0, 1), 3.0f);
    EXPECT_EQ(Cell(path, 1, 1), 4.0f);
  }
  // Strips of two rows in reverse order, the last one short; a strip whose
  // byte count is shorter than its rows answers only for the bytes it has;
  // a strip without an offset has no value.
  TiffBuilder b(true);
  uint32_t third = b.AppendUnaligned(Bytes({50, 51, 52}));       // row 4 (the last strip holds one row)
  uint32_t second = b.AppendUnaligned(Bytes({30, 31, 32, 40}));  // rows 2 and 3, cut after one sample of row 3
  uint32_t first = b.AppendUnaligned(Bytes({10, 11, 12, 20, 21, 22}));
  std::vector<TiffEntry> common = {{256, kTiffShort, {3}}, {257, kTiffShort, {5}}, {258, kTiffShort, {8}},
                                   {259, kTiffShort, {1}}, {262, kTiffShort, {1}}};
  TiffBuilder all = b;
  std::vector<TiffEntry> e = common;
  e.push_back({273, kTiffLong, {first, second, third}});
  e.push_back({278, kTiffShort, {2}});
  e.push_back({279, kTiffLong, {6, 4, 3}});
  all.AppendDirectory(e);
  std::string path = Write(all.bytes(), "reverse.tif");
  const float expected[5][3] = {{10, 11, 12}, {20, 21, 22}, {30, 31, 32}, {40, -1, -1}, {50, 51, 52}};
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col) {
      std::optional<float> want;
      if (expected[row][col] >= 0) want = expected[row][col];
      EXPECT_EQ(Cell(path, col, row), want) << col << "," << row;
    }
  TiffBuilder missing = b;
  e = common;
  e.push_back({273, kTiffLong, {first, second}});
  e.push_back({278, kTiffShort, {2}});
  missing.AppendDirectory(e);
  path = Write(missing.bytes(), "missing.tif");
  EXPECT_EQ(Cell(path, 2, 1), 22.0f);
  EXPECT_EQ(Cell(path, 0, 3), 40.0f);
  EXPECT_EQ(Cell(path, 0, 4), std::nullopt);
}

TEST_F(RasterTest, PlanarRgbBandsMapToPlanesInReverse) {
  // Four planes of one 8-bit sample: 11, 22, 33, 44.
  TiffBuilder b(true);
  uint32_t p1 = b.AppendUnaligned(Bytes({11}));
  uint32_t p2 = b.AppendUnaligned(Bytes({22}));
  uint32_t p3 = b.AppendUnaligned(Bytes({33}));
  uint32_t p4 = b.AppendUnaligned(Bytes({44}));
  std::vector<TiffEntry> common = {{256, kTiffShort, {1}}, {257, kTiffShort, {1}}, {258, kTiffShort, {8, 8, 8, 8}},
                                   {259, kTiffShort, {1}}, {262, kTiffShort, {2}}};
  TiffBuilder four = b;
  std::vector<TiffEntry> e = common;
  e.push_back({273, kTiffLong, {p1, p2, p3, p4}});
  e.push_back({277, kTiffShort, {4}});
  e.push_back({284, kTiffShort, {2}});
  four.AppendDirectory(e);
  std::string fourPath = Write(four.bytes(), "four.tif");
  EXPECT_EQ(Cell(fourPath, 0, 0, 1), 44.0f);
  EXPECT_EQ(Cell(fourPath, 0, 0, 2), 33.0f);
  EXPECT_EQ(Cell(fourPath, 0, 0, 3), 22.0f);
  EXPECT_EQ(Cell(fourPath, 0, 0, 4), 11.0f);
  EXPECT_EQ(Cell(fourPath, 0, 0, 7), 44.0f);  // other bands read the data offset

  // Three planes: band 1 has no plane of its own.
  TiffBuilder three = b;
  e = common;
  e.push_back({273, kTiffLong, {p1, p2, p3}});
  e.push_back({277, kTiffShort, {3}});
  e.push_back({284, kTiffShort, {2}});
  three.AppendDirectory(e);
  std::string threePath = Write(three.bytes(), "three.tif");
  EXPECT_EQ(Cell(threePath, 0, 0, 1), std::nullopt);
  EXPECT_EQ(Cell(threePath, 0, 0, 4), 11.0f);
  EXPECT_EQ(Cell(threePath, 0, 0, 2), 33.0f);

  // One offset: the planes follow one another, each width x length bytes.
  TiffBuilder one = b;
  e = common;
  e.push_back({273, kTiffLong, {p1}});
  e.push_back({277, kTiffShort, {3}});
  e.push_back({284, kTiffShort, {2}});
  one.AppendDirectory(e);
  std::string onePath = Write(one.bytes(), "one.tif");
  EXPECT_EQ(Cell(onePath, 0, 0, 4), 11.0f);
  EXPECT_EQ(Cell(onePath, 0, 0, 3), 22.0f);
  EXPECT_EQ(Cell(onePath, 0, 0, 2), 33.0f);
}

TEST_F(RasterTest, TheFirstFullResolutionImageIsReadAndOtherDirectoriesAreSkipped) {
  // An 8-bit image 2 x 1 (7, 9) and a 16-bit image 1 x 1 (10000), each
  // written as a directory of its own; the subfile types say what each is.
  struct Case {
    const char* what;
    int64_t firstType, secondType;  // NewSubfileType, -1: no entry; or SubfileType + 100
    std::optional<float> at00, at10;
  };
  const Case cases[] = {
      {"two pages without types", -1, -1, 7.0f, 9.0f},
      {"first full, second reduced", 0, 1, 7.0f, 9.0f},
      {"first marked a page", 2, 2, 7.0f, 9.0f},
      {"first a reduced-resolution copy", 1, 0, 10000.0f, std::nullopt},
      {"first a transparency mask", 4, -1, 10000.0f, std::nullopt},
      {"first a reduced page", 3, 2, 10000.0f, std::nullopt},
      {"old subfile type: reduced", 102, 101, 10000.0f, std::nullopt},
      {"no full-resolution image", 1, 5, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiffBuilder b(true);
    uint32_t eight = b.AppendUnaligned(Bytes({7, 9}));
    uint32_t sixteen = b.AppendUnaligned(Bytes({0x10, 0x27}));
    auto typed = [](int64_t type, std::vector<TiffEntry> entries) {
      if (type >= 100) entries.insert(entries.begin(), {255, kTiffShort, {static_cast<uint32_t>(type - 100)}});
      else if (type >= 0) entries.insert(entries.begin(), {254, kTiffLong, {static_cast<uint32_t>(type)}});
      return entries;
    };
    b.AppendDirectory(typed(c.firstType, {{256, kTiffShort, {2}}, {257, kTiffShort, {1}}, {258, kTiffShort, {8}},
                                          {259, kTiffShort, {1}}, {262, kTiffShort, {1}}, {273, kTiffLong, {eight}}}));
    b.AppendDirectory(typed(c.secondType, {{256, kTiffShort, {1}}, {257, kTiffShort, {1}}, {258, kTiffShort, {16}},
                                           {273, kTiffLong, {sixteen}}}));
    std::string path = Write(b.bytes());
    EXPECT_EQ(Cell(path, 0, 0), c.at00);
    EXPECT_EQ(Cell(path, 1, 0), c.at10);
  }
}

TEST_F(RasterTest, FillOrderTwoReversesTheBitsOfEveryByte) {
  auto reversed = [](std::string bytes) {
    for (char& ch : bytes) {
      unsigned char v = static_cast<unsigned char>(ch), r = 0;
      for (int i = 0; i < 8; ++i) r = static_cast<unsigned char>(r | (((v >> i) & 1) << (7 - i)));
      ch = static_cast<char>(r);
    }
    return bytes;
  };
  for (int bits : {1, 3, 4, 8, 16, 32}) {
    for (bool little : {true, false}) {
      SCOPED_TRACE("bits " + std::to_string(bits) + (little ? " II" : " MM"));
      TiffRaster r;
      r.littleEndian = little;
      r.width = 5;
      r.length = 3;
      r.bitsPerSample = bits;
      const uint32_t mask = bits == 32 ? 0x7FFFFFFFu : (1u << bits) - 1;
      for (int i = 0; i < 15; ++i) r.samples.push_back((0x9E3779B9u * static_cast<uint32_t>(i + 1)) & mask);
      TiffBuilder b(little);
      uint32_t at = b.AppendUnaligned(reversed(formats::PackRows(r, 0, 3)));
      uint32_t width = 5, length = 3;
      b.AppendDirectory({{256, kTiffShort, {width}}, {257, kTiffShort, {length}},
                         {258, kTiffShort, {static_cast<uint32_t>(bits)}}, {259, kTiffShort, {1}},
                         {262, kTiffShort, {1}}, {266, kTiffShort, {2}}, {273, kTiffLong, {at}}});
      std::string path = Write(b.bytes());
      for (int i = 0; i < 15; ++i) EXPECT_EQ(Cell(path, i % 5, i / 5), static_cast<float>(static_cast<int32_t>(r.samples[i]))) << i;
    }
  }
  // Fill orders other than 1 and 2 do not exist: no value.
  TiffBuilder b(true);
  uint32_t at = b.AppendUnaligned(Bytes({5}));
  b.AppendDirectory({{256, kTiffShort, {1}}, {257, kTiffShort, {1}}, {258, kTiffShort, {8}}, {266, kTiffShort, {3}},
                     {273, kTiffLong, {at}}});
  EXPECT_EQ(Cell(Write(b.bytes(), "fill3.tif"), 0, 0), std::nullopt);
}

TEST_F(RasterTest, CellsHoldingTheNoDataValueHaveNoValue) {
  struct Case {
    const char* text;  // the ASCII value of tag 42113, NUL included
    int bits;
    uint16_t sampleFormat;
    std::vector<uint32_t> samples;
    std::vector<std::optional<float>> expected;
  };
  auto none = std::optional<float>();
  const Case cases[] = {
      {"-9999", 32, 2, {static_cast<uint32_t>(-9999), 12, 0}, {none, 12.0f, 0.0f}},
      {"0", 16, 1, {0, 1287, 0}, {none, 1287.0f, none}},   // stored within the entry
      {" 65535 ", 16, 1, {65535, 65534, 7}, {none, 65534.0f, 7.0f}},
      {"2.5e1", 8, 0, {25, 26, 24}, {none, 26.0f, 24.0f}},
      {"-32768", 16, 2, {0x8000, 0x7FFF, 0}, {none, 32767.0f, 0.0f}},
      {"-2147483647", 32, 2, {0x80000001u, 0x80000000u, 1}, {none, -2147483648.0f, 1.0f}},
      {"nan", 16, 1, {0, 1, 2}, {0.0f, 1.0f, 2.0f}},  // no integer is NaN
      {"12abc", 8, 0, {12, 13, 14}, {12.0f, 13.0f, 14.0f}},  // no number: no no-data value
      {"", 8, 0, {0, 1, 2}, {0.0f, 1.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TiffRaster r;
    r.width = 3;
    r.length = 1;
    r.bitsPerSample = c.bits;
    r.sampleFormat = c.sampleFormat;
    r.samples = c.samples;
    std::vector<uint32_t> text;
    for (const char* p = c.text; *p; ++p) text.push_back(static_cast<unsigned char>(*p));
    text.push_back(0);
    if (text.size() > 1) r.extraEntries.push_back({42113, kTiffAscii, text});
    std::string path = Write(BuildTiff(r));
    for (int col = 0; col < 3; ++col) EXPECT_EQ(Cell(path, col, 0), c.expected[col]) << col;
  }
}

TEST_F(RasterTest, MissingCompressionEntryMeansUncompressed) {
  TiffBuilder b(false);
  uint32_t at = b.AppendUnaligned(Bytes({5}));
  b.AppendDirectory({{256, kTiffShort, {1}}, {257, kTiffShort, {1}}, {258, kTiffShort, {8}},
                     {273, kTiffLong, {at}}});
  EXPECT_EQ(Cell(Write(b.bytes()), 0, 0), 5.0f);
}

TEST_F(RasterTest, DamagedFilesGiveNoValueAndDoNotHang) {
  const std::string image = Bytes({1, 2, 3, 4});
  std::string good = OneStrip(true, 2, 2, 8, image);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", ""});
  cases.push_back({"header cut short", good.substr(0, 7)});
  {
    std::string s = good;
    s[4] = static_cast<char>(0xF0);  // first directory far past the end
    s[5] = static_cast<char>(0xFF);
    cases.push_back({"first directory past the end", s});
  }
  {
    TiffBuilder b(true);
    uint32_t at = b.AppendUnaligned(image);
    uint32_t dir = b.AppendDirectory({{256, kTiffShort, {2}}, {257, kTiffShort, {2}}, {258, kTiffShort, {8}},
                                      {259, kTiffShort, {1}}, {273, kTiffLong, {at}}});
    b.SetNextDirectory(dir, dir);
    cases.push_back({"directory pointing at itself", b.bytes()});
    uint32_t second = b.AppendDirectory({{256, kTiffShort, {2}}});
    b.SetNextDirectory(dir, second);
    b.SetNextDirectory(second, dir);
    cases.push_back({"two directories in a loop", b.bytes()});
  }
  {
    std::string s = good;
    uint32_t dir = static_cast<uint8_t>(s[4]) | (static_cast<uint8_t>(s[5]) << 8);
    s[dir] = static_cast<char>(0xFF);  // 65535 entries in a file of a few dozen bytes
    s[dir + 1] = static_cast<char>(0xFF);
    cases.push_back({"huge entry count", s});
  }
  cases.push_back({"strip offsets past the end",
                   OneStrip(true, 2, 2, 8, image, {{273, kTiffLong, {8, 10}, 0, 50000}, {278, kTiffShort, {1}}})});
  cases.push_back({"bits per sample values past the end",
                   OneStrip(true, 2, 2, 8, image, {{258, kTiffShort, {8, 8, 8}, 0, 60000}})});
  cases.push_back({"strip offset past the end", OneStrip(true, 2, 2, 8, image, {{273, kTiffLong, {90000}}})});
  cases.push_back({"width 0", OneStrip(true, 0, 2, 8, image)});
  cases.push_back({"length 0", OneStrip(true, 2, 0, 8, image)});
  cases.push_back({"bits per sample 0", OneStrip(true, 2, 2, 0, image)});
  cases.push_back({"bits per sample 64", OneStrip(true, 2, 2, 64, image + image + image + image)});
  cases.push_back({"bits per sample 12", OneStrip(true, 2, 2, 12, image + image)});
  {
    TiffBuilder b(true);
    b.AppendUnaligned(image);
    b.AppendDirectory({{256, kTiffShort, {2}}, {257, kTiffShort, {2}}, {258, kTiffShort, {8}},
                       {259, kTiffShort, {1}}});
    cases.push_back({"no strip offsets (the header is no image)", b.bytes()});
  }
  cases.push_back({"64-bit variant", [&] {
                     std::string s = good;
                     s[2] = 43;
                     return s;
                   }()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Write(c.bytes);
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col) EXPECT_EQ(Cell(path, col, row), std::nullopt);
  }
  EXPECT_EQ(Cell(dir_.File("absent.tif"), 0, 0), std::nullopt);
}

// GDAL's sparse files leave out strips that hold nothing: offset 0 and no
// bytes. Such a strip has no samples, never the bytes of the file's header.
TEST_F(RasterTest, StripsNeverWrittenHaveNoSamples) {
  const std::string image = Bytes({1, 0, 2, 0, 3, 0, 4, 0});  // 2 x 2 16-bit samples
  struct Case {
    const char* what;
    std::vector<TiffEntry> entries;  // StripOffsets, RowsPerStrip, StripByteCounts
    std::optional<float> expected[4];
  };
  const auto none = std::optional<float>();
  // The image lies at offset 8 in every file.
  const Case cases[] = {
      {"one strip, offset 0 and no bytes", {{273, kTiffLong, {0}}, {279, kTiffLong, {0}}}, {none, none, none, none}},
      {"one strip of no bytes", {{273, kTiffLong, {8}}, {279, kTiffLong, {0}}}, {none, none, none, none}},
      {"one strip at offset 0 without byte counts", {{273, kTiffLong, {0}}}, {none, none, none, none}},
      {"one strip holding its first row only", {{273, kTiffLong, {8}}, {279, kTiffLong, {4}}},
       {1.0f, 2.0f, none, none}},
      {"one strip, all its bytes", {{273, kTiffLong, {8}}, {279, kTiffLong, {8}}}, {1.0f, 2.0f, 3.0f, 4.0f}},
      {"second of two strips never written",
       {{273, kTiffLong, {8, 0}}, {278, kTiffShort, {1}}, {279, kTiffLong, {4, 0}}},
       {1.0f, 2.0f, none, none}},
      {"first of two strips never written",
       {{273, kTiffLong, {0, 12}}, {278, kTiffShort, {1}}, {279, kTiffLong, {0, 4}}},
       {none, none, 3.0f, 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Write(OneStrip(true, 2, 2, 16, image, c.entries));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(path, i % 2, i / 2), c.expected[i]) << i;
  }
}

// Why a point has no value, for the messages: the file, its layout, or the cell.
TEST_F(RasterTest, GapsSayWhyThereIsNoValue) {
  const std::string image = Bytes({1, 2, 3, 4});
  TiffRaster noData;
  noData.width = 2;
  noData.length = 1;
  noData.samples = {7, 9};
  noData.extraEntries.push_back({42113, kTiffAscii, {'7', 0}});
  std::filesystem::create_directory(dir_.File("folder.tif"));
  std::string bigTiff = OneStrip(true, 2, 2, 8, image);
  bigTiff[2] = 43;
  struct Case {
    const char* what;
    std::string path;
    int column, row;
    RasterGap gap;
    const char* text;  // a part of the message
  };
  const Case cases[] = {
      {"a value", Write(OneStrip(true, 2, 2, 8, image), "good.tif"), 1, 1, RasterGap::kNone, "a value"},
      {"missing file", dir_.File("missing.tif"), 0, 0, RasterGap::kUnreadable, "No such file"},
      {"a directory", dir_.File("folder.tif"), 0, 0, RasterGap::kUnreadable, "Is a directory"},
      {"a device", "/dev/zero", 0, 0, RasterGap::kUnreadable, "not a regular file"},
      {"no TIFF", Write("hello, world", "text.tif"), 0, 0, RasterGap::kDamaged, "no TIFF"},
      {"BigTIFF", Write(bigTiff, "big.tif"), 0, 0, RasterGap::kBigTiff, "BigTIFF"},
      {"tiles", Write(OneStrip(true, 2, 2, 8, image, {{322, kTiffShort, {16}}}), "tiles.tif"), 0, 0,
       RasterGap::kTiled, "tiles"},
      {"LZW", Write(OneStrip(true, 2, 2, 8, image, {{259, kTiffShort, {5}}}), "lzw.tif"), 0, 0,
       RasterGap::kCompressed, "compression 5"},
      {"floats", Write(OneStrip(true, 1, 1, 32, image, {{339, kTiffShort, {3}}}), "float.tif"), 0, 0,
       RasterGap::kFloatingPoint, "floating-point"},
      {"12 bits", Write(OneStrip(true, 2, 1, 12, image), "twelve.tif"), 0, 0, RasterGap::kSampleSize, "12 bits"},
      {"pixel interleaved", Write(OneStrip(true, 1, 2, 8, image, {{277, kTiffShort, {2}}}), "rgb.tif"), 0, 0,
       RasterGap::kInterleaved, "interleaved"},
      {"east of the grid", dir_.File("good.tif"), 2, 0, RasterGap::kOutsideGrid, "outside the raster's 2 x 2 cells"},
      {"north of the grid", dir_.File("good.tif"), 0, -3, RasterGap::kOutsideGrid, "outside"},
      {"strip never written", Write(OneStrip(true, 2, 2, 8, image, {{279, kTiffLong, {0}}}), "sparse.tif"), 0, 0,
       RasterGap::kNotStored, "no sample"},
      {"no-data value", Write(BuildTiff(noData), "nodata.tif"), 0, 0, RasterGap::kNoData, "no-data"},
      {"beside the no-data value", dir_.File("nodata.tif"), 1, 0, RasterGap::kNone, "a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PeTiffFile raster(c.path);
    raster.xOrigin = 0;
    raster.yOrigin = 0;
    raster.cellWidth = raster.cellHeight = 10;
    const double x = c.column * 10.0, y = -c.row * 10.0;
    EXPECT_EQ(raster.GapAt(x, y), c.gap);
    EXPECT_EQ(raster.GapAt(x, y) == RasterGap::kNone, raster.ValueAt(x, y).has_value());
    EXPECT_NE(RasterGapText(raster.GapAt(x, y), raster.Header()).find(c.text), std::string::npos)
        << RasterGapText(raster.GapAt(x, y), raster.Header());
  }
}

TEST_F(RasterTest, ImageCutShortAnswersOnlyTheRowsItHolds) {
  TiffRaster r;
  r.width = 4;
  r.length = 3;
  r.bitsPerSample = 32;
  r.littleEndian = false;
  for (int i = 0; i < 12; ++i) r.samples.push_back(static_cast<uint32_t>(i * 1000));
  TiffBuilder b(false);
  // Directory first, then the image, so that the cut removes image rows only.
  uint32_t imageAt = 8 + 2 + 12 * 6 + 4;
  b.AppendDirectory({{256, kTiffShort, {4}}, {257, kTiffShort, {3}}, {258, kTiffShort, {32}},
                     {259, kTiffShort, {1}}, {262, kTiffShort, {1}}, {273, kTiffLong, {imageAt}}});
  ASSERT_EQ(b.bytes().size(), imageAt);
  b.AppendUnaligned(formats::PackRows(r, 0, 3));
  std::string cut = b.bytes().substr(0, b.bytes().size() - 6);  // last row loses two samples
  std::string path = Write(cut);
  EXPECT_EQ(Cell(path, 1, 2), 9000.0f);
  EXPECT_EQ(Cell(path, 2, 2), std::nullopt);
  EXPECT_EQ(Cell(path, 3, 2), std::nullopt);
}

TEST_F(RasterTest, PrefixesAndBitFlipsNeverCrashAndReadTheSameBothWays) {
  TiffRaster r;
  r.littleEndian = false;
  r.width = 5;
  r.length = 4;
  r.bitsPerSample = 16;
  r.rowsPerStrip = 2;
  for (int i = 0; i < 20; ++i) r.samples.push_back(static_cast<uint32_t>(300 + i));
  const std::string good = BuildTiff(r);
  const size_t imageEnd = 8 + 40;  // header, then 20 samples of 2 bytes
  auto allCorrect = [](const PeTiffFile& raster, PeTiffSession& session) {
    int wrong = 0;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 5; ++col)
        if (Both(raster, session, col, row) != std::optional<float>(300.0f + row * 5 + col)) ++wrong;
    return wrong;
  };
  // The directory follows the image: a prefix either misses part of what the
  // reader needs, or holds the whole image and reads it right.
  const size_t directory = imageEnd;
  // Entries, next offset, strip offsets and strip byte counts.
  const size_t needed = directory + 2 + 9 * 12 + 4 + 8 + 8;
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
    PeTiffFile raster(Write(good.substr(0, n)));
    PeTiffSession session(raster);
    PeTiffSession unmapped(raster, PeTiffSession::kNoMapping);
    EXPECT_EQ(raster.Header().usable, n >= needed);
    if (raster.Header().usable) {
      EXPECT_EQ(allCorrect(raster, session), 0);
      EXPECT_EQ(allCorrect(raster, unmapped), 0);
    }
  }
  for (size_t at = 0; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
      std::string flipped = good;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      PeTiffFile raster(Write(flipped));
      PeTiffSession session(raster);
      PeTiffSession unmapped(raster, PeTiffSession::kNoMapping);
      for (int band = 1; band <= 4; band += 3) {
        for (int row : {-1, 4, 1 << 20})
          for (int col : {-1, 0, 5}) {
            Both(raster, session, col, row, band);
            Both(raster, unmapped, col, row, band);
          }
      }
      int wrong = allCorrect(raster, session);
      EXPECT_EQ(allCorrect(raster, unmapped), wrong);
      // A flip inside the image data touches exactly the sample it lies in.
      if (at >= 8 && at < imageEnd) {
        EXPECT_EQ(wrong, 1);
      }
    }
  }
}

TEST_F(RasterTest, SessionAnswersAsTheFileHoldsOverAnImageLargerThanItsCache) {
  // 400 x 400 samples of 16 bits: 320 KB, many times the session's block cache;
  // the values do not repeat at the cache's size, so a stale block shows.
  TiffRaster r;
  r.width = 400;
  r.length = 400;
  r.bitsPerSample = 16;
  r.rowsPerStrip = 16;
  for (int i = 0; i < 400 * 400; ++i) r.samples.push_back(static_cast<uint32_t>((i * 7919) % 65521));
  PeTiffFile raster(Write(BuildTiff(r)));
  for (PeTiffSession::Access access : {PeTiffSession::kNoMapping, PeTiffSession::kMapIfPossible}) {
    PeTiffSession session(raster, access);
    EXPECT_EQ(session.Mapped(), access == PeTiffSession::kMapIfPossible);
    int wrong = 0;
    // Down the columns, so that consecutive lookups land in blocks far apart
    // and blocks come back after others have taken their place.
    for (int pass = 0; pass < 2; ++pass)
      for (int col = 0; col < 400; col += 7)
        for (int row = 0; row < 400; ++row)
          if (session.ReadCell(col, row) != std::optional<float>(static_cast<float>(((row * 400 + col) * 7919) % 65521)))
            ++wrong;
    EXPECT_EQ(wrong, 0) << access;
    EXPECT_EQ(raster.ReadCell(399, 399), session.ReadCell(399, 399));
  }
}

TEST_F(RasterTest, FileNameIsResolvedWithoutRegardToCaseAndWithBackslashes) {
  dir_.MakeDirectory("datos");
  Write(OneStrip(true, 1, 1, 8, Bytes({77})), "datos/modetp.TIF");
  PeTiffFile raster(dir_.path() + "\\DATOS\\MODETP.tif");
  EXPECT_EQ(raster.ReadCell(0, 0), 77.0f);
}

}  // namespace
}  // namespace atacor
