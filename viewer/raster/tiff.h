// The raster of annual potential evapotranspiration: an uncompressed TIFF
// image with one sample per 1000 m cell, placed on the ground by a
// georeference that the owner sets. PeTiffFile reads the image's header once
// and answers the sample at a UTM point; every lookup opens the file, reads
// one sample and closes it again, so the image never sits in memory.
// PeTiffSession answers the same questions from one open file, for callers
// that ask many points in a row (batch queries).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/layouts.h"
#include "platform/mapped_file.h"

namespace atacor {

// The raster file of the viewer and the georeference the main window gives
// it (UTM zone 19 metres; the origin is the centre of the cell in row 0,
// column 0).
inline constexpr const char* kRasterFileName = "MODETP.tif";
using layout::kRasterCellHeight;
using layout::kRasterCellWidth;
using layout::kRasterXOrigin;
using layout::kRasterYOrigin;

// Why a raster gives no value: for the whole file (it cannot be read, or
// its image is laid out in a way the reader does not serve), or for one cell.
enum class RasterGap : std::uint8_t {
  kNone,            // a value
  kUnreadable,      // the file is missing or cannot be opened (TiffHeader::openError says why)
  kDamaged,         // its header or directories are damaged
  kBigTiff,         // the 64-bit variant of TIFF
  kNoImage,         // no full-resolution image
  kTiled,           // tiles instead of strips
  kCompressed,      // any compression
  kFloatingPoint,   // floating-point samples
  kSampleFormat,    // samples neither unsigned nor signed integers (complex, undefined)
  kSampleSize,      // a sample size other than 1 to 8, 16 or 32 bits
  kInterleaved,     // several samples a pixel, interleaved
  kFillOrder,       // a fill order other than 1 and 2
  kNoStrips,        // no strip offsets
  kOutsideGrid,     // the point lies outside the image's cells
  kNotStored,       // the file holds no sample for the cell: its strip was never
                    // written (offset 0 or no bytes) or is cut short
  kNoData,          // the cell holds the no-data value
};

// What ReadHeader learnt from the image it reads: the first full-resolution
// image of the file (the first directory in the chain that is neither a
// reduced-resolution copy nor a transparency mask; later pages, overviews
// and masks are skipped). Fields the file does not set stay 0, except
// photometric interpretation (1) and compression (1, TIFF's default).
struct TiffHeader {
  bool usable = false;  // header read to the end without damage
  std::uint16_t littleEndian = 0;
  std::uint16_t photometric = 1;
  std::uint16_t compression = 0;
  std::uint16_t bitsPerSample = 0;
  std::int32_t imageLength = 0;
  std::int32_t imageWidth = 0;
  // File positions of the sample planes of a planar RGB image, and of the
  // first image row (or a fourth plane): the first strip of each. -1 where
  // the file gives none, so a lookup never reads the header as image data.
  std::int64_t planeOffsets[3] = {-1, -1, -1};
  std::int64_t dataOffset = -1;
  std::int64_t rowSize = 0;  // bytes per image row, rows end on a byte boundary
  // Reasons the layout cannot be addressed: tiles, interleaved samples,
  // floating-point or otherwise unsupported sample formats, no
  // full-resolution image.
  bool layoutSupported = true;
  // Why no cell of the file has a value (kNone when the layout is served),
  // and for kUnreadable the error of the open (an errno value, or
  // kNotRegularFile).
  RasterGap refusal = RasterGap::kNone;
  int openError = 0;
  std::uint16_t sampleFormat = 0;  // tag 339; 0 when the file does not say
  // Strips: each read where StripOffsets puts it, in any order in the file.
  // Strip k of plane p is stripOffsets[p * stripsPerPlane + k]; a strip
  // holds rowsPerStrip rows (the last one may hold fewer). When the file
  // gives a single offset, the whole image (every plane) runs on from it.
  std::int64_t rowsPerStrip = 0;
  std::int64_t stripsPerPlane = 0;
  std::vector<std::int64_t> stripOffsets;
  std::vector<std::int64_t> stripByteCounts;  // empty when the file gives none
  // FillOrder 2: the bits of every byte are stored least significant first.
  bool bitsReversed = false;
  // The no-data value (GDAL's tag 42113, an ASCII number): a cell holding it
  // has no value.
  bool hasNoData = false;
  double noData = 0.0;
};

// The reason as a short English phrase for messages ("the point lies outside
// the raster's 1000 x 2000 cells"); header gives the sizes, the compression
// and the error of the open.
std::string RasterGapText(RasterGap gap, const TiffHeader& header);

// Reads the header of a TIFF file; header.usable is false when the file is
// missing or damaged (directory loop, entries or values past the end, an
// ASCII entry with a count of 1).
TiffHeader ReadTiffHeader(const std::string& fileName);

class PeTiffSession;

class PeTiffFile {
 public:
  // Stores the name and reads the header; the outcome shows only in lookups.
  explicit PeTiffFile(const std::string& fileName);

