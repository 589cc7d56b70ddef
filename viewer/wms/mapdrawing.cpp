#include "viewer/wms/mapdrawing.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapview/mappictures.h"
#include "viewer/wms/etplayer.h"
#include "viewer/wms/projection.h"

namespace atacor::wms {

namespace {

constexpr Colour kWhite = 0xFFFFFF;

// 0xRRGGBB to the canvas's 0xBBGGRR.
Colour CanvasColour(int rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

// Pixels per metre at a map point in the job's projection: how far the point
// moves on the picture for a kilometre east and a kilometre north.
void LocalScales(const GridProjection& projection, double x, double y, double& scaleX, double& scaleY) {
  double u0 = 0, v0 = 0, ue = 0, ve = 0, un = 0, vn = 0;
  if (!projection.Exact(x, y, u0, v0) || !projection.Exact(x + 1000, y, ue, ve) ||
      !projection.Exact(x, y + 1000, un, vn))
    return;
  scaleX = std::hypot(ue - u0, ve - v0) / 1000;
  scaleY = std::hypot(un - u0, vn - v0) / 1000;
}

// The map's extent in white: a rectangle in the data's CRS, the outline of the
// projected rectangle in another.
void FillLand(const RenderJob& job, Canvas& canvas) {
  if (!job.projection) {
    FillWorldRect(job, canvas, kWhite, job.extent);
    return;
  }
  constexpr int kPerEdge = 64;
  const WorldRect& e = job.extent;
  std::vector<Vertex> outline;
  for (int k = 0; k < kPerEdge; ++k) {
    const double t = static_cast<double>(k) / kPerEdge;
    outline.push_back({static_cast<float>(e.xMin + t * e.Width()), static_cast<float>(e.yMin)});
  }
  for (int k = 0; k < kPerEdge; ++k) {
    const double t = static_cast<double>(k) / kPerEdge;
    outline.push_back({static_cast<float>(e.xMax), static_cast<float>(e.yMin + t * e.Height())});
  }
  for (int k = 0; k < kPerEdge; ++k) {
    const double t = static_cast<double>(k) / kPerEdge;
    outline.push_back({static_cast<float>(e.xMax - t * e.Width()), static_cast<float>(e.yMax)});
  }
  for (int k = 0; k < kPerEdge; ++k) {
    const double t = static_cast<double>(k) / kPerEdge;
    outline.push_back({static_cast<float>(e.xMin), static_cast<float>(e.yMax - t * e.Height())});
  }
  std::vector<double> uv(2 * outline.size());
  job.projection->Project(outline.data(), static_cast<int>(outline.size()), uv.data());
  std::vector<Point> pixels;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    if (!std::isfinite(uv[2 * k]) || !std::isfinite(uv[2 * k + 1])) return;
    pixels.push_back({TruncateToPixel(uv[2 * k] + 0.5), job.pixelHeight - TruncateToPixel(uv[2 * k + 1] + 0.5)});
  }
  SetFillPenAndBrush(canvas, kWhite);
  canvas.Polygon(pixels.data(), static_cast<int>(pixels.size()));
}

}  // namespace

std::optional<RegionJob> MakeRegionJob(const PvMap& map, const CrsRect& regionBounds, const MapView& view,
                                       MapFill fill) {
  RegionJob made;
  RenderJob& job = made.job;
  job = RenderJobFor(map, view.width, view.height, 1, fill);
  if (view.crs == CrsId::kUtm19South) {
    job.window = {view.bbox.minX - map.OriginX, view.bbox.minY - map.OriginY, view.bbox.maxX - map.OriginX,
                  view.bbox.maxY - map.OriginY};
    job.scaleX = view.width / view.bbox.Width();
    job.scaleY = view.height / view.bbox.Height();
    UpdateCellMask(job);
    return made;
  }
  // The part of the view where the region lies, a little widened so that
  // lines along its edge are kept, and the ground under it.
  const CrsRect near = {regionBounds.minX - 0.01 * regionBounds.Width(), regionBounds.minY - 0.01 * regionBounds.Height(),
                        regionBounds.maxX + 0.01 * regionBounds.Width(), regionBounds.maxY + 0.01 * regionBounds.Height()};
  const CrsRect shown = Intersection(Intersection(view.bbox, near), ValidArea(view.crs));
  if (shown.Empty()) return std::nullopt;
  const std::optional<CrsRect> utm = CrsRectToUtm(view.crs, shown, 32);
  if (!utm) return std::nullopt;
  const WorldRect ground{utm->minX - map.OriginX, utm->minY - map.OriginY, utm->maxX - map.OriginX,
                         utm->maxY - map.OriginY};
  made.projection = std::make_unique<GridProjection>(view, map.OriginX, map.OriginY, ground, map.Extent());
  job.projection = made.projection.get();
  job.window = ground;
  job.scaleX = job.scaleY = 0;
  LocalScales(*made.projection, (ground.xMin + ground.xMax) / 2, (ground.yMin + ground.yMax) / 2, job.scaleX,
              job.scaleY);
  UpdateCellMask(job);
  return made;
}

DrawnMap DrawWmsMap(const ServiceData& data, const MapPictureRequest& request, const PictureMaker& makePicture,
                    const Deadline& deadline) {
  DrawnMap drawn;
  const MapView& view = request.view;
  std::unique_ptr<Picture> picture = makePicture(view.width, view.height, request.transparent);
  if (!picture) return drawn;
  DeadlineCanvas canvas(picture->Surface(), deadline);
  const LayerCatalogue& catalogue = data.Catalogue();

  // One job per region, made when a layer first needs it; each layer draws
  // with a copy in its style's fill.
  struct Made {
    int region;
    std::optional<RegionJob> job;
  };
  std::deque<Made> jobs;  // a deque: the pointers handed out stay valid
  auto jobFor = [&](int region) -> const RegionJob* {
    for (const Made& m : jobs)
      if (m.region == region) return m.job ? &*m.job : nullptr;
    const ServiceRegion& r = data.Regions()[static_cast<std::size_t>(region)];
    const CrsRect& bounds = catalogue.Regions()[static_cast<std::size_t>(region)].bounds[CrsIndex(view.crs)];
    jobs.push_back({region, MakeRegionJob(*r.map, bounds, view, MapFill::kNone)});
    return jobs.back().job ? &*jobs.back().job : nullptr;
  };

  if (!request.transparent) {
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.SetBrushColour(CanvasColour(request.background));
    canvas.FillRect({0, 0, view.width, view.height});
    std::vector<int> landDone;
    for (const ResolvedLayer& layer : request.layers) {
      const int region = layer.layer->region;
      if (region < 0 || std::find(landDone.begin(), landDone.end(), region) != landDone.end()) continue;
      landDone.push_back(region);
      if (const RegionJob* made = jobFor(region)) FillLand(made->job, canvas);
    }
  }

  std::vector<uint32_t> pixels;
  std::vector<std::shared_ptr<const LabelPlan>> plans;  // alive while the layers draw
  // The job drawing the coverages in the set of a region's map, with its
  // tile's share of the labels of the whole zoom level.
  auto withLabels = [&](RenderJob job, const ServiceRegion& region, const CoverSet& covers) {
    if (request.tile) {
      plans.push_back(region.labelPlans->Plan(*region.map, covers, *request.tile, job, canvas));
      UseLabelPlan(job, *plans.back(), *request.tile);
    }
    return job;
  };
  for (const ResolvedLayer& layer : request.layers) {
    if (layer.layer->kind == LayerKind::kRaster) {
      if (!DrawEtpPixels(data, view, deadline, pixels)) return {DrawOutcome::kTooSlow, {}};
      picture->DrawPixels(pixels.data(), view.width, view.height);
      continue;
    }
    const RegionJob* made = jobFor(layer.layer->region);
    if (!made) continue;
    RenderJob job = made->job;
    job.fill = layer.style->fill;
    const ServiceRegion& region = data.Regions()[static_cast<std::size_t>(layer.layer->region)];
    PvMap& map = *region.map;
    if (layer.layer->kind == LayerKind::kRegion) {
      DrawMapLayers(map, withLabels(job, region, kAllCovers), canvas);
      continue;
    }
    // A coverage over its style's fill, which another coverage may hold.
    const int cover = layer.layer->cover;
    const int fillCover = job.fill == MapFill::kZonas ? kIsoevapo : job.fill == MapFill::kComunas ? kComunas : -1;
    if (fillCover >= 0 && fillCover != cover)
      if (PvCover* c = map.Cover(fillCover)) c->Arcs().FillByPalette(job, canvas);
    const CoverSet only = CoverSet().set(static_cast<std::size_t>(cover));
    DrawMapLayers(map, withLabels(job, region, only), canvas, only);
  }
  if (canvas.Expired() || deadline.Passed()) return {DrawOutcome::kTooSlow, {}};
  drawn.png = picture->EncodePng();
  drawn.outcome = drawn.png.empty() ? DrawOutcome::kNoPicture : DrawOutcome::kDrawn;
  return drawn;
}

}  // namespace atacor::wms
