#include "platform/qt/qt_picture.h"

#include "formats/png_writer.h"

namespace atacor {

QtPicture::QtPicture(int width, int height, bool transparent) : canvas_(width, height) {
  if (transparent) canvas_.ClearToTransparent();
}

void QtPicture::DrawPixels(const uint32_t* argb, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // The words are read in place, not copied: a QImage over the caller's memory.
  const QImage block(reinterpret_cast<const uchar*>(argb), width, height, width * 4, QImage::Format_ARGB32);
  canvas_.DrawImage(0, 0, block);
}

std::string QtPicture::EncodePng() {
  const QImage& image = canvas_.Image();
  formats::PngPixels pixels;
  pixels.pixels = reinterpret_cast<const uint32_t*>(image.constBits());
  pixels.width = image.width();
  pixels.height = image.height();
  pixels.stride = image.bytesPerLine() / 4;
  pixels.alpha = image.hasAlphaChannel();
  pixels.premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
  return formats::EncodePng(pixels);
}

std::unique_ptr<Picture> MakeQtPicture(int width, int height, bool transparent) {
  if (width <= 0 || height <= 0) return nullptr;
  auto picture = std::make_unique<QtPicture>(width, height, transparent);
  if (picture->Drawing().Width() != width || picture->Drawing().Height() != height) return nullptr;
  return picture;
}

}  // namespace atacor
