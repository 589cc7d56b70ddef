#include "viewer/wms/gridprojection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "viewer/wms/projection.h"

namespace atacor::wms {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Outside the picture's ground the cells grow by this factor at each step: a
// cell is then half as long as its distance from the ground, and the
// interpolation's error a small fraction of that distance.
constexpr double kGrowth = 1.5;

// Node positions along one axis: uniform at spacing over [inner0, inner1],
// then outward at growing distances until [outer0, outer1] is covered. first
// and last receive the indices of the uniform part's ends.
std::vector<double> AxisNodes(double inner0, double inner1, double spacing, double outer0, double outer1,
                              std::size_t& first, std::size_t& last) {
  std::vector<double> below, nodes;
  for (double step = spacing * kGrowth, at = inner0 - step; at > outer0 - step; step *= kGrowth, at -= step)
    below.push_back(at);
  nodes.assign(below.rbegin(), below.rend());
  first = nodes.size();
  const int inner = std::max(1, static_cast<int>(std::ceil((inner1 - inner0) / spacing)));
  for (int k = 0; k <= inner; ++k) nodes.push_back(inner0 + (inner1 - inner0) * k / inner);
  last = nodes.size() - 1;
  for (double step = spacing * kGrowth, at = inner1 + step; at < outer1 + step; step *= kGrowth, at += step)
    nodes.push_back(at);
  return nodes;
}

// Pixels between nodes on the picture: small where a pixel covers much
// ground (the grid then spans a curved part of the projection), at most 64.
// The second derivative of these projections is below 1e-6 per metre; the
// bilinear error of a cell of h pixels is then at most 1e-6 h^2 m / 8, which
// stays under 0.1 px for h <= sqrt(0.8 / (1e-6 m)), m the metres per pixel.
double NodeSpacingPixels(double metresPerPixel) {
  const double h = std::sqrt(0.8 / (1e-6 * std::max(metresPerPixel, 1e-9)));
  return std::clamp(h, 4.0, 64.0);
}

constexpr int kMaxInnerNodes = 256;

}  // namespace

GridProjection::GridProjection(const MapView& view, double originX, double originY, const WorldRect& ground,
                               const WorldRect& mapArea)
    : view_(view), toPixels_(view), originX_(originX), originY_(originY) {
  // The picture's ground and as much again on every side; the spacing in
  // metres from the picture's pixel size.
  const double gw = std::max(ground.Width(), 1.0), gh = std::max(ground.Height(), 1.0);
  const double metresPerPixel = std::max(gw / view.width, gh / view.height);
  double spacing = NodeSpacingPixels(metresPerPixel) * metresPerPixel;
  spacing = std::max({spacing, 3 * gw / kMaxInnerNodes, 3 * gh / kMaxInnerNodes});
  const WorldRect outer = mapArea.Grown(std::max(mapArea.Width(), mapArea.Height()) * 0.05 + spacing);
  std::size_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  xs_ = AxisNodes(ground.xMin - gw, ground.xMax + gw, spacing, outer.xMin, outer.xMax, c0, c1);
  ys_ = AxisNodes(ground.yMin - gh, ground.yMax + gh, spacing, outer.yMin, outer.yMax, r0, r1);
  uv_.assign(2 * xs_.size() * ys_.size(), kNaN);
  known_.assign(xs_.size() * ys_.size(), 0);
  // The nodes over the picture's ground and around it, where nearly every
  // vertex falls, in one call; the others when a vertex first needs them.
  std::vector<double> inner;
  for (std::size_t r = r0; r <= r1; ++r)
    for (std::size_t c = c0; c <= c1; ++c) inner.insert(inner.end(), {xs_[c] + originX_, ys_[r] + originY_});
  UtmToCrs(view_.crs, inner.data(), inner.size() / 2);
  std::size_t k = 0;
  for (std::size_t r = r0; r <= r1; ++r)
    for (std::size_t c = c0; c <= c1; ++c, k += 2) {
      const std::size_t node = r * xs_.size() + c;
      uv_[2 * node] = toPixels_.U(inner[k]);
      uv_[2 * node + 1] = toPixels_.V(inner[k + 1]);
      known_[node] = 1;
    }
}

