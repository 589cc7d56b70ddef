// Rasters written by formats/tiff_writer (BuildTiff) in both byte orders and
// every sample type it writes, read back by the viewer's TIFF reader: the
// header it finds is the one written, field by field, and every cell holds
// the sample written, read through the file, the mapped session and the
// session's block reader alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "formats/tiff_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/raster/tiff.h"

namespace atacor {
namespace {

using formats::TiffRaster;

struct SampleType {
  const char* what;
  int bits;
  uint16_t sampleFormat;  // 0: no SampleFormat entry written
  bool isSigned;          // how the viewer reads it
};
const SampleType kSampleTypes[] = {
    {"1 bit", 1, 0, false},
    {"2 bits", 2, 0, false},
    {"3 bits, samples across bytes", 3, 0, false},
    {"4 bits", 4, 0, false},
    {"4 bits signed", 4, 2, true},
    {"5 bits", 5, 0, false},
    {"6 bits", 6, 0, false},
    {"7 bits", 7, 0, false},
    {"8 bits", 8, 0, false},
    {"8 bits declared unsigned", 8, 1, false},
    {"8 bits signed", 8, 2, true},
    {"16 bits", 16, 0, false},
    {"16 bits signed", 16, 2, true},
    {"32 bits declared unsigned", 32, 1, false},
    {"32 bits signed", 32, 2, true},
    // Without a SampleFormat entry samples of every size are unsigned (TIFF 6.0).
    {"32 bits without a format", 32, 0, false},
};

// Samples of the raster's width: zero, all bits set, only the top bit set,
// then a spread of values (low bits used).
std::vector<uint32_t> Samples(int count, int bits) {
  const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  std::vector<uint32_t> samples = {0, mask, 1u << (bits - 1)};
  uint32_t x = 12345;
  while (static_cast<int>(samples.size()) < count) {
    x = x * 1664525u + 1013904223u;
    samples.push_back((x ^ (x >> 13)) & mask);
  }
  samples.resize(static_cast<size_t>(count));
  return samples;
}

// The value a sample stands for: two's complement when it is signed.
float Expected(uint32_t sample, const SampleType& type) {
  int64_t value = sample;
  if (type.isSigned && ((sample >> (type.bits - 1)) & 1)) value -= int64_t{1} << type.bits;
  return static_cast<float>(value);
}

class TiffWriterRoundTrip : public ::testing::Test {
 protected:
  std::string Write(const TiffRaster& raster) {
    const std::string path = dir.File("MODETP.tif");
    EXPECT_TRUE(formats::WriteBytes(path, formats::BuildTiff(raster)));
    return path;
  }
  // The cell through the file and both kinds of session; they must agree.
  static std::optional<float> Cell(const PeTiffFile& file, PeTiffSession& mapped, PeTiffSession& blocks, int column,
                                   int row) {
    const std::optional<float> direct = file.ReadCell(column, row);
    EXPECT_EQ(mapped.ReadCell(column, row), direct) << "mapped session, cell " << column << "," << row;
    EXPECT_EQ(blocks.ReadCell(column, row), direct) << "block reader, cell " << column << "," << row;
    return direct;
  }

