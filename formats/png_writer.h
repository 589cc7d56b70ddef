// Writer of PNG files for pictures drawn in memory: 8-bit indexed when the
// picture holds at most 256 colours (as a map picture nearly always does),
// its transparency then in a tRNS chunk; otherwise 8-bit RGB, or RGBA when it
// has an alpha channel. Rows go unfiltered into one zlib stream: on pictures
// of few colours that is as small as the filtered file at a fraction of the
// time. Needs zlib (its deflate and CRC-32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace atacor::formats {

struct PngPixels {
  const uint32_t* pixels = nullptr;  // 0xAARRGGBB words, row after row
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;         // words from one row to the next
  bool alpha = false;                // false: the alpha byte is ignored (opaque)
  bool premultiplied = false;        // colours are multiplied by their alpha
};

// The PNG file; empty for an image without pixels or when zlib fails.
// level: zlib's compression level, 1 (fastest) to 9.
std::string EncodePng(const PngPixels& image, int level = 6);

}  // namespace atacor::formats
