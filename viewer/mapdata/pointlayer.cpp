// Point layer: loading by the common procedure and the disc drawing rule.
#include "viewer/mapdata/pointlayer.h"

#include <algorithm>
#include <cmath>

#include "viewer/mapdata/labelplacer.h"
#include "viewer/mapdata/maptools.h"

namespace atacor {

PvPointLayer::PvPointLayer(const std::string& directory, const std::string& name, int capacity)
    : RecordLayer(directory, name, "PTS", capacity) {
  if (FilePtr main = OpenMainFile()) Load(main.get());
}

PvPointLayer::PvPointLayer(std::FILE* file, const std::string& name, int capacity)
    : RecordLayer("", name, "PTS", capacity) {
  Load(file);
}

void PvPointLayer::Load(std::FILE* file) {
  int version = 0;
  if (!CheckVersion(file, version)) return;
  ReadRecords(file, version, kKindPoints, kRecordSize, [](const uint8_t* r, PointRecord& p) {
    using L = layout::PointRecord;
    if (r[L::kActive] == 0) return false;
    p.Active = r[L::kActive];
    std::copy(r + L::kCellMask, r + L::kCellMask + layout::kCellMaskSize, p.CellMask);
    p.X = GetFloat(r + L::kX);
    p.Y = GetFloat(r + L::kY);
    return true;
  });
}

void PvPointLayer::Draw(const RenderJob& job, Canvas& canvas) const {
  for (int i = 0; i < count_; ++i) {
    const PointRecord& p = records_[static_cast<size_t>(i)];
    if (p.Active) DrawPoint(p, job, canvas);
  }
}

void PvPointLayer::DrawPoint(const PointRecord& point, const RenderJob& job, Canvas& canvas) const {
  if (!CellMaskVisible(point.CellMask, job)) return;
  if (!std::isfinite(point.X) || !std::isfinite(point.Y)) return;
  // The pen colour stays: the outline takes whatever colour the canvas holds.
  canvas.SetBrushColour(0x000000);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(1);
  const Point c = LayerPixel(point.X, point.Y, job);
  const int r = TownDiscRadius(job);
  // A disc whose box, with its outline, lies beside the canvas paints nothing.
  if (c.x + r + 2 < 0 || c.x - r - 2 >= canvas.Width() || c.y + r + 2 < 0 || c.y - r - 2 >= canvas.Height()) return;
  canvas.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
}

}  // namespace atacor
