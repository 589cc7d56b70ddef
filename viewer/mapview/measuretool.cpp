// The measure tool.
#include "viewer/mapview/measuretool.h"

#include "viewer/drawing/graphtools.h"

namespace atacor {

MeasureTool::MeasureTool(ToolHost& host) : host_(host) {
  host_.SetStatus(kDistancePanel, DistanceMeasure::StatusText(0));
}

void MeasureTool::MovePointer(int x, int y, bool addPoint) {
  const RenderJob& view = host_.View();
  double wx = 0, wy = 0;
  PixelToWorld(x, y, view, wx, wy);
  measure_.Draw(view, host_.MapCanvas());
  if (addPoint) measure_.AddPoint(wx, wy);
  measure_.SetPointer(wx, wy);
  measure_.Draw(view, host_.MapCanvas());
  ShowLength(true);
}

void MeasureTool::ShowLength(bool withPointer) {
  host_.SetStatus(kDistancePanel, DistanceMeasure::StatusText(measure_.LengthMetres(host_.View(), withPointer)));
}

ToolState MeasureTool::Press(int x, int y) {
  MovePointer(x, y, true);
  return ToolState::kArmed;
}

ToolState MeasureTool::Move(int x, int y) {
  if (!measure_.Points().empty()) MovePointer(x, y, false);
  return ToolState::kArmed;
}

void MeasureTool::Cancel() {
  measure_.Draw(host_.View(), host_.MapCanvas());  // removes the line
  measure_.ClearPointer();
  ShowLength(false);
}

void MeasureTool::Redrawn() { measure_.Draw(host_.View(), host_.MapCanvas()); }

}  // namespace atacor
