// Point layer: loading by the common procedure and the disc drawing rule.
#include "viewer/mapdata/pointlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "viewer/mapdata/maptools.h"

namespace atacor {

// Loads the active points of a .PTS file once, on construction, and draws each as a disc whose
// size follows the map scale. Load leaves the layer closed and empty if the version check or the
// opening fails; otherwise drawing walks the count_ records it kept. The colour passed to the
// drawing calls has no effect on the discs.
PvPointLayer::PvPointLayer(DisplayContext& displayContext, DrawingSettings& drawingSettings,
                           const std::string& directory, const std::string& name, int capacity)
    : displayContext_(displayContext),
      drawingSettings_(drawingSettings),
      directory_(directory),
      name_(name),
      path_(JoinPath(directory, name + ".PTS")),
      capacity_(std::max(0, capacity)),
      palette_("DEFAULT", false) {
  Load();
}

void PvPointLayer::Load() {
  count_ = 0;
  isOpen_ = false;
  int version = 0;
  if (!CheckLayerVersion(name_, path_, version)) return;
  FilePtr file = OpenLayerFile(name_, path_, version, kKindPoints, capacity_);
  if (!file) return;
  count_ = ReadLayerRecords(file.get(), kRecordSize, capacity_, [this](const uint8_t* r, int slot) {
    using L = layout::PointRecord;
    if (r[L::kActive] == 0) return false;
    // slot equals the number of points kept so far, so the vector grows one element at a time and
    // its size follows the active records, not capacity_.
    if (points_.size() <= static_cast<size_t>(slot)) points_.resize(static_cast<size_t>(slot) + 1);
    PointRecord& p = points_[static_cast<size_t>(slot)];
    p.Active = r[L::kActive];
    std::copy(r + L::kCellMask, r + L::kCellMask + layout::kCellMaskSize, p.CellMask);
    p.X = GetFloat(r + L::kX);
    p.Y = GetFloat(r + L::kY);
    return true;
  });
  isOpen_ = true;
}

void PvPointLayer::Draw(Colour colour) { DrawInto(colour, displayContext_); }

void PvPointLayer::DrawInto(Colour, DisplayContext& ctx) {
  if (!ctx.canvas) return;
  for (int i = 0; i < count_; ++i) {
    const PointRecord& p = points_[static_cast<size_t>(i)];
    if (p.Active) DrawPoint(p, ctx);
  }
}

void PvPointLayer::DrawPoint(const PointRecord& point, DisplayContext& ctx) {
  if (!CellMaskVisible(point.CellMask, ctx)) return;
  // Without this test a NaN x would become pixel 0 in TruncatePixel and put a disc at the left
  // edge.
  if (!std::isfinite(point.X) || !std::isfinite(point.Y)) return;
  Canvas& canvas = *ctx.canvas;
  // The pen colour stays: the outline takes whatever colour the canvas holds.
  canvas.SetBrushColour(0x000000);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(1);
  const Point c = LayerPixel(point.X, point.Y, ctx);
  // 500 m on the ground; kept below 2^29 so the box stays inside int range.
  const int r = std::min(TruncatePixel((ctx.scaleX + ctx.scaleY) * 0.5 * 500.0), 1 << 29);
  canvas.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
}

}  // namespace atacor