const double* GridProjection::Node(std::size_t c, std::size_t r) const {
  const std::size_t node = r * xs_.size() + c;
  if (!known_[node]) {
    known_[node] = 1;
    double u = kNaN, v = kNaN;
    Exact(xs_[c], ys_[r], u, v);
    uv_[2 * node] = u;
    uv_[2 * node + 1] = v;
  }
  return &uv_[2 * node];
}

bool GridProjection::Exact(double x, double y, double& u, double& v) const {
  double xy[2] = {x + originX_, y + originY_};
  if (!UtmToCrs(view_.crs, xy, 1)) return false;
  u = toPixels_.U(xy[0]);
  v = toPixels_.V(xy[1]);
  return true;
}

void GridProjection::Project(const Vertex* points, int count, double* uv) const {
  for (int i = 0; i < count; ++i) {
    const double x = points[i].x, y = points[i].y;
    double& u = uv[2 * i];
    double& v = uv[2 * i + 1];
    // The cell: the last node at or below the point on each axis.
    const auto cx = std::upper_bound(xs_.begin(), xs_.end(), x);
    const auto cy = std::upper_bound(ys_.begin(), ys_.end(), y);
    if (cx == xs_.begin() || cx == xs_.end() || cy == ys_.begin() || cy == ys_.end()) {
      if (!Exact(x, y, u, v)) u = v = kNaN;
      continue;
    }
    const std::size_t c = static_cast<std::size_t>(cx - xs_.begin()) - 1, r = static_cast<std::size_t>(cy - ys_.begin()) - 1;
    const double tx = (x - xs_[c]) / (xs_[c + 1] - xs_[c]), ty = (y - ys_[r]) / (ys_[r + 1] - ys_[r]);
    const double* a = Node(c, r);
    const double* b = Node(c + 1, r);
    const double* d = Node(c, r + 1);
    const double* e = Node(c + 1, r + 1);
    u = (1 - ty) * ((1 - tx) * a[0] + tx * b[0]) + ty * ((1 - tx) * d[0] + tx * e[0]);
    v = (1 - ty) * ((1 - tx) * a[1] + tx * b[1]) + ty * ((1 - tx) * d[1] + tx * e[1]);
    if (!std::isfinite(u) || !std::isfinite(v))
      if (!Exact(x, y, u, v)) u = v = kNaN;
  }
}

PixelGround::PixelGround(const MapView& view) : view_(view), transform_(view) {
  if (view_.crs == CrsId::kUtm19South) return;
  columns_ = view_.width / step_ + 2;
  rows_ = view_.height / step_ + 2;
  nodes_.resize(2 * static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      double* p = &nodes_[2 * (static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c))];
      p[0] = transform_.X(c * step_);
      p[1] = transform_.Y(view_.height - r * step_);
    }
  CrsToUtm(view_.crs, nodes_.data(), nodes_.size() / 2);
}

bool PixelGround::At(int i, int j, double& X, double& Y) const {
  const double u = i + 0.5, fromTop = j + 0.5;
  if (view_.crs == CrsId::kUtm19South) {
    X = transform_.X(u);
    Y = transform_.Y(view_.height - fromTop);
    return true;
  }
  const int c = std::clamp(static_cast<int>(u / step_), 0, columns_ - 2);
  const int r = std::clamp(static_cast<int>(fromTop / step_), 0, rows_ - 2);
  const double tx = u / step_ - c, ty = fromTop / step_ - r;
  const std::size_t w = static_cast<std::size_t>(columns_);
  const double* a = &nodes_[2 * (static_cast<std::size_t>(r) * w + static_cast<std::size_t>(c))];
  const double* b = a + 2;
  const double* d = a + 2 * w;
  const double* e = d + 2;
  X = (1 - ty) * ((1 - tx) * a[0] + tx * b[0]) + ty * ((1 - tx) * d[0] + tx * e[0]);
  Y = (1 - ty) * ((1 - tx) * a[1] + tx * b[1]) + ty * ((1 - tx) * d[1] + tx * e[1]);
  return std::isfinite(X) && std::isfinite(Y);
}

}  // namespace atacor::wms
