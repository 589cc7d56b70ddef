// Pixel projections for pictures in a CRS other than the data's. A map point
// (metres from the map's origin) goes to UTM, through PROJ into the CRS and
// by the BBOX onto the picture's pixels. PROJ is exact but far too slow for
// the hundred thousand vertices of a picture, so the transform is computed
// exactly on the nodes of a rectilinear grid and interpolated bilinearly
// between them: nodes a few pixels apart (fewer for pictures of ground more
// curved) over the picture's ground and as much again around it, then twice
// as far apart at each step out to the whole map. On the picture the
// interpolation stays well under a quarter of a pixel; beyond it, where only
// the direction of a line leaving the picture shows, the error grows with the
// distance but stays a small fraction of it. Points beyond the outermost
// nodes go through PROJ one by one.
//
// A GridProjection belongs to the picture it was made for, drawn on one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/drawing/worldrect.h"
#include "viewer/wms/crs.h"
#include "viewer/wms/wmsrequest.h"

namespace atacor::wms {

// The linear map from a CRS's coordinates onto the pixels of a view: u east
// from the left edge, v north from the bottom edge.
struct ViewTransform {
  explicit ViewTransform(const MapView& view)
      : minX(view.bbox.minX), minY(view.bbox.minY), scaleX(view.width / view.bbox.Width()),
        scaleY(view.height / view.bbox.Height()) {}
  double U(double x) const { return (x - minX) * scaleX; }
  double V(double y) const { return (y - minY) * scaleY; }
  double X(double u) const { return minX + u / scaleX; }
  double Y(double v) const { return minY + v / scaleY; }
  double minX, minY, scaleX, scaleY;
};

class GridProjection : public PixelProjection {
 public:
  // A view of a map whose origin (UTM) is (originX, originY); ground is the
  // map-coordinate envelope of what the view shows of the map, mapArea the
  // map-coordinate rectangle the map's vertices lie in.
  GridProjection(const MapView& view, double originX, double originY, const WorldRect& ground,
                 const WorldRect& mapArea);

  void Project(const Vertex* points, int count, double* uv) const override;

  // The exact transform of one point, as the nodes are computed (for tests).
  bool Exact(double x, double y, double& u, double& v) const;

  std::size_t NodeCount() const { return xs_.size() * ys_.size(); }

 private:
  // The node's u and v, computed when first asked for.
  const double* Node(std::size_t c, std::size_t r) const;

  MapView view_;
  ViewTransform toPixels_;
  double originX_, originY_;
  std::vector<double> xs_, ys_;  // node positions in map coordinates, ascending
  // Per node (row by row from the south) u and v, NaN where PROJ failed, and
  // whether they are known yet: the nodes far from the picture are computed
  // when a vertex first falls near them, so one projection serves one
  // picture on one thread.
  mutable std::vector<double> uv_;
  mutable std::vector<uint8_t> known_;
};

// The ground under a view's pixels: for pixel centres, the UTM point they
// show, exact on the nodes of a grid over the picture and bilinear between
// them (exact and linear for the UTM CRS itself).
class PixelGround {
 public:
  explicit PixelGround(const MapView& view);
  // UTM coordinates of the centre of pixel column i, row j (from the top).
  bool At(int i, int j, double& X, double& Y) const;

 private:
  MapView view_;
  ViewTransform transform_;
  int step_ = 16;              // pixels between nodes
  int columns_ = 0, rows_ = 0;  // nodes
  std::vector<double> nodes_;  // X, Y per node, row by row from the top; NaN where PROJ failed
};

}  // namespace atacor::wms
