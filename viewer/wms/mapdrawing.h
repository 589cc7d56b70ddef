// The pictures of GetMap and of the tiles: the chosen layers drawn bottom
// first by the viewer's own drawing code (mappictures.h) on one picture.
// Each region layer gets a render job of the view: in the data's CRS the
// job's window and scales are the BBOX's, so the picture is the one the
// viewer draws of that window; in another CRS the job carries a grid
// projection (gridprojection.h) that places the vertices, its window is the
// ground's envelope for the cell mask and its scales those at the ground's
// middle for the sizes of texts and symbols.
//
// Not transparent, the picture is first filled with the background colour
// and the extent of every region drawn in white, as the viewer paints its
// map before the layers; transparent, only the layers are painted.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/wms/catalogue.h"
#include "viewer/wms/deadline.h"
#include "viewer/wms/gridprojection.h"
#include "viewer/wms/servicedata.h"

namespace atacor::wms {

struct MapPictureRequest {
  std::vector<ResolvedLayer> layers;  // bottom first
  MapView view;
  bool transparent = false;
  int background = 0xFFFFFF;  // 0xRRGGBB
  // A tile of a web map: its labels are those placed over its whole zoom
  // level (labelplans.h), so that it matches the tiles beside it.
  std::optional<TileCell> tile;
};

// A render job of the view for a region's map, with the projection it needs
// (kept alive by the job's owner); nothing when the view shows nothing of it.
struct RegionJob {
  RenderJob job;
  std::unique_ptr<GridProjection> projection;
};
std::optional<RegionJob> MakeRegionJob(const PvMap& map, const CrsRect& regionBounds, const MapView& view,
                                       MapFill fill);

enum class DrawOutcome { kDrawn, kTooSlow, kNoPicture };

struct DrawnMap {
  DrawOutcome outcome = DrawOutcome::kNoPicture;
  std::string png;
};

DrawnMap DrawWmsMap(const ServiceData& data, const MapPictureRequest& request, const PictureMaker& makePicture,
                    const Deadline& deadline);

}  // namespace atacor::wms
