// RenderJob: everything a drawing needs to know of one picture of a map, as a
// value. It is made from settings (the map's extent and origin, the picture's
// size and pixel ratio, the fill), its window is set by the operations of
// vistas.h, which derive the scale and the cell mask; then it is handed with
// a canvas to every Draw. The map, the overview, the report's excerpt and
// atacor-cli render are four jobs; no model object holds one.
#pragma once

#include <cstdint>

#include "viewer/drawing/worldrect.h"

namespace atacor {

struct Vertex;
struct LabelPlan;  // viewer/mapdata/labelplacer.h

// Where map points fall in a picture drawn in another projection than the
// map's own (a web map's): for each point in map coordinates, its real pixel
// position u east from the picture's left edge and v north from its bottom
// edge, the numbers the linear transform of a window and scale gives before
// it rounds them (layers then round both the same way). The owner of the job
// keeps it alive while the job draws.
class PixelProjection {
 public:
  virtual ~PixelProjection() = default;
  // uv receives 2 x count numbers: u0, v0, u1, v1, ...
  virtual void Project(const Vertex* points, int count, double* uv) const = 0;
};

struct DrawingSettings {
  float closureTolerance = 0.01f;
  float squaredClosureTolerance = 0.01f * 0.01f;
};

// What the map picture fills under the outlines: nothing, the comunas or the
// zones by their palettes.
enum class MapFill { kNone, kComunas, kZonas };

struct RenderJob {
  // Of the map drawn, in map coordinates (metres from the map's origin).
  WorldRect extent;     // limits of the loaded map
  WorldRect cellFrame;  // the rectangle the 8 x 8 cell mask divides
  // Added to map coordinates to give UTM zone 19 coordinates.
  double originX = 0, originY = 0;

  // Of the picture: its size in canvas pixels, canvas pixels per screen pixel
  // (2 at 200 % scaling), what it fills, how rings are closed.
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  double pixelRatio = 1;
  MapFill fill = MapFill::kNone;
  DrawingSettings settings;

  // The view: the ground shown and what follows from it (FitWindow,
  // PlaceWindow). Pixels per metre; 0 until a window is set.
  WorldRect window;
  double scaleX = 0, scaleY = 0;
  // One byte per cell row (southernmost first), bit k = column k from the west.
  uint8_t cellMask[8] = {0, 0, 0, 0, 0, 0, 0, 0};

  // None: map points fall on the picture by the window and scale. Set: they
  // fall where the projection puts them, and the window is the envelope of
  // the ground shown (for the cell mask) and the scales those at its middle
  // (for the sizes of texts and point symbols).
  const PixelProjection* projection = nullptr;

  // None: the picture places its own labels. Set: they were placed once
  // over a larger frame (every tile of a web map's zoom level, so that tiles
  // side by side agree), and this picture is the part of the frame whose
  // top-left pixel is (labelFrameX, labelFrameY); it draws the frame's labels
  // that reach it. The owner of the job keeps the plan alive while it draws.
  const LabelPlan* labelPlan = nullptr;
  int labelFrameX = 0, labelFrameY = 0;
};

// A job over a map of this extent and origin (the cell grid frame is the
// extent) for a picture of this size; no window yet.
RenderJob MakeRenderJob(const WorldRect& extent, double originX, double originY, int width, int height,
                        double pixelRatio = 1, MapFill fill = MapFill::kNone);

// True when any byte of mask shares a bit with the same byte of the job's mask.
inline bool CellMaskVisible(const uint8_t mask[8], const RenderJob& job) {
  for (int i = 0; i < 8; ++i)
    if (mask[i] & job.cellMask[i]) return true;
  return false;
}

}  // namespace atacor
