// PvPointLayer: the point features of one coverage from its PTS file (41-byte
// records), drawn as black discs of 500 m radius on the ground.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/layouts.h"
#include "platform/canvas.h"
#include "viewer/drawing/displaycontext.h"
#include "viewer/drawing/paleta.h"

namespace atacor {

struct PointRecord {
  uint8_t Active = 0;
  uint8_t CellMask[8] = {};
  float X = 0;
  float Y = 0;
};

class PvPointLayer {
 public:
  static constexpr int kRecordSize = layout::PointRecord::kSize;

  PvPointLayer(DisplayContext& displayContext, DrawingSettings& drawingSettings, const std::string& directory,
               const std::string& name, int capacity);

  void CloseFiles() { isOpen_ = false; }
  // The colour has no effect: points are black.
  void Draw(Colour colour);
  void DrawInto(Colour colour, DisplayContext& ctx);

  bool IsOpen() const { return isOpen_; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  const PointRecord& Item(int index) const { return points_[static_cast<size_t>(index)]; }
  const std::string& Path() const { return path_; }

 private:
  void Load();
  void DrawPoint(const PointRecord& point, DisplayContext& ctx);

  DisplayContext& displayContext_;
  DrawingSettings& drawingSettings_;
  std::string directory_;
  std::string name_;
  std::string path_;
  int capacity_;
  bool isOpen_ = false;
  int count_ = 0;
  std::vector<PointRecord> points_;  // the records read (slots taken as they arrive), at most capacity_
  PvPaleta palette_;
};

}  // namespace atacor
