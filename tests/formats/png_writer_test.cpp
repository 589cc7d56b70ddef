// PNG files of pictures read back by Qt's decoder: a palette for pictures of
// few colours, with their transparency; RGB and RGBA beyond 256 colours;
// premultiplied colours written straight; rows with a stride.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "formats/png_writer.h"

namespace atacor::formats {
namespace {

QImage Decode(const std::string& png) {
  QImage image;
  EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
  return image;
}

// The colour type byte of the header: 2 RGB, 3 palette, 6 RGBA.
int ColourType(const std::string& png) { return png.size() > 25 ? static_cast<unsigned char>(png[25]) : -1; }

TEST(PngWriter, FewColoursMakeAPaletteWithTheirTransparency) {
  // 5 x 3 pixels in a buffer of 7 a row: the two spare words are not written.
  const uint32_t red = 0xFFFF0000, clear = 0x00000000, half = 0x80402010, spare = 0xFF123456;
  const std::vector<uint32_t> words = {red, red, clear, half, red, spare, spare,
                                       clear, clear, clear, clear, clear, spare, spare,
                                       half, red, red, red, clear, spare, spare};
  const std::string png = EncodePng({words.data(), 5, 3, 7, true, true});
  EXPECT_EQ(ColourType(png), 3);
  EXPECT_NE(png.find("tRNS"), std::string::npos);
  const QImage image = Decode(png).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(5, 3));
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);
  // 0x80 premultiplied (0x40, 0x20, 0x10) is straight (0x80, 0x40, 0x20).
  EXPECT_EQ(image.pixel(3, 0), 0x80804020u);
  EXPECT_EQ(image.pixel(0, 2), 0x80804020u);
  // Opaque, the same words give a palette without transparency.
  const std::string opaque = EncodePng({words.data(), 5, 3, 7, false, false});
  EXPECT_EQ(ColourType(opaque), 3);
  EXPECT_EQ(opaque.find("tRNS"), std::string::npos);
  EXPECT_EQ(Decode(opaque).pixel(2, 0), 0xFF000000u);
}

TEST(PngWriter, ManyColoursAreWrittenAsRgbOrRgba) {
  std::vector<uint32_t> words;
  for (uint32_t k = 0; k < 300; ++k) words.push_back(0xFF000000u | (k << 8) | (k & 0xFF));
  words[7] = 0x00000000;
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha);
    const std::string png = EncodePng({words.data(), 30, 10, 30, alpha, false}, 1);
    EXPECT_EQ(ColourType(png), alpha ? 6 : 2);
    const QImage image = Decode(png).convertToFormat(QImage::Format_ARGB32);
    for (int k = 0; k < 300; ++k) {
      const uint32_t expected = (k == 7 && alpha) ? 0u : (k == 7 ? 0xFF000000u : words[static_cast<std::size_t>(k)]);
      ASSERT_EQ(image.pixel(k % 30, k / 30), expected) << k;
    }
  }
  EXPECT_TRUE(EncodePng({nullptr, 3, 3, 3, false, false}).empty());
  EXPECT_TRUE(EncodePng({words.data(), 0, 3, 3, false, false}).empty());
}

}  // namespace
}  // namespace atacor::formats
