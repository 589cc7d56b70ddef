/*
 * Turns the cells of positive labels into unit edges with the label on their right, chains these
 * into closed rings of grid corners and shapes the rings into polygons. TraceLabels sorts the
 * edges so that one label forms a block, walks the block, splits its rings by signed area into
 * outers and holes, and puts holes into the smallest outer around them. Tracer reshapes a ring
 * piece by piece between nodes, or as one loop if it has none. Two labels walk their common
 * boundary in opposite directions, so lossy steps run in a canonical direction that is undone
 * afterwards.
 */
#include "data/generator/label_tracer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace atacor::sample {
namespace {

// A grid corner as one number: y * (columns + 1) + x.
using Corner = uint32_t;

struct Edge {
  int32_t label;
  Corner from;
  uint8_t dir;  // 0 east, 1 south, 2 west, 3 north; the label lies on the right
  // Leaves dir out on purpose: edges of one label leaving the same corner compare equal, so
  // equal_range finds them together whatever their direction.
  bool operator<(const Edge& o) const { return label != o.label ? label < o.label : from < o.from; }
};

// South is +1 because y counts rows downwards. Adding 1 to a direction, modulo 4, is a right turn.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

// Holds the grid by reference, so the grid must outlive the tracer. stride must be columns + 1,
// the number of corners in a row.
struct Tracer {
  const LabelGrid& grid;
  TraceOptions options;
  uint32_t stride;

  int X(Corner c) const { return int(c % stride); }
  int Y(Corner c) const { return int(c / stride); }
  // Widened to 64 bits so that steps north and west are plain signed sums: with stride 4, north
  // from corner 5 is 5 - 4 = 1.
  Corner Step(Corner c, int dir) const { return Corner(int64_t(c) + kDx[dir] + int64_t(kDy[dir]) * stride); }

  // Where three labels meet, or two meet diagonally, a boundary piece ends.
  bool IsNode(Corner c) const {
    const int x = X(c), y = Y(c);
    // At gives 0 beyond the grid, so a border between labels 3 and 5 that reaches the rim sees 0,
    // 3 and 5 there and ends in a node.
    const int32_t a = grid.At(x - 1, y - 1), b = grid.At(x, y - 1), l = grid.At(x - 1, y), d = grid.At(x, y);
    int distinct = 1;
    if (b != a) ++distinct;
    if (l != a && l != b) ++distinct;
    if (d != a && d != b && d != l) ++distinct;
    if (distinct >= 3) return true;
    // Exactly two labels in a chequer pattern, such as 3 5 above 5 3. A ring can pass such a
    // corner twice.
    return distinct == 2 && a == d && b == l && a != b;
  }

  static double SegmentDistance(const XY& p, const XY& a, const XY& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A segment of length zero has no direction; t = 0 then measures the distance to a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
  }

  // Douglas-Peucker of an open line; both ends kept.
  std::vector<XY> Simplify(const std::vector<XY>& line) const {
    const size_t n = line.size();
    if (n <= 2) return line;
    std::vector<uint8_t> keep(n, 0);
    keep[0] = keep[n - 1] = 1;
    std::vector<std::pair<size_t, size_t>> stack = {{0, n - 1}};
    while (!stack.empty()) {
      auto [first, last] = stack.back();
      stack.pop_back();
      double worst = -1;
      size_t at = first;
      for (size_t i = first + 1; i < last; ++i) {
        const double d = SegmentDistance(line[i], line[first], line[last]);
        // On a tie the first point wins, so the result can depend on the direction of the line;
        // callers fix that direction beforehand.
        if (d > worst) worst = d, at = i;
      }
      // A point exactly at the tolerance is dropped. The corner of a one-cell stair lies 0.71 from
      // its diagonal, so a tolerance of 0.75 flattens the stair.
      if (worst > options.tolerance) {
        keep[at] = 1;
        stack.push_back({first, at});
        stack.push_back({at, last});
      }
    }
    std::vector<XY> out;
    for (size_t i = 0; i < n; ++i) {
      if (keep[i]) out.push_back(line[i]);
    }
    return out;
  }

  // Corner cutting of an open line; the ends stay where they are.
  static std::vector<XY> SmoothOpen(const std::vector<XY>& line) {
    const size_t m = line.size();
    if (m <= 2) return line;
    std::vector<XY> out = {line[0]};
    // The first and last segments are cut at their inner end only. (0,0), (4,0), (4,4) becomes
    // (0,0), (3,0), (4,1), (4,4).
    for (size_t k = 0; k + 1 < m; ++k) {
      const XY& p = line[k];
      const XY& q = line[k + 1];
      if (k > 0) out.push_back({0.75 * p.x + 0.25 * q.x, 0.75 * p.y + 0.25 * q.y});
      if (k + 2 < m) out.push_back({0.25 * p.x + 0.75 * q.x, 0.25 * p.y + 0.75 * q.y});
    }
    out.push_back(line[m - 1]);
    return out;
  }

