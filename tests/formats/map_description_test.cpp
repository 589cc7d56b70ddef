// The map description reader against the writer's bytes: the extent comes
// back bit for bit whatever the other bytes hold, a file shorter than the
// description is refused, and only the description's bytes are read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "formats/layer_writer.h"
#include "formats/layouts.h"
#include "formats/map_description.h"

namespace atacor::formats {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A scratch file holding bytes, positioned at its start.
File FileOf(const std::string& bytes) {
  File file(std::tmpfile());
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
  }
  return file;
}

void ExpectSameBits(float read, float written) {
  if (std::isnan(written)) {
    EXPECT_TRUE(std::isnan(read));
  } else {
    EXPECT_EQ(read, written);
    EXPECT_EQ(std::signbit(read), std::signbit(written));
  }
}

TEST(MapDescription, TheExtentReadsBackAsWrittenWhateverTheOtherBytesHold) {
  const MapExtent extents[] = {
      {300000.5f, 7000000.25f, 400000.75f, 7100000.0f},
      {-50552.133f, -0.0f, 1e-40f, 3.4e38f},                 // signs, a subnormal, the largest floats
      {500000, 6000000, 400000, 5000000},                    // inverted: read as stored
      {std::numeric_limits<float>::quiet_NaN(), 0, std::numeric_limits<float>::infinity(), 1},
  };
  for (const MapExtent& written : extents) {
    for (std::optional<uint8_t> filler : {std::optional<uint8_t>(), std::optional<uint8_t>(0xFF)}) {
      File file = FileOf(MapDescriptionBytes(written, filler));
      ASSERT_TRUE(file);
      const std::optional<MapExtent> read = ReadMapDescription(file.get());
      ASSERT_TRUE(read.has_value());
      ExpectSameBits(read->xMin, written.xMin);
      ExpectSameBits(read->yMin, written.yMin);
      ExpectSameBits(read->xMax, written.xMax);
      ExpectSameBits(read->yMax, written.yMax);
    }
  }
}

TEST(MapDescription, AShortFileIsNoDescriptionAndALongOneIsReadToItsSize) {
  const std::string bytes = MapDescriptionBytes({1, 2, 3, 4});
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(layout::MapDescription::kSize));
  for (std::size_t size : {std::size_t{0}, std::size_t{208}, bytes.size() - 1}) {
    File file = FileOf(bytes.substr(0, size));
    ASSERT_TRUE(file);
    EXPECT_FALSE(ReadMapDescription(file.get()).has_value()) << size << " bytes";
  }
  File longer = FileOf(bytes + "trailing bytes of another program");
  ASSERT_TRUE(longer);
  const std::optional<MapExtent> read = ReadMapDescription(longer.get());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->yMax, 4.0f);
  EXPECT_EQ(std::ftell(longer.get()), layout::MapDescription::kSize);
}

}  // namespace
}  // namespace atacor::formats
