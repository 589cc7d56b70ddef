// The synthetic region: every coverage built from one random stream.
#include "bench/synthetic_region.h"

#include <cmath>
#include <random>
#include <vector>

#include "formats/layer_writer.h"

namespace atacor::bench {

namespace {

namespace fx = atacor::formats;
using Line = std::vector<fx::XY>;

constexpr float kWidth = 400000, kHeight = 2000000;  // metres
constexpr double kOriginX = 200000, kOriginY = 5300000;  // UTM of the south-west corner

class Builder {
 public:
  explicit Builder(unsigned seed) : rng_(seed) {}

  // A wobbly line from a to b of n edges.
  Line Wobbly(fx::XY a, fx::XY b, int n, float amplitude) {
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    Line line{a};
    for (int i = 1; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      line.push_back({a.x + (b.x - a.x) * t + d(rng_), a.y + (b.y - a.y) * t + d(rng_)});
    }
    line.push_back(b);
    return line;
  }
  // A ring around (cx, cy) of n edges.
  Line Ring(float cx, float cy, float r, int n) {
    std::uniform_real_distribution<float> k(0.8f, 1.0f);
    Line ring;
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      ring.push_back({cx + r * k(rng_) * std::cos(a), cy + r * k(rng_) * std::sin(a)});
    }
    ring.push_back(ring.front());
    return ring;
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

  // A record of the line with the cell mask of its box over the region.
  static fx::ArcFileRecord Arc(Line vertices, float value, int32_t id) {
    fx::ArcFileRecord a;
    a.cellMask = fx::CellMaskOfVertices(vertices, 0, kWidth, 0, kHeight);
    a.vertices = std::move(vertices);
    a.value = value;
    a.id = id;
    return a;
  }

  // A grid of columns x rows cells as rings whose shared edges have the
  // same vertices (walked the other way by the neighbour), and the grid's
  // edges as lines.
  void Grid(int columns, int rows, int edgeVertices, std::vector<fx::ArcFileRecord>& rings,
            std::vector<fx::ArcFileRecord>* lines) {
    const float w = kWidth / static_cast<float>(columns), h = kHeight / static_cast<float>(rows);
    auto corner = [&](int c, int r) { return fx::XY{w * static_cast<float>(c), h * static_cast<float>(r)}; };
    const float wobble = 0.1f * std::min(w, h);
    // Horizontal edges (c, r) from corner (c, r) to (c + 1, r); vertical ones to (c, r + 1).
    std::vector<Line> across, up;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c < columns; ++c) across.push_back(Wobbly(corner(c, r), corner(c + 1, r), edgeVertices, wobble));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c <= columns; ++c) up.push_back(Wobbly(corner(c, r), corner(c, r + 1), edgeVertices, wobble));
    auto append = [](Line& ring, const Line& edge, bool reversed) {
      if (reversed)
        ring.insert(ring.end(), edge.rbegin() + 1, edge.rend());
      else
        ring.insert(ring.end(), edge.begin() + 1, edge.end());
    };
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        Line ring{corner(c, r)};
        append(ring, across[static_cast<size_t>(r * columns + c)], false);
        append(ring, up[static_cast<size_t>(r * (columns + 1) + c + 1)], false);
        append(ring, across[static_cast<size_t>((r + 1) * columns + c)], true);
        append(ring, up[static_cast<size_t>(r * (columns + 1) + c)], true);
        rings.push_back(Arc(ring, static_cast<float>(1 + (r * 7 + c * 3) % 11), static_cast<int32_t>(rings.size())));
      }
    if (lines)
      for (const std::vector<Line>* edges : {&across, &up})
        for (const Line& edge : *edges) lines->push_back(Arc(edge, 1, static_cast<int32_t>(lines->size())));
  }

 private:
  std::mt19937 rng_;
};

}  // namespace