  std::vector<XY> Points(const std::vector<Corner>& corners) const {
    std::vector<XY> out;
    out.reserve(corners.size());
    for (Corner c : corners) out.push_back({double(X(c)), double(Y(c))});
    return out;
  }

  // A piece from one node to the next (or back to itself), simplified in its
  // canonical direction so that the area on its other side gets the same.
  std::vector<XY> OpenPiece(std::vector<Corner> corners) const {
    const size_t n = corners.size();
    bool reversed = false;
    // The label across the boundary passes the same corners backwards. Starting at the smaller end
    // gives both the same input; a loop has equal ends, so its second and second-last corners
    // decide.
    if (corners.back() < corners.front()) reversed = true;
    else if (corners.back() == corners.front() && n > 2 && corners[n - 2] < corners[1]) reversed = true;
    if (reversed) std::reverse(corners.begin(), corners.end());
    std::vector<XY> line;
    if (corners.front() == corners.back() && n > 3) {
      // A loop through one node: keep its farthest corner too.
      const size_t mid = n / 2;
      std::vector<Corner> a(corners.begin(), corners.begin() + long(mid) + 1), b(corners.begin() + long(mid), corners.end());
      line = Simplify(Points(a));
      auto second = Simplify(Points(b));
      // The second half begins with the corner that ended the first, so that point is skipped.
      line.insert(line.end(), second.begin() + 1, second.end());
    } else {
      line = Simplify(Points(corners));
    }
    for (int pass = 0; pass < options.smoothing; ++pass) line = SmoothOpen(line);
    if (reversed) std::reverse(line.begin(), line.end());
    return line;
  }

  // A ring without nodes: the same loop is the boundary of the area inside
  // and of the one around it, so it starts at its smallest corner and runs
  // in the direction of its smaller neighbouring corner.
  Ring ClosedLoop(std::vector<Corner> corners) const {
    corners.pop_back();  // drop the repeated first corner
    const size_t n = corners.size();
    const size_t start = size_t(std::min_element(corners.begin(), corners.end()) - corners.begin());
    std::rotate(corners.begin(), corners.begin() + long(start), corners.end());
    bool reversed = false;
    // Example with stride 4: the cell with corners 5, 6, 10, 9 is walked 5 6 10 9 from inside and
    // 5 9 10 6 from around it. The second ends in 6, less than 9, and is turned into the first.
    if (n > 2 && corners[n - 1] < corners[1]) {
      reversed = true;
      std::reverse(corners.begin() + 1, corners.end());
    }
    corners.push_back(corners.front());
    const size_t mid = n / 2;
    std::vector<Corner> a(corners.begin(), corners.begin() + long(mid) + 1), b(corners.begin() + long(mid), corners.end());
    std::vector<XY> line = Simplify(Points(a));
    auto second = Simplify(Points(b));
    line.insert(line.end(), second.begin() + 1, second.end());
    for (int pass = 0; pass < options.smoothing; ++pass) {
      // Closed corner cutting.
      std::vector<XY> next;
      // No corner is fixed here, not even the start: four corners become eight points, and the
      // first is then repeated to close the ring.
      for (size_t k = 0; k + 1 < line.size(); ++k) {
        const XY& p = line[k];
        const XY& q = line[k + 1];
        next.push_back({0.75 * p.x + 0.25 * q.x, 0.75 * p.y + 0.25 * q.y});
        next.push_back({0.25 * p.x + 0.75 * q.x, 0.25 * p.y + 0.75 * q.y});
      }
      next.push_back(next.front());
      line = std::move(next);
    }
    if (reversed) std::reverse(line.begin(), line.end());
    return line;
  }

  Ring SmoothRing(const std::vector<Corner>& ring) const {
    // ring is closed (first == last).
    std::vector<size_t> nodes;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
      if (IsNode(ring[i])) nodes.push_back(i);
    }
    if (nodes.empty()) return ClosedLoop(ring);
    const size_t n = ring.size() - 1;
    Ring out;
    for (size_t k = 0; k < nodes.size(); ++k) {
      const size_t from = nodes[k];
      // The last piece wraps past the end of the ring to the first node. With a single node the
      // piece is the whole loop, from that node back to itself.
      const size_t to = k + 1 < nodes.size() ? nodes[k + 1] : nodes[0] + n;
      std::vector<Corner> piece;
      for (size_t i = from; i <= to; ++i) piece.push_back(ring[i % n]);
      auto line = OpenPiece(std::move(piece));
      out.insert(out.end(), line.begin() + (out.empty() ? 0 : 1), line.end());
    }
    return out;
  }

  XY ToWorld(const XY& p) const { return {grid.west + p.x * grid.step, grid.north - p.y * grid.step}; }
};

// Shoelace sum over a closed ring, without a wrap of its own. As y grows downwards, a ring with
// its label inside is positive: one cell gives +2, a hole a negative value.
double TwiceArea(const std::vector<XY>& ring) {
  double sum = 0;
  for (size_t i = 0; i + 1 < ring.size(); ++i) sum += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return sum;
}

