// A picture drawn to be handed out as a PNG file: a canvas of a given size,
// opaque or transparent where nothing is drawn, that also takes blocks of
// finished pixels (a raster's). The map server draws each answer on one; the
// Qt implementation lives in platform/qt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/canvas.h"

namespace atacor {

class Picture {
 public:
  virtual ~Picture() = default;

  virtual Canvas& Surface() = 0;
  // Paints width x height pixels (0xAARRGGBB words, not premultiplied, row
  // after row from the top) over the picture from its top-left corner,
  // blended by their alpha: 0 leaves the picture, 255 covers it.
  virtual void DrawPixels(const uint32_t* argb, int width, int height) = 0;
  // The picture as the bytes of a PNG file, with an alpha channel when it was
  // made transparent; empty when it cannot be encoded.
  virtual std::string EncodePng() = 0;
};

// Makes the pictures of one program: width x height pixels, cleared to
// transparent or to white; null when the size cannot be made.
using PictureMaker = std::function<std::unique_ptr<Picture>(int width, int height, bool transparent)>;

}  // namespace atacor
