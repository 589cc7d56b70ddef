// Picture on a QtCanvas: PNG encoding through Qt's image writer, and pixel
// blocks drawn with QPainter.
#pragma once

#include <memory>

#include "platform/picture.h"
#include "platform/qt/qt_canvas.h"

namespace atacor {

class QtPicture : public Picture {
 public:
  QtPicture(int width, int height, bool transparent);

  Canvas& Surface() override { return canvas_; }
  void DrawPixels(const uint32_t* argb, int width, int height) override;
  std::string EncodePng() override;

  QtCanvas& Drawing() { return canvas_; }

 private:
  QtCanvas canvas_;
};

// Makes QtPictures (a QGuiApplication must exist for their texts).
std::unique_ptr<Picture> MakeQtPicture(int width, int height, bool transparent);

}  // namespace atacor
