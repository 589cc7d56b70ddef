// The arc boxes on their own: a query must visit, in ascending order, every
// arc whose box meets the rectangle (and no arc added without vertices);
// long arcs keep a box per chunk of edges; and the pixel test must never
// call a box hidden that holds a vertex whose pixel, or the pen around it,
// lies on the canvas, at any scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/viewer/mapdata/support.h"
#include "viewer/mapdata/arcboxes.h"

namespace atacor {
namespace {

using Line = std::vector<Vertex>;

bool Meets(const MapBox& b, const WorldRect& r) {
  return b.xMax >= r.xMin && b.xMin <= r.xMax && b.yMax >= r.yMin && b.yMin <= r.yMax;
}

std::vector<int> Visited(const ArcBoxes& boxes, const WorldRect& area) {
  std::vector<int> arcs;
  boxes.ForArcsMeeting(area, [&](int arc) { arcs.push_back(arc); });
  return arcs;
}

// Arcs of every size over a 100 km square: specks, short lines, lines
// across the whole square (which go to the list of every query), a few not
// drawn.
struct Layer {
  explicit Layer(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> at(0, 100000), step(-3000, 3000);
    std::uniform_int_distribution<int> length(1, 200), kind(0, 9);
    for (int i = 0; i < 600; ++i) {
      Line line{{at(rng), at(rng)}};
      const int k = kind(rng);
      const int n = k == 0 ? 1 : length(rng);
      const float stride = k == 1 ? 40 : 1;  // some run across the square
      for (int v = 1; v < n; ++v)
        line.push_back({line.back().x + stride * step(rng), line.back().y + stride * step(rng)});
      drawn.push_back(k != 2);
      lines.push_back(line);
      boxes.Add(drawn.back() ? line.data() : nullptr, n);
    }
    boxes.Finish();
  }
  std::vector<Line> lines;
  std::vector<bool> drawn;
  ArcBoxes boxes;
};

TEST(ArcBoxes, AQueryVisitsEveryArcMeetingTheAreaInAscendingOrder) {
  Layer layer(3);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> at(-20000, 120000), size(0, 30000);
  for (int q = 0; q < 300; ++q) {
    const double x = at(rng), y = at(rng);
    const WorldRect area{x, y, x + size(rng), y + size(rng)};
    const std::vector<int> visited = Visited(layer.boxes, area);
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    EXPECT_EQ(std::adjacent_find(visited.begin(), visited.end()), visited.end());
    for (size_t i = 0; i < layer.lines.size(); ++i) {
      const bool listed = std::binary_search(visited.begin(), visited.end(), static_cast<int>(i));
      if (!layer.drawn[i]) {
        EXPECT_FALSE(listed) << "arc " << i << " has no vertices to draw";
      } else if (Meets(layer.boxes.ArcBox(static_cast<int>(i)), area)) {
        EXPECT_TRUE(listed) << "arc " << i << " meets area " << q;
      }
    }
  }
  // Everywhere: every drawn arc; an area beside the layer: none.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Visited(layer.boxes, {-inf, -inf, inf, inf}).size(),
            static_cast<size_t>(std::count(layer.drawn.begin(), layer.drawn.end(), true)));
  EXPECT_TRUE(Visited(layer.boxes, {1e7, 1e7, 2e7, 2e7}).empty());
}

TEST(ArcBoxes, LongArcsKeepABoxPerChunkOfEdges) {
  constexpr int K = ArcBoxes::kChunkEdges;
  ArcBoxes boxes;
  const struct {
    int vertices;
    size_t chunks;
  } cases[] = {{1, 0}, {K + 1, 0}, {K + 2, 2}, {2 * K + 1, 2}, {5000, (4999 + K - 1) / K}};
  std::vector<Line> lines;
  for (const auto& c : cases) {
    Line line;
    for (int v = 0; v < c.vertices; ++v) line.push_back({static_cast<float>(v), static_cast<float>(v % 7)});
    lines.push_back(line);
    boxes.Add(line.data(), c.vertices);
  }
  boxes.Finish();
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(cases[i].vertices);
    const auto chunks = boxes.Chunks(static_cast<int>(i));
    ASSERT_EQ(chunks.size(), cases[i].chunks);
    const MapBox whole = boxes.ArcBox(static_cast<int>(i));
    EXPECT_EQ(whole.xMax, static_cast<float>(cases[i].vertices - 1));
    // Chunk c: vertices c K .. (c + 1) K, so neighbours share one vertex.
    for (size_t c = 0; c < chunks.size(); ++c) {
      const int first = static_cast<int>(c) * K;
      const int last = std::min(first + K, cases[i].vertices - 1);
      const MapBox expected = BoxOf(lines[i].data() + first, last - first + 1);
      EXPECT_EQ(chunks[c].xMin, expected.xMin);
      EXPECT_EQ(chunks[c].xMax, expected.xMax);
      EXPECT_EQ(chunks[c].yMin, expected.yMin);
      EXPECT_EQ(chunks[c].yMax, expected.yMax);
    }
  }
}

// A job showing 0..width/scale x 0..height/scale, as the layers draw it.
RenderJob Job(double scale, double xMin, double yMin, int width, int height) {
  RenderJob job;
  job.pixelWidth = width;
  job.pixelHeight = height;
  job.scaleX = job.scaleY = scale;
  job.window = {xMin, yMin, xMin + width / scale, yMin + height / scale};
  return job;
}

TEST(PixelCull, ABoxHoldingAVisiblePixelIsShownAndLiesInTheArea) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> unit(0, 1);
  const double scales[] = {1e-4, 0.01, 1, 37.5, 1e5, 1e9};
  for (const double scale : scales) {
    SCOPED_TRACE(scale);
    // The canvas may differ in size from the job's picture.
    const RenderJob job = Job(scale, 12345.5, 6789.25, 640, 480);
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{300, 700}}) {
      const PixelCull cull(job, width, height);
      const LayerTransform pixel(job);
      for (int margin : {0, 1, 9}) {
        const WorldRect area = cull.Area(margin);
        for (int t = 0; t < 2000; ++t) {
          // A point near the canvas (within a few canvas sizes) and a box around it.
          const double px = (unit(rng) * 3 - 1) * width, py = (unit(rng) * 3 - 1) * height;
          const float x = static_cast<float>(job.window.xMin + px / scale);
          const float y = static_cast<float>(job.window.yMin + (height - py) / scale);
          const float dx = static_cast<float>(unit(rng) * 20 / scale), dy = static_cast<float>(unit(rng) * 20 / scale);
          const MapBox box{x - dx, y - dy, x + dx, y + dy};
          const Point p = pixel(x, y);
          const bool reaches = p.x >= -margin && p.x < width + margin && p.y >= -margin && p.y < height + margin;
          if (!reaches) continue;
          EXPECT_TRUE(cull.Shows(box, margin)) << x << " " << y;
          EXPECT_TRUE(Meets(box, area)) << x << " " << y;
        }
      }
    }
  }
  // Far off the canvas, on each side: hidden.
  const RenderJob job = Job(1, 0, 0, 100, 100);
  const PixelCull cull(job, 100, 100);
  for (const MapBox& b : {MapBox{-50, 10, -3, 20}, MapBox{101, 10, 150, 20}, MapBox{10, 103, 20, 150},
                          MapBox{10, -50, 20, -3}})
    EXPECT_FALSE(cull.Shows(b, 1));
}

}  // namespace
}  // namespace atacor
