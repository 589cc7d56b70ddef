// Pictures on the Qt canvas: transparency where nothing is drawn, pixel
// blocks blended by their alpha, and the PNG they encode to.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/qt/qt_picture.h"

using namespace atacor;

namespace {

QImage Decode(const std::string& png) {
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
  return image;
}

void PaintSquare(Canvas& c) {
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColour(0x0000FF);  // red
  c.FillRect({2, 2, 6, 6});
  c.SetPenColour(0xFF0000);  // blue
  c.SetPenWidth(1);
  c.MoveTo(0, 9);
  c.LineTo(8, 9);
}

TEST(QtPictureTest, ATransparentPictureKeepsAlphaWhereNothingIsDrawnAndTheOpaqueOneIsWhite) {
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    std::unique_ptr<Picture> picture = MakeQtPicture(10, 12, transparent);
    ASSERT_TRUE(picture);
    PaintSquare(picture->Surface());
    const QImage image = Decode(picture->EncodePng());
    ASSERT_EQ(image.size(), QSize(10, 12));
    EXPECT_EQ(image.hasAlphaChannel(), transparent);
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 9), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(8, 9) == qRgb(0, 0, 255), false) << "the end pixel is not painted";
    if (transparent)
      EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    else
      EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
  }
}

TEST(QtPictureTest, PixelBlocksAreBlendedByTheirAlphaOverWhatIsDrawn) {
  std::unique_ptr<Picture> picture = MakeQtPicture(4, 2, false);
  ASSERT_TRUE(picture);
  picture->Surface().SetBrushColour(0x000000);
  picture->Surface().FillRect({0, 0, 4, 2});
  // Row 0: opaque green, nothing, half white, opaque blue; row 1 shorter block not given.
  const std::vector<uint32_t> block = {0xFF00FF00u, 0x00FFFFFFu, 0x80FFFFFFu, 0xFF0000FFu};
  picture->DrawPixels(block.data(), 4, 1);
  const QImage image = Decode(picture->EncodePng());
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_NEAR(qRed(image.pixel(2, 0)), 128, 1);
  EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0)) << "below the block";
}

TEST(QtPictureTest, NoPictureWithoutPixels) {
  EXPECT_FALSE(MakeQtPicture(0, 10, false));
  EXPECT_FALSE(MakeQtPicture(10, -1, true));
}

}  // namespace
