#include "platform/qt/qt_picture.h"

#include <QBuffer>
#include <QImageWriter>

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
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, "png");
  // Quality 50 is zlib level 4: nearly the size of the default level in
  // about half the time on map pictures of few colours.
  writer.setQuality(50);
  if (!writer.write(canvas_.Image())) return {};
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::unique_ptr<Picture> MakeQtPicture(int width, int height, bool transparent) {
  if (width <= 0 || height <= 0) return nullptr;
  auto picture = std::make_unique<QtPicture>(width, height, transparent);
  if (picture->Drawing().Width() != width || picture->Drawing().Height() != height) return nullptr;
  return picture;
}

}  // namespace atacor
