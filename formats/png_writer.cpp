#include "formats/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace atacor::formats {

namespace {

void Put32(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void Chunk(std::string& out, const char type[4], const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

// The straight (not premultiplied) colour of a pixel; transparent pixels are
// all one colour, so that they take one palette entry.
uint32_t Straight(uint32_t p, const PngPixels& image) {
  if (!image.alpha) return p | 0xFF000000u;
  const uint32_t a = p >> 24;
  if (a == 0) return 0;
  if (!image.premultiplied || a == 255) return p;
  auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) | channel(p & 0xFF);
}

bool Deflate(const std::string& raw, int level, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), level) != Z_OK)
    return false;
  packed.resize(size);
  out = std::move(packed);
  return true;
}

}  // namespace

std::string EncodePng(const PngPixels& image, int level) {
  if (!image.pixels || image.width <= 0 || image.height <= 0 || image.stride < image.width) return {};
  const std::size_t w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  // The colours, up to the 257th: a palette when there are no more than 256.
  std::unordered_map<uint32_t, uint8_t> index;
  std::vector<uint32_t> palette;
  bool indexed = true;
  for (std::size_t y = 0; y < h && indexed; ++y) {
    const uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    uint32_t last = ~Straight(row[0], image);
    for (std::size_t x = 0; x < w; ++x) {
      const uint32_t c = Straight(row[x], image);
      if (c == last) continue;
      last = c;
      if (index.count(c)) continue;
      if (palette.size() == 256) {
        indexed = false;
        break;
      }
      index.emplace(c, static_cast<uint8_t>(palette.size()));
      palette.push_back(c);
    }
  }
  const bool alpha = image.alpha && std::any_of(palette.begin(), palette.end(), [](uint32_t c) { return c >> 24 != 255; });
  const int channels = indexed ? 1 : (image.alpha ? 4 : 3);
  std::string raw;
  raw.reserve(h * (1 + w * static_cast<std::size_t>(channels)));
  for (std::size_t y = 0; y < h; ++y) {
    const uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    raw.push_back('\0');  // filter: none
    uint32_t last = ~row[0];
    uint8_t lastIndex = 0;
    for (std::size_t x = 0; x < w; ++x) {
      if (indexed) {
        if (row[x] != last) {
          last = row[x];
          lastIndex = index.at(Straight(row[x], image));
        }
        raw.push_back(static_cast<char>(lastIndex));
        continue;
      }
      const uint32_t c = Straight(row[x], image);
      raw.push_back(static_cast<char>(c >> 16));
      raw.push_back(static_cast<char>(c >> 8));
      raw.push_back(static_cast<char>(c));
      if (channels == 4) raw.push_back(static_cast<char>(c >> 24));
    }
  }
  std::string packed;
  if (!Deflate(raw, std::clamp(level, 1, 9), packed)) return {};

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.push_back(8);                                           // bits per sample
  header.push_back(static_cast<char>(indexed ? 3 : (channels == 4 ? 6 : 2)));  // palette, RGBA, RGB
  header.append(3, '\0');                                        // deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", header);
  if (indexed) {
    std::string colours, opacity;
    for (const uint32_t c : palette) {
      colours.push_back(static_cast<char>(c >> 16));
      colours.push_back(static_cast<char>(c >> 8));
      colours.push_back(static_cast<char>(c));
      opacity.push_back(static_cast<char>(c >> 24));
    }
    Chunk(png, "PLTE", colours);
    if (alpha) {
      // Entries after the last translucent one may be left out (they are opaque).
      while (!opacity.empty() && static_cast<unsigned char>(opacity.back()) == 255) opacity.pop_back();
      Chunk(png, "tRNS", opacity);
    }
  }
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace atacor::formats
