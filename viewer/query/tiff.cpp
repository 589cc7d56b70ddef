// Reading of the TIFF subset the raster needs: the 8-byte header and the
// image file directories in either byte order, and single samples taken from
// image rows stored one after another from the first strip offset.
// Every count and offset read from the file is checked against the file's
// size before it is used; a damaged header leaves the raster unusable.
#include "viewer/query/tiff.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "platform/files.h"

namespace atacor {
namespace {

// Real rasters hold one directory, or a few with overviews; a longer chain or
// more entries than this is taken as damage (and keeps a crafted file from
// costing minutes).
constexpr int kMaxDirectories = 1024;
constexpr std::int64_t kMaxEntries = std::int64_t{1} << 20;
constexpr int kMaxDecodedValues = 8;  // only the first values of an entry matter

enum FieldType : std::uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

enum Tag : std::uint16_t {
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kPlanarConfiguration = 284,
  kTileWidth = 322,
  kTileOffsets = 324,
  kSampleFormat = 339,
};

constexpr std::uint16_t kPhotometricRgb = 2;
constexpr std::uint32_t kPlanarSeparate = 2;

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
    if (U16(head + 2) == 43) return false;
    std::uint32_t offset = U32(head + 4);
    std::set<std::uint32_t> visited;
    while (offset != 0) {
      if (!visited.insert(offset).second) return false;  // directory loop
      if (static_cast<int>(visited.size()) > kMaxDirectories) return false;
      if (!ReadDirectory(offset, offset)) return false;
    }
    FinishLayout();
    return true;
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

  bool ReadDirectory(std::uint32_t offset, std::uint32_t& next) {
    unsigned char countBytes[2];
    if (std::int64_t{offset} + 2 > fileSize_ || !ReadAt(file_, offset, countBytes, 2)) return false;
    std::int64_t count = U16(countBytes);
    std::int64_t size = count * 12 + 4;  // entries and the next directory's offset
    if (std::int64_t{offset} + 2 + size > fileSize_) return false;
    entriesSeen_ += count;
    if (entriesSeen_ > kMaxEntries) return false;
    std::vector<unsigned char> block(static_cast<std::size_t>(size));
    if (!ReadAt(file_, std::int64_t{offset} + 2, block.data(), block.size())) return false;

    directoryHasStrips_ = false;
    for (std::int64_t i = 0; i < count; ++i) {
      if (!DecodeEntry(block.data() + i * 12)) return false;
    }
    if (directoryHasStrips_ && !CheckStripsFollowEachOther()) return false;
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
      values[i] = size == 1 ? p[0] : size == 2 ? U16(p) : U32(p);
    }
    return true;
  }

  bool DecodeEntry(const unsigned char* entry) {
    std::uint16_t tag = U16(entry);
    std::uint16_t type = U16(entry + 2);
    std::uint32_t count = U32(entry + 4);
    const unsigned char* field = entry + 8;
    if (type == kAscii && count == 1) return false;
    if (!IsUsedTag(tag) || count == 0) return true;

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
    return Apply(tag, type, count, field, values);
  }

  static bool IsUsedTag(std::uint16_t tag) {
    switch (tag) {
      case kImageWidth: case kImageLength: case kBitsPerSample: case kCompression:
      case kPhotometric: case kStripOffsets: case kSamplesPerPixel: case kRowsPerStrip:
      case kPlanarConfiguration: case kTileWidth: case kTileOffsets: case kSampleFormat:
        return true;
      default:
        return false;
    }
  }