  fixtures::TempDirectory dir;
};

TEST_F(TiffWriterRoundTrip, EverySampleTypeInBothByteOrdersReadsBackAsWritten) {
  // 13 columns: rows of samples narrower than a byte end inside a byte.
  constexpr int kWidth = 13, kLength = 5;
  for (const SampleType& type : kSampleTypes) {
    for (bool little : {true, false}) {
      // One strip; strips of two rows, the last one short; strips of three
      // rows, of an odd number of bytes for 8-bit samples (no padding between).
      for (int rowsPerStrip : {0, 2, 3}) {
        SCOPED_TRACE(std::string(type.what) + (little ? ", II" : ", MM") + ", rows per strip " +
                     std::to_string(rowsPerStrip));
        TiffRaster raster;
        raster.littleEndian = little;
        raster.width = kWidth;
        raster.length = kLength;
        raster.bitsPerSample = type.bits;
        raster.sampleFormat = type.sampleFormat;
        raster.rowsPerStrip = rowsPerStrip;
        raster.samples = Samples(kWidth * kLength, type.bits);
        const std::string path = Write(raster);

        const TiffHeader h = ReadTiffHeader(path);
        ASSERT_TRUE(h.usable);
        EXPECT_EQ(h.littleEndian != 0, little);
        EXPECT_EQ(h.imageWidth, kWidth);
        EXPECT_EQ(h.imageLength, kLength);
        EXPECT_EQ(h.bitsPerSample, type.bits);
        EXPECT_EQ(h.compression, 1);
        EXPECT_EQ(h.photometric, 1);
        EXPECT_EQ(h.sampleFormat, type.sampleFormat);
        EXPECT_TRUE(h.layoutSupported);
        EXPECT_FALSE(h.bitsReversed);
        EXPECT_FALSE(h.hasNoData);
        const int64_t rowSize = (int64_t{kWidth} * type.bits + 7) / 8;
        EXPECT_EQ(h.rowSize, rowSize);
        // The strips follow one another from offset 8, the last one short.
        const int64_t perStrip = rowsPerStrip == 0 ? kLength : rowsPerStrip;
        EXPECT_EQ(h.rowsPerStrip, perStrip);
        std::vector<int64_t> offsets, counts;
        for (int64_t row = 0, at = 8; row < kLength; row += perStrip) {
          const int64_t bytes = std::min<int64_t>(perStrip, kLength - row) * rowSize;
          offsets.push_back(at);
          counts.push_back(bytes);
          at += bytes;
        }
        EXPECT_EQ(h.stripsPerPlane, static_cast<int64_t>(offsets.size()));
        EXPECT_EQ(h.stripOffsets, offsets);
        EXPECT_EQ(h.stripByteCounts, counts);
        EXPECT_EQ(h.dataOffset, 8);

        PeTiffFile file(path);
        PeTiffSession mapped(file);
        PeTiffSession blocks(file, PeTiffSession::kNoMapping);
        for (int row = 0; row < kLength; ++row) {
          for (int column = 0; column < kWidth; ++column) {
            const uint32_t sample = raster.samples[static_cast<size_t>(row * kWidth + column)];
            ASSERT_EQ(Cell(file, mapped, blocks, column, row), Expected(sample, type))
                << "cell " << column << "," << row << ", sample " << sample;
          }
        }
        EXPECT_EQ(Cell(file, mapped, blocks, kWidth, 0), std::nullopt);
        EXPECT_EQ(Cell(file, mapped, blocks, 0, kLength), std::nullopt);
      }
    }
  }
}

TEST_F(TiffWriterRoundTrip, ExtraEntriesAndWideImagesReadBackAsWritten) {
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "II" : "MM");
    // Further entries given out of tag order: one replaces the photometric
    // interpretation written by default, one adds GDAL's no-data text, one
    // the reader ignores.
    TiffRaster raster;
    raster.littleEndian = little;
    raster.width = 4;
    raster.length = 3;
    raster.bitsPerSample = 16;
    raster.samples = {1287, 1, 2, 3, 4, 1287, 65535, 7, 8, 9, 10, 1287};
    const std::string noData = "1287";
    formats::TiffEntry noDataEntry{42113, formats::kTiffAscii, {}};
    for (char c : noData + '\0') noDataEntry.values.push_back(static_cast<uint8_t>(c));
    raster.extraEntries = {noDataEntry,
                           {305, formats::kTiffAscii, {'a', 't', 'a', 'c', 'o', 'r', 0}},
                           {262, formats::kTiffShort, {0}}};
    std::string path = Write(raster);
    TiffHeader h = ReadTiffHeader(path);
    ASSERT_TRUE(h.usable);
    EXPECT_EQ(h.photometric, 0);
    EXPECT_TRUE(h.hasNoData);
    EXPECT_EQ(h.noData, 1287.0);
    {
      PeTiffFile file(path);
      PeTiffSession mapped(file);
      PeTiffSession blocks(file, PeTiffSession::kNoMapping);
      for (int i = 0; i < 12; ++i) {
        const uint32_t sample = raster.samples[static_cast<size_t>(i)];
        EXPECT_EQ(Cell(file, mapped, blocks, i % 4, i / 4),
                  sample == 1287 ? std::nullopt : std::optional<float>(static_cast<float>(sample)))
            << "cell " << i;
      }
    }

    // A width past 65535 is written as a LONG and read whole.
    TiffRaster wide;
    wide.littleEndian = little;
    wide.width = 70000;
    wide.length = 2;
    wide.samples.assign(140000, 0);
    wide.samples[69999] = 42;
    wide.samples[70000] = 43;
    path = Write(wide);
    h = ReadTiffHeader(path);
    ASSERT_TRUE(h.usable);
    EXPECT_EQ(h.imageWidth, 70000);
    EXPECT_EQ(h.imageLength, 2);
    PeTiffFile file(path);
    PeTiffSession mapped(file);
    PeTiffSession blocks(file, PeTiffSession::kNoMapping);
    EXPECT_EQ(Cell(file, mapped, blocks, 69999, 0), 42.0f);
    EXPECT_EQ(Cell(file, mapped, blocks, 0, 1), 43.0f);
    EXPECT_EQ(Cell(file, mapped, blocks, 69998, 0), 0.0f);
    EXPECT_EQ(Cell(file, mapped, blocks, 70000, 0), std::nullopt);
  }
}

}  // namespace
}  // namespace atacor
