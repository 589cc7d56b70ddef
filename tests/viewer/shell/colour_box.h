// The bounding box of the pixels of one colour in a grabbed picture, for the
// window tests that follow a feature of the map across a view change.
#pragma once

#include <QImage>
#include <QRect>

namespace atacor::shelltest {

// colour is 0xRRGGBB; an empty rectangle when no pixel has it.
inline QRect ColourBox(const QImage& image, QRgb colour) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == colour) box |= QRect(x, y, 1, 1);
  return box;
}

// Whether after is before scaled by factor about the pixel p, to within slack pixels.
inline bool ScaledAbout(const QRect& before, const QRect& after, QPoint p, double factor, int slack) {
  auto near = [&](int was, int is, int at) { return std::abs(at + (was - at) * factor - is) <= slack; };
  return near(before.left(), after.left(), p.x()) && near(before.right(), after.right(), p.x()) &&
         near(before.top(), after.top(), p.y()) && near(before.bottom(), after.bottom(), p.y());
}

}  // namespace atacor::shelltest