  bool Apply(std::uint16_t tag, std::uint16_t type, std::uint32_t count, const unsigned char* field,
             const std::vector<std::uint32_t>& values) {
    std::uint32_t v = values[0];
    switch (tag) {
      case kImageWidth:
      case kImageLength:
        // The whole value: images wider than 65535 cells are valid TIFF.
        if (v > static_cast<std::uint32_t>(INT32_MAX)) return false;
        (tag == kImageWidth ? h_.imageWidth : h_.imageLength) = static_cast<std::int32_t>(v);
        break;
      case kBitsPerSample: h_.bitsPerSample = Clamp16(v); break;
      case kCompression:
        h_.compression = Clamp16(v);
        compressionGiven_ = true;
        break;
      case kPhotometric: h_.photometric = Clamp16(v); break;
      case kSamplesPerPixel: samplesPerPixel_ = v; break;
      case kRowsPerStrip: rowsPerStrip_ = v; break;
      case kPlanarConfiguration: planar_ = v; break;
      case kSampleFormat: h_.sampleFormat = Clamp16(v); break;
      case kTileWidth:
      case kTileOffsets: tiled_ = true; break;
      case kStripOffsets:
        tiled_ = false;
        directoryHasStrips_ = true;
        stripType_ = type;
        stripCount_ = count;
        std::memcpy(stripField_, field, 4);
        SetOffsets(values, count);
        break;
      default: break;
    }
    return true;
  }

  void SetOffsets(const std::vector<std::uint32_t>& values, std::uint32_t count) {
    if (h_.photometric != kPhotometricRgb) {
      h_.dataOffset = values[0];
      return;
    }
    if (count > 2) {
      for (int i = 0; i < 3 && i < static_cast<int>(values.size()); ++i) h_.planeOffsets[i] = values[i];
      if (count == 4 && values.size() == 4) h_.dataOffset = values[3];
    } else if (h_.compression == 1) {
      // One strip per plane given: the planes follow one another.
      std::int64_t planeSize = 0, pixels = 0;
      bool fits = CheckedMultiply(h_.imageWidth, h_.imageLength, pixels) &&
                  CheckedMultiply(pixels, h_.bitsPerSample, planeSize);
      planeSize /= 8;
      h_.planeOffsets[0] = values[0];
      h_.planeOffsets[1] = fits ? h_.planeOffsets[0] + planeSize : -1;
      h_.planeOffsets[2] = fits ? h_.planeOffsets[1] + planeSize : -1;
    }
  }

  // Rows are addressed from the first strip offset on; that is right only
  // when each strip of the first plane starts where the previous one ends.
  bool CheckStripsFollowEachOther() {
    stripsFollow_ = true;
    std::int64_t length = h_.imageLength;
    std::int64_t rows = (rowsPerStrip_ == 0 || rowsPerStrip_ > length) ? length : rowsPerStrip_;
    if (stripCount_ <= 1 || length == 0) return true;
    std::int64_t stripsPerPlane = (length + rows - 1) / rows;
    if (h_.photometric == kPhotometricRgb) {
      // Plane offsets come from the first values, right only for one strip a plane.
      stripsFollow_ = stripsPerPlane == 1 || stripCount_ <= 2;
      return true;
    }
    std::int64_t needed = std::min<std::int64_t>(stripCount_, stripsPerPlane);
    std::vector<std::uint32_t> offsets;
    if (!EntryValues(stripType_, stripCount_, stripField_, needed, offsets)) return false;
    std::int64_t stripBytes = 0;
    if (!CheckedMultiply(rows, RowSize(), stripBytes)) {
      stripsFollow_ = false;
      return true;
    }
    for (std::size_t k = 1; k < offsets.size(); ++k) {
      if (std::int64_t{offsets[k]} != std::int64_t{offsets[0]} + static_cast<std::int64_t>(k) * stripBytes) {
        stripsFollow_ = false;
        break;
      }
    }
    return true;
  }

  std::int64_t RowSize() const {
    return (std::int64_t{h_.imageWidth} * h_.bitsPerSample + 7) / 8;
  }

  void FinishLayout() {
    // TIFF's default: a file that names no compression is uncompressed.
    if (!compressionGiven_) h_.compression = 1;
    h_.rowSize = RowSize();
    bool interleaved = samplesPerPixel_ > 1 && planar_ != kPlanarSeparate;
    bool knownFormat = h_.sampleFormat <= 2;  // absent, unsigned or signed integers
    h_.layoutSupported = !tiled_ && !interleaved && knownFormat && stripsFollow_;
  }

