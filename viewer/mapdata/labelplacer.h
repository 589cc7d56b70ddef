// Label placement at draw time: the annotations a picture shows, of all its
// layers together, are taken in order of importance (regional capital, town,
// other place, feature name; within a class the larger population, then the
// larger stored height, then the earlier layer and record) and each goes to the first of eight positions
// around its anchor where its box lies wholly on the picture, meets no box
// already placed and covers no town's disc (where that leaves no room, none
// of the towns labelled before it nor its own); one that fits nowhere is
// left out of this picture.
// A town's label stands clear of its 500 m disc (right, left, above, below,
// then the diagonals); a feature name is tried on its anchor first. Texts
// are drawn at kMinLabelPoints, or at their stored height where that is
// larger (at most kMaxLabelPoints), in screen points at any pixel ratio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"

namespace atacor {

class PvAnnotLayer;
struct AnnotRecord;

inline constexpr int kMinLabelPoints = 7;
inline constexpr int kMaxLabelPoints = 15;

// 0 regional capital, 1 town, 2 other place, 3 any other class (feature names).
int LabelRank(int32_t type);

// The population a place's short text (AnnotRecord::Tail) gives in decimal
// digits; 0 when it holds anything else.
long LabelPopulation(const AnnotRecord& item);

// Radius in picture pixels of the 500 m disc drawn at a point.
int TownDiscRadius(const RenderJob& job);

struct LabelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last pixel
  bool Meets(const LabelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct PlacedLabel {
  size_t layer = 0;   // index into the layers handed over
  int record = 0;     // the layer's record (PvAnnotLayer::Item)
  int points = 0;     // font size the text is drawn at
  int x = 0, y = 0;   // top-left corner of the text
  LabelBox box;       // the text's box
};

// The labels of the layers' records (active, in the job's cells, anchor
// inside the picture) placed for this job, in drawing order; measures texts
// with the canvas, whose font it leaves set to the last label's. Null layers
// are skipped.
std::vector<PlacedLabel> PlaceLabels(std::span<const PvAnnotLayer* const> layers, const RenderJob& job,
                                     Canvas& canvas);

// Labels placed over a frame larger than any one picture cut from it (see
// RenderJob::labelPlan); their positions and boxes are in the frame's pixels.
struct LabelPlan {
  std::vector<PlacedLabel> labels;
};

// Places the layers' labels and draws each in the font, style and colour of
// its class, over a clear background. With a label plan in the job, draws
// instead the plan's labels whose boxes reach the picture, moved from the
// frame onto it.
void DrawLabels(std::span<const PvAnnotLayer* const> layers, const RenderJob& job, Canvas& canvas);

}  // namespace atacor