bool Inside(const std::vector<XY>& ring, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const XY& a = ring[i];
    const XY& b = ring[j];
    // Even-odd rule. The strict comparison on one side counts a vertex once and skips level edges,
    // so the division never meets zero; the repeated closing point adds nothing.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

std::map<int32_t, std::vector<Area>> TraceLabels(const LabelGrid& grid, const TraceOptions& options) {
  Tracer tracer{grid, options, uint32_t(grid.columns) + 1};
  std::vector<Edge> edges;
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      const int32_t label = grid.At(c, r);
      if (label <= 0) continue;
      const Corner nw = Corner(r) * tracer.stride + Corner(c);
      const Corner ne = nw + 1, sw = nw + tracer.stride, se = sw + 1;
      // The four sides run clockwise on the map. A side between two positive labels is stored
      // twice, once for each label and in opposite directions.
      if (grid.At(c, r - 1) != label) edges.push_back({label, nw, 0});
      if (grid.At(c + 1, r) != label) edges.push_back({label, ne, 1});
      if (grid.At(c, r + 1) != label) edges.push_back({label, se, 2});
      if (grid.At(c - 1, r) != label) edges.push_back({label, sw, 3});
    }
  }
  std::sort(edges.begin(), edges.end());
  std::vector<uint8_t> used(edges.size(), 0);
  std::map<int32_t, std::vector<Area>> out;

  size_t begin = 0;
  while (begin < edges.size()) {
    const int32_t label = edges[begin].label;
    size_t end = begin;
    while (end < edges.size() && edges[end].label == label) ++end;
    // Rings of this label on the grid, outers (positive area) and holes.
    std::vector<std::vector<Corner>> rings;
    // Edges are sorted by corner, so a ring starts at its smallest unused one, which keeps the
    // order of the areas stable.
    for (size_t start = begin; start < end; ++start) {
      if (used[start]) continue;
      std::vector<Corner> ring = {edges[start].from};
      size_t at = start;
      while (true) {
        used[at] = 1;
        const Corner next = tracer.Step(edges[at].from, edges[at].dir);
        ring.push_back(next);
        // Outgoing edges at the next corner: one, or two where the label
        // touches itself diagonally; there the right turn is taken.
        auto range = std::equal_range(edges.begin() + long(begin), edges.begin() + long(end),
                                      Edge{label, next, 0});
        size_t chosen = SIZE_MAX;
        const int right = (edges[at].dir + 1) % 4;
        for (auto it = range.first; it != range.second; ++it) {
          const size_t k = size_t(it - edges.begin());
          // The start edge stays eligible although it is used, since choosing it again is how the
          // ring closes.
          if (used[k] && k != start) continue;
          // The right turn stays on the same cell: arriving south along its east side, the walk
          // goes on west along its bottom. Cells touching only diagonally are therefore not joined
          // there.
          if (chosen == SIZE_MAX || it->dir == right) chosen = k;
        }
        if (chosen == SIZE_MAX || chosen == start) break;
        at = chosen;
      }
      rings.push_back(std::move(ring));
    }
    std::vector<size_t> outers, holes;
    std::vector<std::vector<XY>> raw(rings.size());
    std::vector<double> area(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
      raw[i] = tracer.Points(rings[i]);
      area[i] = TwiceArea(raw[i]);
      (area[i] > 0 ? outers : holes).push_back(i);
    }
    std::vector<Area> areas(outers.size());
    for (size_t k = 0; k < outers.size(); ++k) {
      for (const XY& p : tracer.SmoothRing(rings[outers[k]])) areas[k].outer.push_back(tracer.ToWorld(p));
    }
    for (size_t h : holes) {
      // A point just inside the label, right of the hole's first edge.
      const XY& a = raw[h][0];
      const XY& b = raw[h][1];
      const double dx = b.x - a.x, dy = b.y - a.y;
      // (-dy, dx) points to the right. For an edge from (2,3) to (3,3) the probe is (2.5, 3.25),
      // inside a cell and clear of grid lines.
      const double px = (a.x + b.x) / 2 - 0.25 * dy, py = (a.y + b.y) / 2 + 0.25 * dx;
      size_t best = SIZE_MAX;
      for (size_t k = 0; k < outers.size(); ++k) {
        if (!Inside(raw[outers[k]], px, py)) continue;
        // An island of the label inside its own hole lies within two outers; the smaller one is
        // the area that the hole belongs to.
        if (best == SIZE_MAX || area[outers[k]] < area[outers[best]]) best = k;
      }
      if (best == SIZE_MAX) continue;
      Ring ring;
      for (const XY& p : tracer.SmoothRing(rings[h])) ring.push_back(tracer.ToWorld(p));
      areas[best].holes.push_back(std::move(ring));
    }
    out[label] = std::move(areas);
    begin = end;
  }
  return out;
}

}  // namespace atacor::sample
