// "Medir distancia": each press adds a point to the measuring line, which runs
// on to the pointer; the status panel shows its length. The right button
// ends the measure: the line goes, the length without the pointer stays.
#pragma once

#include "viewer/mapview/tool.h"
#include "viewer/query/distancemeasure.h"

namespace atacor {

// The status panel that shows the distance while measuring (the comuna's
// panel otherwise).
constexpr int kDistancePanel = 2;

class MeasureTool : public Tool {
 public:
  // Armed, it shows a distance of zero.
  explicit MeasureTool(ToolHost& host);
  InteractionMode Mode() const override { return InteractionMode::kMeasuring; }
  ToolState Press(int x, int y) override;
  // Before the first point the pointer draws nothing.
  ToolState Move(int x, int y) override;
  void Cancel() override;
  // The line went with the old picture; it is drawn again on the new one.
  void Redrawn() override;

 private:
  // Draws or removes the line (exclusive-or) to move its end to (x, y).
  void MovePointer(int x, int y, bool addPoint);
  void ShowLength(bool withPointer);

  ToolHost& host_;
  DistanceMeasure measure_;
};

}  // namespace atacor
