// PvPointLayer: the point features of one coverage from its PTS file (41-byte
// records), drawn as black discs of 500 m radius on the ground.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/layouts.h"
#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/recordlayer.h"

namespace atacor {

struct PointRecord {
  uint8_t Active = 0;
  uint8_t CellMask[8] = {};
  float X = 0;
  float Y = 0;
};

class PvPointLayer : public RecordLayer<PointRecord> {
 public:
  static constexpr int kRecordSize = layout::PointRecord::kSize;

  // Loads <directory>\<name>.PTS.
  PvPointLayer(const std::string& directory, const std::string& name, int capacity);
  // Loads from an open point file (null: one that could not be opened), as
  // the constructor above loads the file it opens; the layer has no directory.
  PvPointLayer(std::FILE* file, const std::string& name, int capacity);

  // Black discs; the outline keeps the pen colour the canvas holds.
  void Draw(const RenderJob& job, Canvas& canvas) const;

 private:
  void Load(std::FILE* file);
  void DrawPoint(const PointRecord& point, const RenderJob& job, Canvas& canvas) const;
};

}  // namespace atacor