  std::FILE* file_;
  std::int64_t fileSize_;
  TiffHeader& h_;
  std::int64_t entriesSeen_ = 0;
  // Fields beyond the header record that decide whether rows can be addressed.
  std::uint32_t samplesPerPixel_ = 1;
  std::uint32_t rowsPerStrip_ = 0;  // 0: the file does not say (one strip)
  std::uint32_t planar_ = 1;
  bool tiled_ = false;
  bool stripsFollow_ = true;
  bool compressionGiven_ = false;
  // The StripOffsets entry of the directory being read.
  bool directoryHasStrips_ = false;
  std::uint16_t stripType_ = 0;
  std::uint32_t stripCount_ = 0;
  unsigned char stripField_[4] = {};
};

// Where a sample lies: the byte position and how many bytes hold it.
bool PlaceOfSample(const TiffHeader& h, int column, int row, int band, std::int64_t& position,
                   int& byteCount) {
  if (!h.usable || h.compression != 1 || !h.layoutSupported) return false;
  if (column < 0 || column >= h.imageWidth || row < 0 || row >= h.imageLength) return false;
  int bits = h.bitsPerSample;
  if (!(bits >= 1 && bits <= 8) && bits != 16 && bits != 32) return false;
  std::int64_t base = band == 2 ? h.planeOffsets[2] : band == 3 ? h.planeOffsets[1]
                    : band == 4 ? h.planeOffsets[0] : h.dataOffset;
  if (base < 0) return false;
  std::int64_t bit = std::int64_t{column} * bits;
  std::int64_t rowStart = 0;
  if (!CheckedMultiply(row, h.rowSize, rowStart)) return false;
  position = base + rowStart + bit / 8;
  // Samples narrower than a byte are packed from the most significant bit
  // and may run on into the next byte (3, 5, 6 or 7 bits).
  byteCount = bits < 8 ? static_cast<int>((bit % 8 + bits + 7) / 8) : bits / 8;
  return true;
}

std::optional<float> DecodeSample(const TiffHeader& h, int column, const unsigned char* b) {
  int bits = h.bitsPerSample;
  bool little = h.littleEndian != 0;
  // Without a SampleFormat tag: 8 and 16 bits unsigned, 32 bits signed.
  bool isSigned = h.sampleFormat == 0 ? bits == 32 : h.sampleFormat == 2;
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
  if (!isSigned) return static_cast<float>(raw);
  std::int64_t value = raw;
  if (bits < 32 && (raw & (1u << (bits - 1)))) value -= std::int64_t{1} << bits;
  if (bits == 32) value = static_cast<std::int32_t>(raw);
  return static_cast<float>(value);
}

}  // namespace

TiffHeader ReadTiffHeader(const std::string& fileName) {
  TiffHeader header;
  FilePtr file(OpenFile(fileName, "rb"));
  if (!file) return header;
  std::int64_t size = SizeOfOpenFile(file.get());
  if (size < 0) return header;
  TiffHeader read;
  HeaderReader reader(file.get(), size, read);
  read.usable = reader.Read();
  return read.usable ? read : header;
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

std::optional<float> PeTiffFile::ReadCell(int column, int row, int band) const {
  std::int64_t position = 0;
  int count = 0;
  if (!PlaceOfSample(header_, column, row, band, position, count)) return std::nullopt;
  FilePtr file(OpenFile(fileName_, "rb"));
  if (!file) return std::nullopt;
  unsigned char bytes[4];
  if (!ReadAt(file.get(), position, bytes, static_cast<std::size_t>(count))) return std::nullopt;
  return DecodeSample(header_, column, bytes);
}

PeTiffSession::PeTiffSession(const PeTiffFile& raster, Access access) : raster_(raster) {
  if (access == kMapIfPossible) mapping_ = MappedFile(raster_.FileName());
  if (mapping_.IsOpen()) return;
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

std::optional<float> PeTiffSession::ReadCell(int column, int row, int band) {
  std::int64_t position = 0;
  int count = 0;
  if (!PlaceOfSample(raster_.Header(), column, row, band, position, count)) return std::nullopt;
  unsigned char bytes[4];
  if (!ReadBytes(position, count, bytes)) return std::nullopt;
  return DecodeSample(raster_.Header(), column, bytes);
}

}  // namespace atacor
