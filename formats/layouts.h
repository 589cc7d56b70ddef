// The binary layouts of the region files and the raster grid, declared once
// for the readers, the writers, atacor-import, the test fixtures and the
// benchmarks. All fields are little-endian; floats are IEEE single precision.
// Offsets are in bytes from the start of the file (map description, layer
// header) or of the record.
#pragma once

#include <cstdint>

namespace atacor::layout {

// MAPA.DAT: the map description; only the extent (UTM metres) is read.
struct MapDescription {
  static constexpr int kSize = 296;
  static constexpr int kXMin = 192;
  static constexpr int kYMin = 196;
  static constexpr int kXMax = 200;
  static constexpr int kYMax = 204;
};

// The header that opens every arc index (LIN), point (PTS) and annotation
// (ANO) file: '@', the version as decimal text ("0.99"), the kind of layer
// and the number of records.
struct LayerHeader {
  static constexpr int kSize = 167;
  static constexpr int kVersionText = 1;
  static constexpr int kVersionTextLength = 5;
  static constexpr int kKind = 147;
  static constexpr int kCount = 151;
};
constexpr int32_t kKindArcs = 1;
constexpr int32_t kKindPoints = 2;
constexpr int32_t kKindAnnotations = 3;
// Oldest accepted version and the first one read with a warning.
constexpr int kOldestVersion = 98;
constexpr int kNewerVersion = 100;

// Cell mask: 8 bytes, byte j = grid row j from the south, bit k = column k from the west.
constexpr int kCellMaskSize = 8;

// Arc index record (LIN, after the header); the vertices are in the CAD file.
struct ArcRecord {
  static constexpr int kSize = 42;
  static constexpr int kVertexCount = 0;
  static constexpr int kId = 4;
  static constexpr int kType = 16;
  static constexpr int kSubtype = 20;
  static constexpr int kValue = 24;
  static constexpr int kActive = 28;
  static constexpr int kCellMask = 30;
  static constexpr int kVertexOffset = 38;  // in bytes from the start of the CAD file (8 a vertex)
};

// CAD file: the vertices of every arc, one after another from offset 0.
struct Vertex {
  static constexpr int kSize = 8;
  static constexpr int kX = 0;
  static constexpr int kY = 4;
};

// Point record (PTS, after the header).
struct PointRecord {
  static constexpr int kSize = 41;
  static constexpr int kActive = 16;
  static constexpr int kCellMask = 17;
  static constexpr int kX = 29;
  static constexpr int kY = 33;
};

// Annotation record (ANO, after the header): 189 bytes in version 99 files,
// 188 in every other version (the text at kTail is one byte shorter).
struct AnnotRecord {
  static constexpr int kSize = 188;
  static constexpr int kSizeVersion99 = 189;
  static constexpr int kType = 12;
  static constexpr int kActive = 16;
  static constexpr int kCellMask = 18;
  static constexpr int kPositions = 26;  // four x, y pairs, anchor first
  static constexpr int kPositionCount = 4;
  static constexpr int kText = 58;
  static constexpr int kTextLength = 100;
  static constexpr int kTextHeight = 159;
  static constexpr int kTail = 167;
  static constexpr int kTailLength = 21;
};
constexpr int AnnotRecordSize(int fileVersion) {
  return fileVersion == 99 ? AnnotRecord::kSizeVersion99 : AnnotRecord::kSize;
}

// Arc name table (TAA): records without a header.
struct NameRecord {
  static constexpr int kSize = 106;
  static constexpr int kArcId = 0;
  static constexpr int kName = 4;
  static constexpr int kNameLength = 101;
  static constexpr int kActive = 105;
};

// What the viewer's layers hold: records per coverage and vertices per arc.
constexpr int kArcCapacity = 10000;
constexpr int kPointCapacity = 1000;
constexpr int kAnnotationCapacity = 2000;
constexpr int kMaxArcVertices = 5000;

// The viewer's raster grid (MODETP.tif): UTM 19 S, the centre of the cell in
// row 0, column 0 and the cell size in metres.
constexpr double kRasterXOrigin = -50552.133;
constexpr double kRasterYOrigin = 8074538.0;
constexpr double kRasterCellWidth = 1000.0;
constexpr double kRasterCellHeight = 1000.0;

}  // namespace atacor::layout
