// Reading of the TIFF subset the raster needs: the 8-byte header and the
// image file directories in either byte order, the first full-resolution
// image of the chain, and single samples taken from its strips wherever the
// strip offsets put them.
// Every count and offset read from the file is checked against the file's
// size before it is used; a damaged header leaves the raster unusable.
#include "viewer/raster/tiff.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "common/numbers.h"
#include "platform/files.h"

namespace atacor {
namespace {

// Real rasters hold one directory, or a few with overviews; a longer chain or
// more entries than this is taken as damage (and keeps a crafted file from
// costing minutes).
constexpr int kMaxDirectories = 1024;
constexpr std::int64_t kMaxEntries = std::int64_t{1} << 20;
constexpr int kMaxDecodedValues = 8;  // only the first values of most entries matter
constexpr std::uint32_t kMaxNoDataText = 64;  // longer no-data texts are no number

enum FieldType : std::uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

enum Tag : std::uint16_t {
  kNewSubfileType = 254,
  kSubfileType = 255,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kFillOrder = 266,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kPlanarConfiguration = 284,
  kTileWidth = 322,
  kTileOffsets = 324,
  kSampleFormat = 339,
  kNoData = 42113,
};

constexpr std::uint16_t kPhotometricRgb = 2;
constexpr std::uint16_t kSampleFormatFloat = 3;
constexpr std::uint32_t kPlanarSeparate = 2;
// NewSubfileType bits: a reduced-resolution copy of another image, one page
// of several, a transparency mask. SubfileType 2: reduced resolution.
constexpr std::uint32_t kReducedResolution = 1, kTransparencyMask = 4;
constexpr std::uint32_t kOldReducedResolution = 2;

bool ReadAt(std::FILE* f, std::int64_t position, void* out, std::size_t count) {
  if (position < 0 || position > std::numeric_limits<long>::max()) return false;
  if (std::fseek(f, static_cast<long>(position), SEEK_SET) != 0) return false;
  return std::fread(out, 1, count, f) == count;
}

std::int64_t SizeOfOpenFile(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(f);
  return size < 0 ? -1 : static_cast<std::int64_t>(size);
}

// a * b, false when it leaves the range of int64 (both non-negative).
bool CheckedMultiply(std::int64_t a, std::int64_t b, std::int64_t& product) {
  if (a != 0 && b > std::numeric_limits<std::int64_t>::max() / a) return false;
  product = a * b;
  return true;
}

std::uint16_t Clamp16(std::uint32_t v) { return v > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(v); }

unsigned char ReverseBits(unsigned char b) {
  b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The number of a no-data text, up to its terminator.
bool ParseNoData(const std::string& text, double& value) {
  return ParseDouble(std::string_view(text).substr(0, text.find('\0')), value, kGdalNoData);
}

// An entry kept to be read once its directory is chosen.
struct KeptEntry {
  bool present = false;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  unsigned char field[4] = {};
};

// What one image file directory says.
struct Directory {
  std::uint32_t newSubfileType = 0;
  std::uint32_t subfileType = 1;
  std::uint32_t width = 0, length = 0;
  bool widthGiven = false, lengthGiven = false;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t compression = 1;
  bool compressionGiven = false;
  std::uint16_t photometric = 1;
  std::uint16_t sampleFormat = 0;
  std::uint32_t fillOrder = 1;
  std::uint32_t samplesPerPixel = 1;
  std::uint32_t rowsPerStrip = 0;  // 0: the file does not say (one strip)
  std::uint32_t planar = 1;
  bool tiled = false;
  KeptEntry stripOffsets, stripByteCounts, noData;

  bool FullResolution() const {
    return (newSubfileType & (kReducedResolution | kTransparencyMask)) == 0 && subfileType != kOldReducedResolution;
  }
};

class HeaderReader {
 public:
  HeaderReader(std::FILE* file, std::int64_t fileSize, TiffHeader& header)
      : file_(file), fileSize_(fileSize), h_(header) {}

  bool Read() {
    unsigned char head[8];
    if (fileSize_ < 8 || !ReadAt(file_, 0, head, 8)) return false;
    h_.littleEndian = head[0] == 'I' ? 1 : 0;
    // The version word is not checked, except that the 64-bit variant (43)
    // lays its directories out differently and cannot be read as classic.
    if (U16(head + 2) == 43) {
      h_.refusal = RasterGap::kBigTiff;
      return false;
    }
    std::uint32_t offset = U32(head + 4);
    std::set<std::uint32_t> visited;
    // Every directory of the chain is read (a damaged or endless chain makes
    // the file unusable); the first full-resolution one is the image.
    Directory image;
    bool found = false;
    while (offset != 0) {
      if (!visited.insert(offset).second) return false;  // directory loop
      if (static_cast<int>(visited.size()) > kMaxDirectories) return false;
      Directory d;
      if (!ReadDirectory(offset, d, offset)) return false;
      if (!found && d.FullResolution()) {
        image = d;
        found = true;
      }
    }
    if (!found) {
      h_.layoutSupported = false;
      h_.refusal = RasterGap::kNoImage;
      return true;
    }
    return Apply(image);
  }

 private:
  std::uint16_t U16(const unsigned char* p) const {
    return h_.littleEndian ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                           : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
  }
  std::uint32_t U32(const unsigned char* p) const {
    std::uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    return h_.littleEndian ? (b0 | (b1 << 8) | (b2 << 16) | (b3 << 24))
                           : ((b0 << 24) | (b1 << 16) | (b2 << 8) | b3);
  }

  bool ReadDirectory(std::uint32_t offset, Directory& d, std::uint32_t& next) {
    unsigned char countBytes[2];
    if (std::int64_t{offset} + 2 > fileSize_ || !ReadAt(file_, offset, countBytes, 2)) return false;
    std::int64_t count = U16(countBytes);
    std::int64_t size = count * 12 + 4;  // entries and the next directory's offset
    if (std::int64_t{offset} + 2 + size > fileSize_) return false;
    entriesSeen_ += count;
    if (entriesSeen_ > kMaxEntries) return false;
    std::vector<unsigned char> block(static_cast<std::size_t>(size));
    if (!ReadAt(file_, std::int64_t{offset} + 2, block.data(), block.size())) return false;
    for (std::int64_t i = 0; i < count; ++i) {
      if (!DecodeEntry(block.data() + i * 12, d)) return false;
    }
    next = U32(block.data() + count * 12);
    return true;
  }

  // The first values (up to limit) of a BYTE, SHORT or LONG entry: inline
  // when they fit in four bytes, otherwise at the offset the entry holds.
  bool EntryValues(std::uint16_t type, std::uint32_t count, const unsigned char* field,
                   std::int64_t limit, std::vector<std::uint32_t>& values) {
    int size = type == kByte ? 1 : type == kShort ? 2 : 4;
    std::int64_t n = std::min<std::int64_t>(count, limit);
    std::vector<unsigned char> stored;
    const unsigned char* data = field;
    if (std::int64_t{count} * size > 4) {
      std::int64_t at = U32(field);
      if (at + n * size > fileSize_) return false;
      stored.resize(static_cast<std::size_t>(n * size));
      if (n > 0 && !ReadAt(file_, at, stored.data(), stored.size())) return false;
      data = stored.data();
    }
    values.resize(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      const unsigned char* p = data + i * size;
      values[static_cast<std::size_t>(i)] = size == 1 ? p[0] : size == 2 ? U16(p) : U32(p);
    }
    return true;
  }

  static void Keep(KeptEntry& kept, std::uint16_t type, std::uint32_t count, const unsigned char* field) {
    kept.present = true;
    kept.type = type;
    kept.count = count;
    std::memcpy(kept.field, field, 4);
  }

  bool DecodeEntry(const unsigned char* entry, Directory& d) {
    std::uint16_t tag = U16(entry);
    std::uint16_t type = U16(entry + 2);
    std::uint32_t count = U32(entry + 4);
    const unsigned char* field = entry + 8;
    if (type == kAscii && count == 1) return false;
    if (!IsUsedTag(tag) || count == 0) return true;
    if (tag == kNoData) {
      if (type != kAscii) return true;
      // Where the text lies is checked now; it is read for the image only.
      std::int64_t n = std::min(count, kMaxNoDataText);
      if (count > 4 && std::int64_t{U32(field)} + n > fileSize_) return false;
      Keep(d.noData, type, count, field);
      return true;
    }

    std::vector<std::uint32_t> values;
    if (type == kByte || type == kShort || type == kLong) {
      if (!EntryValues(type, count, field, kMaxDecodedValues, values)) return false;
    } else if (type == kRational && count == 1) {
      unsigned char pair[8];
      std::int64_t at = U32(field);
      if (at + 8 > fileSize_ || !ReadAt(file_, at, pair, 8)) return false;
      std::uint32_t numerator = U32(pair), denominator = U32(pair + 4);
      if (denominator == 0) return true;  // no value; the entry is ignored
      values.push_back(numerator / denominator);
    } else {
      return true;  // other types carry nothing the raster uses
    }
    if (values.empty()) return true;
    std::uint32_t v = values[0];
    switch (tag) {
      case kNewSubfileType: d.newSubfileType = v; break;
      case kSubfileType: d.subfileType = v; break;
      case kImageWidth:
        d.width = v;
        d.widthGiven = true;
        break;
      case kImageLength:
        d.length = v;
        d.lengthGiven = true;
        break;
      case kBitsPerSample: d.bitsPerSample = Clamp16(v); break;
      case kCompression:
        d.compression = Clamp16(v);
        d.compressionGiven = true;
        break;
      case kPhotometric: d.photometric = Clamp16(v); break;
      case kFillOrder: d.fillOrder = v; break;
      case kSamplesPerPixel: d.samplesPerPixel = v; break;
      case kRowsPerStrip: d.rowsPerStrip = v; break;
      case kPlanarConfiguration: d.planar = v; break;
      case kSampleFormat: d.sampleFormat = Clamp16(v); break;
      case kTileWidth:
      case kTileOffsets: d.tiled = true; break;
      case kStripOffsets:
        if (type == kRational) return true;
        Keep(d.stripOffsets, type, count, field);
        break;
      case kStripByteCounts:
        if (type == kRational) return true;
        Keep(d.stripByteCounts, type, count, field);
        break;
      default: break;
    }
    return true;
  }

  static bool IsUsedTag(std::uint16_t tag) {
    switch (tag) {
      case kNewSubfileType: case kSubfileType: case kImageWidth: case kImageLength: case kBitsPerSample:
      case kCompression: case kPhotometric: case kFillOrder: case kStripOffsets: case kSamplesPerPixel:
      case kRowsPerStrip: case kStripByteCounts: case kPlanarConfiguration: case kTileWidth:
      case kTileOffsets: case kSampleFormat: case kNoData:
        return true;
      default:
        return false;
    }
  }

  // The header of the chosen image, with its strips and no-data value.
  bool Apply(const Directory& d) {
    // The whole width and length: images wider than 65535 cells are valid TIFF.
    if (d.width > static_cast<std::uint32_t>(INT32_MAX) || d.length > static_cast<std::uint32_t>(INT32_MAX)) return false;
    h_.imageWidth = static_cast<std::int32_t>(d.width);
    h_.imageLength = static_cast<std::int32_t>(d.length);
    h_.bitsPerSample = d.bitsPerSample;
    h_.compression = d.compressionGiven ? d.compression : 1;  // TIFF's default: uncompressed
    h_.photometric = d.photometric;
    h_.sampleFormat = d.sampleFormat;
    h_.bitsReversed = d.fillOrder == 2;
    h_.rowSize = (std::int64_t{h_.imageWidth} * h_.bitsPerSample + 7) / 8;
    std::int64_t length = h_.imageLength;
    h_.rowsPerStrip = (d.rowsPerStrip == 0 || d.rowsPerStrip > length) ? length : d.rowsPerStrip;
    h_.stripsPerPlane = h_.rowsPerStrip > 0 ? (length + h_.rowsPerStrip - 1) / h_.rowsPerStrip : 0;

    bool interleaved = d.samplesPerPixel > 1 && d.planar != kPlanarSeparate;
    bool knownFormat = h_.sampleFormat <= 2;  // absent, unsigned or signed integers
    bool knownFill = d.fillOrder == 1 || d.fillOrder == 2;
    h_.layoutSupported = !d.tiled && !interleaved && knownFormat && knownFill && d.stripOffsets.present;
    h_.refusal = LayoutRefusal(d, interleaved);

    if (d.stripOffsets.present) {
      // Only as many offsets as the image has strips are read; the entry must
      // hold them within the file.
      std::int64_t planes = d.planar == kPlanarSeparate ? std::max<std::uint32_t>(d.samplesPerPixel, 1) : 1;
      std::int64_t needed = 0;
      if (!CheckedMultiply(h_.stripsPerPlane, planes, needed)) return false;
      needed = std::max<std::int64_t>(needed, 1);
      std::vector<std::uint32_t> values;
      if (!EntryValues(d.stripOffsets.type, d.stripOffsets.count, d.stripOffsets.field, needed, values)) return false;
      h_.stripOffsets.assign(values.begin(), values.end());
      if (d.stripByteCounts.present) {
        if (!EntryValues(d.stripByteCounts.type, d.stripByteCounts.count, d.stripByteCounts.field, needed, values))
          return false;
        h_.stripByteCounts.assign(values.begin(), values.end());
      }
      SetPlaneOffsets(planes);
    }
    if (d.noData.present) {
      std::uint32_t n = std::min(d.noData.count, kMaxNoDataText);
      std::string text(n, '\0');
      if (d.noData.count <= 4) {
        std::memcpy(text.data(), d.noData.field, n);
      } else if (d.noData.count <= kMaxNoDataText) {
        if (!ReadAt(file_, U32(d.noData.field), text.data(), n)) return false;
      } else {
        text.clear();  // a text that long is no number
      }
      h_.hasNoData = ParseNoData(text, h_.noData);
    }
    return true;
  }

  // The first reason, if any, why no cell of the image is served.
  RasterGap LayoutRefusal(const Directory& d, bool interleaved) const {
    const int bits = h_.bitsPerSample;
    if (d.tiled) return RasterGap::kTiled;
    if (h_.compression != 1) return RasterGap::kCompressed;
    if (h_.sampleFormat == kSampleFormatFloat) return RasterGap::kFloatingPoint;
    if (h_.sampleFormat > 2) return RasterGap::kSampleFormat;
    if (!(bits >= 1 && bits <= 8) && bits != 16 && bits != 32) return RasterGap::kSampleSize;
    if (interleaved) return RasterGap::kInterleaved;
    if (d.fillOrder != 1 && d.fillOrder != 2) return RasterGap::kFillOrder;
    if (!d.stripOffsets.present) return RasterGap::kNoStrips;
    return RasterGap::kNone;
  }

  // The first strip of each plane, as the band lookups name them: planes
  // 1 to 3 of an RGB image, and the data offset (plane 4, or the only plane).
  void SetPlaneOffsets(std::int64_t planes) {
    const std::vector<std::int64_t>& o = h_.stripOffsets;
    auto first = [&](std::int64_t plane) -> std::int64_t {
      std::int64_t k = plane * h_.stripsPerPlane;
      return plane < planes && k < static_cast<std::int64_t>(o.size()) ? o[static_cast<std::size_t>(k)] : -1;
    };
    if (h_.photometric != kPhotometricRgb) {
      h_.dataOffset = o[0];
      return;
    }
    for (int p = 0; p < 3; ++p) h_.planeOffsets[p] = first(p);
    h_.dataOffset = first(3);
  }

  std::FILE* file_;
  std::int64_t fileSize_;
  TiffHeader& h_;
  std::int64_t entriesSeen_ = 0;
};

// The plane a band reads: any band of a single-plane or non-RGB image reads
// the first plane; of a planar RGB image, bands 4, 3 and 2 read planes 1, 2
// and 3, and band 1 (or any other) a fourth plane. -1: none.
int PlaneOfBand(const TiffHeader& h, int band) {
  if (h.photometric != kPhotometricRgb) return 0;
  return band == 4 ? 0 : band == 3 ? 1 : band == 2 ? 2 : 3;
}

// A single-band image stored as one strip: its byte count covers all of it.
bool OnePlaneOneStrip(const TiffHeader& h) {
  return h.stripOffsets.size() == 1 && h.stripsPerPlane == 1 && h.photometric != kPhotometricRgb;
}

// Without a SampleFormat tag samples are unsigned integers (TIFF 6.0's default).
bool SamplesSigned(const TiffHeader& h) { return h.sampleFormat == 2; }

// Where a sample lies: the byte position and how many bytes hold it.
bool PlaceOfSample(const TiffHeader& h, int column, int row, int band, std::int64_t& position,
                   int& byteCount) {
  if (!h.usable || h.compression != 1 || !h.layoutSupported || h.stripOffsets.empty()) return false;
  if (column < 0 || column >= h.imageWidth || row < 0 || row >= h.imageLength) return false;
  int bits = h.bitsPerSample;
  if (!(bits >= 1 && bits <= 8) && bits != 16 && bits != 32) return false;
  int plane = PlaneOfBand(h, band);
  std::int64_t bit = std::int64_t{column} * bits;
  // Samples narrower than a byte are packed from the most significant bit
  // and may run on into the next byte (3, 5, 6 or 7 bits).
  byteCount = bits < 8 ? static_cast<int>((bit % 8 + bits + 7) / 8) : bits / 8;
  const std::vector<std::int64_t>& offsets = h.stripOffsets;
  std::int64_t strips = h.stripsPerPlane;
  if (offsets.size() == 1 || (h.photometric == kPhotometricRgb && offsets.size() == 2 &&
                              static_cast<std::int64_t>(offsets.size()) < 3 * strips)) {
    // One offset for the whole image: rows, and planes of width x length
    // samples, run on from it.
    std::int64_t planeSize = 0, pixels = 0, rowStart = 0;
    if (!CheckedMultiply(h.imageWidth, h.imageLength, pixels) || !CheckedMultiply(pixels, bits, planeSize)) return false;
    planeSize /= 8;
    if (h.photometric == kPhotometricRgb && plane == 3) return false;
    if (!CheckedMultiply(row, h.rowSize, rowStart) || !CheckedMultiply(plane, planeSize, planeSize)) return false;
    // A strip at offset 0 (where the file's header lies) or of no bytes was
    // never written (GDAL's sparse files): it holds no samples. The one strip
    // of a one-plane image holds only the bytes its count gives.
    if (offsets[0] == 0) return false;
    if (!h.stripByteCounts.empty()) {
      const std::int64_t stored = h.stripByteCounts[0];
      if (stored == 0) return false;
      if (OnePlaneOneStrip(h) && rowStart + bit / 8 + byteCount > stored) return false;
    }
    position = offsets[0] + planeSize + rowStart + bit / 8;
    return true;
  }
  // Strip k of the plane; a plane the file gives no strips for has no value.
  std::int64_t k = std::int64_t{plane} * strips + row / h.rowsPerStrip;
  if (k >= static_cast<std::int64_t>(offsets.size())) return false;
  std::int64_t within = 0;
  if (!CheckedMultiply(row % h.rowsPerStrip, h.rowSize, within)) return false;
  within += bit / 8;
  // A strip shorter than its rows holds only the samples it has; one at
  // offset 0 was never written.
  if (static_cast<std::size_t>(k) < h.stripByteCounts.size() &&
      within + byteCount > h.stripByteCounts[static_cast<std::size_t>(k)])
    return false;
  if (offsets[static_cast<std::size_t>(k)] == 0) return false;
  position = offsets[static_cast<std::size_t>(k)] + within;
  return true;
}

std::optional<float> DecodeSample(const TiffHeader& h, int column, const unsigned char* stored) {
  int bits = h.bitsPerSample;
  bool little = h.littleEndian != 0;
  unsigned char b[4];
  for (int i = 0; i < 4; ++i) b[i] = h.bitsReversed ? ReverseBits(stored[i]) : stored[i];
  const bool isSigned = SamplesSigned(h);
  std::uint32_t raw = 0;
  if (bits < 8) {
    int first = static_cast<int>((std::int64_t{column} * bits) % 8);
    int count = (first + bits + 7) / 8;
    std::uint32_t word = count == 1 ? b[0] : (std::uint32_t{b[0]} << 8) | b[1];
    raw = (word >> (count * 8 - first - bits)) & ((1u << bits) - 1);
  } else if (bits == 8) {
    raw = b[0];
  } else if (bits == 16) {
    raw = little ? (b[0] | (b[1] << 8)) : ((b[0] << 8) | b[1]);
  } else {
    std::uint32_t b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
    raw = little ? (b0 | (b1 << 8) | (b2 << 16) | (b3 << 24)) : ((b0 << 24) | (b1 << 16) | (b2 << 8) | b3);
  }
  std::int64_t value = raw;
  if (isSigned) {
    if (bits < 32 && (raw & (1u << (bits - 1)))) value -= std::int64_t{1} << bits;
    if (bits == 32) value = static_cast<std::int32_t>(raw);
  }
  // The no-data value is compared with the sample itself, before the sample
  // becomes a float (a float cannot tell apart all 32-bit numbers).
  if (h.hasNoData && static_cast<double>(value) == h.noData) return std::nullopt;
  return static_cast<float>(value);
}

// Why a lookup of the point gives no value, the sample read by read(position,
// count, bytes) (false when it cannot be).
template <typename Read>
RasterGap GapOfPoint(const PeTiffFile& raster, double X, double Y, int band, Read read) {
  const TiffHeader& h = raster.Header();
  if (h.refusal != RasterGap::kNone) return h.refusal;
  if (!h.usable) return RasterGap::kDamaged;
  int column = 0, row = 0;
  if (!CellAtPoint(raster, X, Y, column, row) || column < 0 || column >= h.imageWidth || row < 0 ||
      row >= h.imageLength)
    return RasterGap::kOutsideGrid;
  std::int64_t position = 0;
  int count = 0;
  unsigned char bytes[4] = {};
  if (!PlaceOfSample(h, column, row, band, position, count) || !read(position, count, bytes))
    return RasterGap::kNotStored;
  return DecodeSample(h, column, bytes) ? RasterGap::kNone : RasterGap::kNoData;
}

}  // namespace

TiffHeader ReadTiffHeader(const std::string& fileName) {
  TiffHeader header;
  FilePtr file(OpenFile(fileName, "rb", header.openError));
  if (!file) {
    header.refusal = RasterGap::kUnreadable;
    return header;
  }
  std::int64_t size = SizeOfOpenFile(file.get());
  if (size < 0) {
    header.refusal = RasterGap::kUnreadable;
    header.openError = errno;
    return header;
  }
  TiffHeader read;
  HeaderReader reader(file.get(), size, read);
  read.usable = reader.Read();
  if (read.usable) return read;
  header.refusal = read.refusal == RasterGap::kBigTiff ? RasterGap::kBigTiff : RasterGap::kDamaged;
  return header;
}

std::string RasterGapText(RasterGap gap, const TiffHeader& h) {
  switch (gap) {
    case RasterGap::kNone: return "a value";
    case RasterGap::kUnreadable: return "the raster file cannot be read (" + OpenErrorText(h.openError) + ")";
    case RasterGap::kDamaged: return "the raster file is no TIFF or its header is damaged";
    case RasterGap::kBigTiff: return "the raster is a BigTIFF, which is not read";
    case RasterGap::kNoImage: return "the raster file holds no full-resolution image";
    case RasterGap::kTiled: return "the raster is stored in tiles, which are not read (strips are)";
    case RasterGap::kCompressed:
      return "the raster is compressed (compression " + std::to_string(h.compression) + "), which is not read";
    case RasterGap::kFloatingPoint: return "the raster holds floating-point samples, which are not read";
    case RasterGap::kSampleFormat:
      return "the raster's samples are not integers (sample format " + std::to_string(h.sampleFormat) + ")";
    case RasterGap::kSampleSize:
      return "the raster's samples are " + std::to_string(h.bitsPerSample) +
             " bits, which are not read (1 to 8, 16 and 32 are)";
    case RasterGap::kInterleaved: return "the raster's bands are interleaved by pixel, which is not read";
    case RasterGap::kFillOrder: return "the raster's fill order is unknown";
    case RasterGap::kNoStrips: return "the raster file gives no strip offsets";
    case RasterGap::kOutsideGrid:
      return "the point lies outside the raster's " + std::to_string(h.imageWidth) + " x " +
             std::to_string(h.imageLength) + " cells";
    case RasterGap::kNotStored: return "the raster file holds no sample for the cell (its strip is empty or cut short)";
    case RasterGap::kNoData: return "the cell holds the raster's no-data value";
  }
  return "no value";
}

PeTiffFile::PeTiffFile(const std::string& fileName) : fileName_(fileName) {
  header_ = ReadTiffHeader(fileName_);
}

void SetViewerGeoreference(PeTiffFile& raster) {
  raster.xOrigin = kRasterXOrigin;
  raster.yOrigin = kRasterYOrigin;
  raster.cellWidth = kRasterCellWidth;
  raster.cellHeight = kRasterCellHeight;
}

bool CellAtPoint(const PeTiffFile& raster, double X, double Y, int& column, int& row) {
  // Truncation toward zero: points up to a cell and a half west or north of
  // the origin's centre still fall in column 0 or row 0.
  double c = std::trunc((X - raster.xOrigin) / raster.cellWidth + 0.5);
  double r = std::trunc((raster.yOrigin - Y) / raster.cellHeight + 0.5);
  if (!std::isfinite(c) || !std::isfinite(r)) return false;
  if (c < INT_MIN || c > INT_MAX || r < INT_MIN || r > INT_MAX) return false;
  column = static_cast<int>(c);
  row = static_cast<int>(r);
  return true;
}

std::optional<float> PeTiffFile::ValueAt(double X, double Y, int band) const {
  int column = 0, row = 0;
  if (!CellAtPoint(*this, X, Y, column, row)) return std::nullopt;
  return ReadCell(column, row, band);
}

RasterGap PeTiffFile::GapAt(double X, double Y, int band) const {
  FilePtr file(OpenFile(fileName_, "rb"));
  return GapOfPoint(*this, X, Y, band, [&](std::int64_t position, int count, unsigned char* bytes) {
    return file && ReadAt(file.get(), position, bytes, static_cast<std::size_t>(count));
  });
}

std::optional<float> PeTiffFile::ReadCell(int column, int row, int band) const {
  std::int64_t position = 0;
  int count = 0;
  if (!PlaceOfSample(header_, column, row, band, position, count)) return std::nullopt;
  FilePtr file(OpenFile(fileName_, "rb"));
  if (!file) return std::nullopt;
  unsigned char bytes[4] = {};
  if (!ReadAt(file.get(), position, bytes, static_cast<std::size_t>(count))) return std::nullopt;
  return DecodeSample(header_, column, bytes);
}

PeTiffSession::PeTiffSession(const PeTiffFile& raster, Access access) : raster_(raster) {
  if (access == kMapIfPossible) mapping_ = MappedFile(raster_.FileName());
  if (mapping_.IsOpen()) {
    PlanDirectReads();
    return;
  }
  blocks_.reset(new Block[kBlockCount]);
  file_ = OpenFile(raster_.FileName(), "rb").release();
  if (!file_) return;
  // The block cache does the buffering; the stream's own buffer would only
  // copy every block twice.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  fileSize_ = SizeOfOpenFile(file_);
  if (fileSize_ < 0) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

void PeTiffSession::PlanDirectReads() {
  const TiffHeader& h = raster_.Header();
  if (!h.usable || h.compression != 1 || !h.layoutSupported || h.stripOffsets.empty() || h.bitsReversed) return;
  if (h.photometric == kPhotometricRgb || h.imageWidth <= 0 || h.imageLength <= 0) return;
  const int bits = h.bitsPerSample;
  if (bits != 8 && bits != 16 && bits != 32) return;
  const int bytes = bits / 8;
  const std::int64_t base = h.stripOffsets[0], rowSize = h.rowSize;
  // Rows are at least a row of samples long and all of them lie in the file
  // (sizes far below the int64 range: the file is mapped).
  if (base < 0 || rowSize < std::int64_t{h.imageWidth} * bytes || rowSize > mapping_.Size()) return;
  const std::int64_t end = base + (std::int64_t{h.imageLength} - 1) * rowSize + std::int64_t{h.imageWidth} * bytes;
  if (end > mapping_.Size() || base == 0) return;
  if (!h.stripByteCounts.empty() && OnePlaneOneStrip(h) && h.stripByteCounts[0] < end - base) return;
  if (h.stripOffsets.size() > 1) {
    // Strips in order, each where the one before it ends, each holding all
    // of its rows: then strip k's row r is base's row k * rowsPerStrip + r.
    const std::int64_t perStrip = h.rowsPerStrip;
    if (perStrip <= 0 || perStrip > h.imageLength) return;
    const std::int64_t strips = (h.imageLength + perStrip - 1) / perStrip;
    if (static_cast<std::int64_t>(h.stripOffsets.size()) < strips) return;
    for (std::int64_t k = 0; k < strips; ++k) {
      if (h.stripOffsets[static_cast<std::size_t>(k)] != base + k * perStrip * rowSize) return;
      const std::int64_t rows = std::min(perStrip, h.imageLength - k * perStrip);
      if (static_cast<std::size_t>(k) < h.stripByteCounts.size() &&
          h.stripByteCounts[static_cast<std::size_t>(k)] < (rows - 1) * rowSize + std::int64_t{h.imageWidth} * bytes)
        return;
    }
  }
  direct_.on = true;
  direct_.base = base;
  direct_.rowSize = rowSize;
  direct_.bytes = bytes;
  direct_.little = h.littleEndian != 0;
  direct_.isSigned = SamplesSigned(h);
}

std::optional<float> PeTiffSession::ReadDirect(int column, int row) const {
  const TiffHeader& h = raster_.Header();
  if (column < 0 || column >= h.imageWidth || row < 0 || row >= h.imageLength) return std::nullopt;
  const unsigned char* b =
      mapping_.Data() + direct_.base + std::int64_t{row} * direct_.rowSize + std::int64_t{column} * direct_.bytes;
  std::int64_t value = 0;
  switch (direct_.bytes) {
    case 1:
      value = direct_.isSigned ? static_cast<std::int8_t>(b[0]) : b[0];
      break;
    case 2: {
      const auto raw = static_cast<std::uint16_t>(direct_.little ? (b[0] | (b[1] << 8)) : ((b[0] << 8) | b[1]));
      value = direct_.isSigned ? static_cast<std::int16_t>(raw) : raw;
      break;
    }
    default: {
      const std::uint32_t b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
      const std::uint32_t raw =
          direct_.little ? (b0 | (b1 << 8) | (b2 << 16) | (b3 << 24)) : ((b0 << 24) | (b1 << 16) | (b2 << 8) | b3);
      value = direct_.isSigned ? static_cast<std::int32_t>(raw) : std::int64_t{raw};
      break;
    }
  }
  if (h.hasNoData && static_cast<double>(value) == h.noData) return std::nullopt;
  return static_cast<float>(value);
}

PeTiffSession::~PeTiffSession() {
  if (file_) std::fclose(file_);
}

bool PeTiffSession::ReadBytes(std::int64_t position, int count, unsigned char* out) {
  if (mapping_.IsOpen()) return mapping_.Read(position, static_cast<std::size_t>(count), out);
  if (!file_ || position < 0 || position > fileSize_ - count) return false;
  for (int i = 0; i < count; ++i) {
    std::int64_t at = position + i;
    std::int64_t index = at / kBlockSize;
    Block& block = blocks_[index % kBlockCount];
    if (block.index != index) {
      std::int64_t start = index * kBlockSize;
      std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, fileSize_ - start));
      block.index = -1;
      if (!ReadAt(file_, start, block.bytes, wanted)) return false;
      block.index = index;
      block.size = static_cast<int>(wanted);
    }
    std::int64_t within = at - index * kBlockSize;
    if (within >= block.size) return false;
    out[i] = block.bytes[within];
  }
  return true;
}

void PeTiffSession::Prefetch(double X, double Y, int band) const {
  int column = 0, row = 0;
  std::int64_t position = 0;
  int count = 0;
  if (direct_.on) {
    const TiffHeader& h = raster_.Header();
    if (!CellAtPoint(raster_, X, Y, column, row) || column < 0 || column >= h.imageWidth || row < 0 ||
        row >= h.imageLength)
      return;
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(mapping_.Data() + direct_.base + std::int64_t{row} * direct_.rowSize +
                       std::int64_t{column} * direct_.bytes);
#endif
    return;
  }
  if (!mapping_.IsOpen() || !CellAtPoint(raster_, X, Y, column, row) ||
      !PlaceOfSample(raster_.Header(), column, row, band, position, count) || position < 0 ||
      position >= mapping_.Size())
    return;
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(mapping_.Data() + position);
#endif
}

std::optional<float> PeTiffSession::ValueAt(double X, double Y, int band) {
  int column = 0, row = 0;
  if (!CellAtPoint(raster_, X, Y, column, row)) return std::nullopt;
  return ReadCell(column, row, band);
}

RasterGap PeTiffSession::GapAt(double X, double Y, int band) {
  return GapOfPoint(raster_, X, Y, band, [&](std::int64_t position, int count, unsigned char* bytes) {
    return ReadBytes(position, count, bytes);
  });
}

std::optional<float> PeTiffSession::ReadCell(int column, int row, int band) {
  if (direct_.on) return ReadDirect(column, row);
  std::int64_t position = 0;
  int count = 0;
  if (!PlaceOfSample(raster_.Header(), column, row, band, position, count)) return std::nullopt;
  unsigned char bytes[4] = {};
  if (!ReadBytes(position, count, bytes)) return std::nullopt;
  return DecodeSample(raster_.Header(), column, bytes);
}

}  // namespace atacor
