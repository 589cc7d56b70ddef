// What the three layer kinds share: the 167-byte layer-file header, the file
// version test, the steps of the common loading procedure, little-endian field
// access and the world-to-pixel rule of the layer drawing routines.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "formats/bytes.h"
#include "formats/layouts.h"
#include "platform/files.h"
#include "platform/canvas.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/renderjob.h"

namespace atacor {

constexpr int kLayerHeaderSize = layout::LayerHeader::kSize;
using layout::kKindAnnotations;
using layout::kKindArcs;
using layout::kKindPoints;
using layout::kNewerVersion;
using layout::kOldestVersion;

struct LayerHeader {
  uint8_t bytes[kLayerHeaderSize] = {};
  int32_t Kind() const;
  int32_t Count() const;
};

// Version number of a layer file, read from its start: 0 when it cannot be
// read (or file is null) or holds fewer than 10 bytes, 90 when it does not
// start with '@', otherwise the decimal text at offset 1 times 100
// (0.98 -> 98), read in the C locale.
int FileVersion(std::FILE* file);
// The same of the file at path; 0 when it cannot be opened.
int FileVersion(const std::string& path);

// Reads the header from offset 0, warning first when the version is 100 or
// above. Returns the offset of the first record (167), or -1 on a short read.
int ReadLayerHeader(std::FILE* file, LayerHeader& header, int version);

// First step of the common loading procedure over the open main file (null
// when it could not be opened): false after the version messages when it is
// not readable or too old; otherwise version receives the file's version.
bool CheckLayerVersion(const std::string& coverName, std::FILE* main, int& version);

// Opens a layer file (main or vertex file) by its path for loading: null,
// silently, when there is no such file; null after a box that says why when
// there is one that cannot be read (no permission, a directory, a pipe or a
// device): "NO SE PUEDE LEER <path>", captioned with the coverage name.
FilePtr OpenLayerFileForLoading(const std::string& coverName, const std::string& path);

// Reads the main file's header: false without a message when the header is
// short or of another kind, false after the capacity message when its count
// exceeds capacity. Otherwise the file is positioned at the first record.
bool StartLayerRecords(const std::string& coverName, std::FILE* main, int version, int32_t kind, int capacity);

// Reads records of recordSize bytes until a short read or until capacity
// slots are filled. keep(record, slot) stores the record in the slot and
// returns true, or returns false to leave the slot for the next record
// (deleted or unusable records). Returns the number of slots filled.
int ReadLayerRecords(std::FILE* file, int recordSize, int capacity,
                     const std::function<bool(const uint8_t*, int)>& keep);

using formats::GetFloat;
using formats::GetInt32;

// Truncation toward zero of a pixel coordinate, kept inside a range the
// canvas can take: NaN gives 0 (callers skip non-finite geometry before),
// values beyond about a billion pixels are pulled in.
inline int TruncatePixel(double v) {
  constexpr double kLimit = 1073741824.0;  // 2^30
  if (!(v > -kLimit)) return v != v ? 0 : -static_cast<int>(kLimit);
  if (!(v < kLimit)) return static_cast<int>(kLimit);
  return static_cast<int>(v);
}

// The pixel of a real position u east of the left edge and v north of the
// bottom edge of a picture of this height: u + 0.5 and v + 0.5 truncated.
inline Point RoundedPixel(double u, double v, int32_t height) {
  Point p;
  p.x = TruncatePixel(u + 0.5);
  p.y = height - TruncatePixel(v + 0.5);
  return p;
}

// World (map) point to pixel as the layers draw for one job without a
// projection: scale x (x - window x-min) + 0.5 truncated, and the same for y
// measured up from the bottom edge. It keeps the job's few numbers in its own
// fields, so that a loop storing pixels need not read them again through the job.
struct LayerTransform {
  explicit LayerTransform(const RenderJob& job)
      : scaleX(job.scaleX), scaleY(job.scaleY), xMin(job.window.xMin), yMin(job.window.yMin),
        height(job.pixelHeight) {}
  Point operator()(double x, double y) const { return RoundedPixel(scaleX * (x - xMin), scaleY * (y - yMin), height); }
  double scaleX, scaleY, xMin, yMin;
  int32_t height;
};

// The pixel of one map point for a job, through its projection when it has
// one (which takes the point as stored, in single precision).
inline Point LayerPixel(double x, double y, const RenderJob& job) {
  if (!job.projection) return LayerTransform(job)(x, y);
  const Vertex point{static_cast<float>(x), static_cast<float>(y)};
  double uv[2];
  job.projection->Project(&point, 1, uv);
  return RoundedPixel(uv[0], uv[1], job.pixelHeight);
}

}  // namespace atacor
