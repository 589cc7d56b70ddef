// Labels of web map tiles. Each tile drawn on its own would place its labels
// among the places it holds alone: a label crossing the tile's edge would be
// cut there, and a place labelled in one tile could be left out of its
// neighbour, or labelled elsewhere. Instead the labels of a region's
// coverages are placed once for each zoom over the whole zoom level (the
// frame: the world's 256 << z pixels square in web Mercator), and every tile
// of that zoom draws the frame's labels that reach it, so tiles side by side
// agree to the pixel. A plan is a few kilobytes; a region keeps at most
// kMaxPlans, the oldest made dropped first.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/labelplacer.h"
#include "viewer/mapdata/map.h"
#include "viewer/mapview/mappictures.h"

namespace atacor::wms {

struct TileCell {
  int z = 0, x = 0, y = 0;
};

class TileLabelPlans {
 public:
  static constexpr std::size_t kMaxPlans = 64;

  // The plan of the map's coverages in the set at the tile's zoom, placed
  // with a job like the tile's (its pixel ratio; texts measured on canvas).
  std::shared_ptr<const LabelPlan> Plan(PvMap& map, const CoverSet& covers, const TileCell& tile,
                                        const RenderJob& tileJob, Canvas& canvas);

 private:
  std::mutex mutex_;
  std::map<std::pair<unsigned long, int>, std::shared_ptr<const LabelPlan>> plans_;
  std::map<std::size_t, std::pair<unsigned long, int>> made_;  // by the order they were made
  std::size_t count_ = 0;
};

// The job's label plan set for the tile: the frame's pixel at the tile's top-left corner.
void UseLabelPlan(RenderJob& job, const LabelPlan& plan, const TileCell& tile);

}  // namespace atacor::wms