bool WriteSyntheticRegion(const std::string& directory) {
  Builder b(13400);
  // Comunas and Limites: a 30 x 100 grid (3,000 rings, about 6,000 edges of
  // which 3,000 are kept as border lines); zones: a 25 x 120 grid.
  std::vector<fx::ArcFileRecord> comunas, limites, zones;
  b.Grid(30, 100, 16, comunas, &limites);
  limites.resize(3000);
  b.Grid(25, 120, 16, zones, nullptr);
  // Isolines: 2,000 long lines of 100 edges across the strip.
  std::vector<fx::ArcFileRecord> isolines;
  for (int i = 0; i < 2000; ++i) {
    const float y = kHeight * (static_cast<float>(i) + 0.5f) / 2000;
    isolines.push_back(Builder::Arc(b.Wobbly({0, y}, {kWidth, y + b.Uniform(-3000, 3000)}, 100, 400),
                                    static_cast<float>(100 * (i % 40)), i));
  }
  // Hydrography: 500 rivers and 300 lakes (value 7, filled).
  std::vector<fx::ArcFileRecord> hydro;
  for (int i = 0; i < 500; ++i) {
    const float y = b.Uniform(0, kHeight);
    hydro.push_back(Builder::Arc(b.Wobbly({kWidth, y}, {0, y + b.Uniform(-20000, 20000)}, 60, 1500), 1, i));
  }
  for (int i = 0; i < 300; ++i)
    hydro.push_back(Builder::Arc(b.Ring(b.Uniform(5000, kWidth - 5000), b.Uniform(5000, kHeight - 5000), 2000, 40),
                                 7, 500 + i));
  // 200 roads between random towns, 300 town discs, 550 places with labels.
  std::vector<fx::ArcFileRecord> roads, towns;
  for (int i = 0; i < 200; ++i)
    roads.push_back(Builder::Arc({{b.Uniform(0, kWidth), b.Uniform(0, kHeight)}, {b.Uniform(0, kWidth), b.Uniform(0, kHeight)}},
                                 1, i));
  for (int i = 0; i < 299; ++i)
    towns.push_back(Builder::Arc(b.Ring(b.Uniform(0, kWidth), b.Uniform(0, kHeight), b.Uniform(800, 6000), 32), 1, i));
  // The town the zoomed windows are centred on.
  towns.push_back(Builder::Arc(b.Ring(static_cast<float>(kSyntheticTownX - kOriginX),
                                      static_cast<float>(kSyntheticTownY - kOriginY), 9000, 64),
                               1, 299));
  std::vector<fx::PointFileRecord> places;
  std::vector<fx::AnnotFileRecord> labels;
  for (int i = 0; i < 550; ++i) {
    fx::PointFileRecord p{b.Uniform(0, kWidth), b.Uniform(0, kHeight)};
    p.cellMask = fx::CellMaskOf(p.x, p.x, p.y, p.y, 0, kWidth, 0, kHeight);
    places.push_back(p);
    fx::AnnotFileRecord a;
    a.type = 10 + i % 3;
    a.cellMask = p.cellMask;
    a.anchor = {p.x, p.y};
    a.text = "Lugar " + std::to_string(i);
    a.textHeight = 2500;
    labels.push_back(a);
  }
  const fx::MapExtent extent{static_cast<float>(kOriginX), static_cast<float>(kOriginY),
                             static_cast<float>(kOriginX + kWidth), static_cast<float>(kOriginY + kHeight)};
  return fx::WriteMapDescription(directory, extent) && fx::WriteArcLayer(directory, "Comunas", comunas) &&
         fx::WriteArcLayer(directory, "Limites", limites) && fx::WriteArcLayer(directory, "Isoevapo", zones) &&
         fx::WriteArcLayer(directory, "Isolin", isolines) && fx::WriteArcLayer(directory, "Hidro", hydro) &&
         fx::WriteArcLayer(directory, "Caminos", roads) && fx::WriteArcLayer(directory, "Casco_ur", towns) &&
         fx::WritePointLayer(directory, "Toponimo", places) && fx::WriteAnnotLayer(directory, "Toponimo", labels);
}

}  // namespace atacor::bench
