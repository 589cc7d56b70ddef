#include "viewer/wms/labelplans.h"

#include <cmath>
#include <vector>

#include "viewer/drawing/vistas.h"
#include "viewer/wms/gridprojection.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/wms/projection.h"
#include "viewer/wms/servicelimits.h"
#include "viewer/wms/tiles.h"

namespace atacor::wms {

namespace {

// Map points onto the pixels of a whole zoom level in web Mercator: u east
// from the antimeridian, v north from the world's southern edge. Each point
// goes through PROJ: a plan projects only its labels' anchors, once.
class WorldPixels : public PixelProjection {
 public:
  // The zoom level is the view of the whole world at 256 << z pixels a side.
  WorldPixels(double originX, double originY, int z)
      : originX_(originX), originY_(originY),
        world_(MapView{CrsId::kWebMercator, {-kMercatorHalf, -kMercatorHalf, kMercatorHalf, kMercatorHalf},
                       kTileSize << z, kTileSize << z}) {}

  void Project(const Vertex* points, int count, double* uv) const override {
    std::vector<double> xy(2 * static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      xy[2 * k] = points[k].x + originX_;
      xy[2 * k + 1] = points[k].y + originY_;
    }
    UtmToCrs(CrsId::kWebMercator, xy.data(), static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      uv[2 * k] = world_.U(xy[2 * static_cast<std::size_t>(k)]);
      uv[2 * k + 1] = world_.V(xy[2 * static_cast<std::size_t>(k) + 1]);
    }
  }

 private:
  double originX_, originY_;
  ViewTransform world_;
};

// Pixels per metre of the frame at a map point (a kilometre east and north).
void FrameScales(const WorldPixels& world, double x, double y, double& scaleX, double& scaleY) {
  const Vertex points[3] = {{static_cast<float>(x), static_cast<float>(y)},
                            {static_cast<float>(x + 1000), static_cast<float>(y)},
                            {static_cast<float>(x), static_cast<float>(y + 1000)}};
  double uv[6];
  world.Project(points, 3, uv);
  const double east = std::hypot(uv[2] - uv[0], uv[3] - uv[1]) / 1000, north = std::hypot(uv[4] - uv[0], uv[5] - uv[1]) / 1000;
  if (std::isfinite(east) && std::isfinite(north) && east > 0 && north > 0) {
    scaleX = east;
    scaleY = north;
  }
}

}  // namespace

std::shared_ptr<const LabelPlan> TileLabelPlans::Plan(PvMap& map, const CoverSet& covers, const TileCell& tile,
                                                      const RenderJob& tileJob, Canvas& canvas) {
  const std::pair<unsigned long, int> key{covers.to_ulong(), tile.z};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = plans_.find(key);
    if (found != plans_.end()) return found->second;
  }
  // The frame: the whole zoom level, every cell of the map in view. Its
  // scales (for the town discs the labels stand clear of, and the stored
  // text heights) are those at the map's southern edge, where web Mercator
  // stretches the region most, so that no tile's disc is larger.
  const WorldPixels world(map.OriginX, map.OriginY, tile.z);
  RenderJob frame = tileJob;
  frame.projection = &world;
  frame.labelPlan = nullptr;
  frame.pixelWidth = frame.pixelHeight = kTileSize << tile.z;
  frame.window = frame.extent;
  FrameScales(world, (frame.extent.xMin + frame.extent.xMax) / 2, frame.extent.yMin, frame.scaleX, frame.scaleY);
  UpdateCellMask(frame);
  auto plan = std::make_shared<LabelPlan>();
  plan->labels = PlaceLabels(LabelLayersOf(map, covers), frame, canvas);

  std::lock_guard<std::mutex> lock(mutex_);
  const auto [at, added] = plans_.emplace(key, std::move(plan));
  if (added) {
    made_.emplace(count_++, key);
    if (plans_.size() > kMaxPlans) {
      plans_.erase(made_.begin()->second);
      made_.erase(made_.begin());
    }
  }
  return at->second;
}

void UseLabelPlan(RenderJob& job, const LabelPlan& plan, const TileCell& tile) {
  job.labelPlan = &plan;
  job.labelFrameX = tile.x * kTileSize;
  job.labelFrameY = tile.y * kTileSize;
}

}  // namespace atacor::wms
