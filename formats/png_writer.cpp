#include "formats/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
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

namespace {

// The picture's pixel words mapped to palette entries, in one pass: an open
// addressed table of 512 slots keyed by the word as stored, which a map
// picture's runs of one colour mostly skip. Two stored words of one straight
// colour (premultiplied rounding) take two entries; that costs a palette
// entry, not a colour.
class Palette {
 public:
  // The entry of a word; -1 once a 257th would be needed.
  int IndexOf(uint32_t word) {
    uint32_t slot = (word * 2654435761u) >> 23;  // 9 bits
    while (true) {
      Slot& s = slots_[slot];
      if (s.used && s.word == word) return s.index;
      if (!s.used) {
        if (words_.size() == 256) return -1;
        s = {true, word, static_cast<uint8_t>(words_.size())};
        words_.push_back(word);
        return s.index;
      }
      slot = (slot + 1) & 511;
    }
  }
  const std::vector<uint32_t>& Words() const { return words_; }

 private:
  struct Slot {
    bool used = false;
    uint32_t word = 0;
    uint8_t index = 0;
  };
  std::array<Slot, 512> slots_{};
  std::vector<uint32_t> words_;
};

}  // namespace

std::string EncodePng(const PngPixels& image, int level) {
  if (!image.pixels || image.width <= 0 || image.height <= 0 || image.stride < image.width) return {};
  const std::size_t w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  // Opaque pictures: the alpha byte does not count.
  const uint32_t mask = image.alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
  std::string raw(h * (1 + w), '\0');
  Palette palette;
  bool indexed = true;
  for (std::size_t y = 0; y < h && indexed; ++y) {
    const uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    char* out = raw.data() + y * (1 + w) + 1;  // after the row's filter byte: none
    uint32_t last = ~(row[0] & mask);
    int index = 0;
    for (std::size_t x = 0; x < w; ++x) {
      const uint32_t word = row[x] & mask;
      if (word != last) {
        last = word;
        index = palette.IndexOf(word);
        if (index < 0) {
          indexed = false;
          break;
        }
      }
      out[x] = static_cast<char>(index);
    }
  }
  std::vector<uint32_t> colours;
  if (indexed) {
    for (const uint32_t word : palette.Words()) colours.push_back(Straight(word, image));
  } else {
    // More than 256 words: RGB, or RGBA with an alpha channel.
    const std::size_t channels = image.alpha ? 4 : 3;
    raw.assign(h * (1 + w * channels), '\0');
    for (std::size_t y = 0; y < h; ++y) {
      const uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
      char* out = raw.data() + y * (1 + w * channels) + 1;
      for (std::size_t x = 0; x < w; ++x, out += channels) {
        const uint32_t c = Straight(row[x], image);
        out[0] = static_cast<char>(c >> 16);
        out[1] = static_cast<char>(c >> 8);
        out[2] = static_cast<char>(c);
        if (channels == 4) out[3] = static_cast<char>(c >> 24);
      }
    }
  }
  std::string packed;
  if (!Deflate(raw, std::clamp(level, 1, 9), packed)) return {};

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.push_back(8);  // bits per sample
  header.push_back(static_cast<char>(indexed ? 3 : (image.alpha ? 6 : 2)));  // palette, RGBA, RGB
  header.append(3, '\0');  // deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", header);
  if (indexed) {
    std::string rgb, opacity;
    for (const uint32_t c : colours) {
      rgb.push_back(static_cast<char>(c >> 16));
      rgb.push_back(static_cast<char>(c >> 8));
      rgb.push_back(static_cast<char>(c));
      opacity.push_back(static_cast<char>(c >> 24));
    }
    Chunk(png, "PLTE", rgb);
    // Entries after the last translucent one may be left out (they are opaque).
    while (!opacity.empty() && static_cast<unsigned char>(opacity.back()) == 255) opacity.pop_back();
    if (!opacity.empty()) Chunk(png, "tRNS", opacity);
  }
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace atacor::formats