  // The sample at absolute UTM coordinates (metres), band 1 for the
  // single-band images the system uses; nothing when no sample can be read.
  std::optional<float> ValueAt(double X, double Y, int band = 1) const;
  // The sample of a cell given by its indices (row 0 is the northern edge).
  std::optional<float> ReadCell(int column, int row, int band = 1) const;
  // Why ValueAt gives no value at a point (kNone when it gives one).
  RasterGap GapAt(double X, double Y, int band = 1) const;

  const TiffHeader& Header() const { return header_; }
  const std::string& FileName() const { return fileName_; }

  // Georeference, set by the owner right after construction.
  double xOrigin = 0.0;     // UTM easting of the centre of cell (0, 0)
  double yOrigin = 0.0;     // UTM northing of that centre
  double cellWidth = 0.0;   // metres east-west
  double cellHeight = 0.0;  // metres north-south

 private:
  std::string fileName_;
  TiffHeader header_;
};

// The viewer's georeference for "MODETP.tif".
void SetViewerGeoreference(PeTiffFile& raster);

// Column and row of the cell whose centre is nearest to a UTM point, by the
// raster's rule: truncate((X - x origin) / cell width + 0.5), and likewise
// north to south. False when the result is not a finite number in int range.
bool CellAtPoint(const PeTiffFile& raster, double X, double Y, int& column, int& row);

// Many lookups on one open file: the same answers as PeTiffFile's for a file
// that does not change meanwhile, without opening the file for each point.
// Takes a copy of the raster (header and georeference) at construction.
// A regular file is memory-mapped, so a lookup is a bounds check and a memory
// read and only the pages asked for are ever read from disk; where no mapping
// can be made, a small cache of file blocks serves the same reads. Either way
// the image is never loaded whole.
class PeTiffSession {
 public:
  // kMapIfPossible maps a regular file and falls back to the block reader;
  // kNoMapping always uses the block reader.
  enum Access { kMapIfPossible, kNoMapping };

  explicit PeTiffSession(const PeTiffFile& raster, Access access = kMapIfPossible);
  ~PeTiffSession();
  PeTiffSession(const PeTiffSession&) = delete;
  PeTiffSession& operator=(const PeTiffSession&) = delete;

  std::optional<float> ValueAt(double X, double Y, int band = 1);
  std::optional<float> ReadCell(int column, int row, int band = 1);
  // Why ValueAt gives no value at a point, as PeTiffFile::GapAt says.
  RasterGap GapAt(double X, double Y, int band = 1);

  // Starts the memory read of a coming ValueAt(X, Y) on a mapped file, so
  // that the reads of many points overlap; nothing otherwise.
  void Prefetch(double X, double Y, int band = 1) const;

  // True when lookups read through a memory mapping of the file. Lookups
  // then change nothing in the session, and several threads may ask at once.
  bool Mapped() const { return mapping_.IsOpen(); }

 private:
  bool ReadBytes(std::int64_t position, int count, unsigned char* out);

  // The common layout read straight from the mapping: one plane of 8, 16
  // or 32-bit samples in rows that follow one another from base (one strip,
  // or strips stored in order without gaps), every row within the file.
  // The same answers as PlaceOfSample and DecodeSample for it, without their
  // strip arithmetic.
  struct DirectLayout {
    bool on = false;
    std::int64_t base = 0, rowSize = 0;
    int bytes = 0;
    bool little = true, isSigned = false;
  };
  void PlanDirectReads();
  std::optional<float> ReadDirect(int column, int row) const;

  struct Block {
    std::int64_t index = -1;  // block number in the file, -1 when empty
    int size = 0;             // bytes held (short at the end of the file)
    unsigned char bytes[4096];
  };
  static constexpr int kBlockSize = 4096;
  static constexpr int kBlockCount = 32;

  PeTiffFile raster_;
  MappedFile mapping_;
  std::FILE* file_ = nullptr;  // only when the file could not be mapped
  std::int64_t fileSize_ = 0;
  std::unique_ptr<Block[]> blocks_;
  DirectLayout direct_;
};

}  // namespace atacor
