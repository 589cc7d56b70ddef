// Shared set-up of the map engine tests: a temporary region directory, a
// render job with a recording canvas to draw it on, and loaders for one layer kind.
#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/recording_canvas.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/pointlayer.h"

namespace atacor::testing {

namespace fx = atacor::formats;

// A job showing the map rectangle 0..width x 0..height at the given scale,
// every cell visible, and a recording canvas of its size to draw it on.
struct TestView {
  explicit TestView(double scale = 1.0, int pixelWidth = 1000, int pixelHeight = 1000)
      : canvas(pixelWidth, pixelHeight) {
    job.pixelWidth = pixelWidth;
    job.pixelHeight = pixelHeight;
    job.window = {0, 0, pixelWidth / scale, pixelHeight / scale};
    job.extent = job.cellFrame = job.window;
    job.scaleX = job.scaleY = scale;
    for (auto& b : job.cellMask) b = 0xFF;
  }
  RecordingCanvas canvas;
  RenderJob job;
};

// A projection for tests: u = a x + b y + c, v = d x + e y + f.
struct AffineProjection : PixelProjection {
  AffineProjection(double a_, double b_, double c_, double d_, double e_, double f_)
      : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_) {}
  void Project(const Vertex* points, int count, double* uv) const override {
    for (int i = 0; i < count; ++i) {
      uv[2 * i] = a * points[i].x + b * points[i].y + c;
      uv[2 * i + 1] = d * points[i].x + e * points[i].y + f;
    }
  }
  double a, b, c, d, e, f;
};

// A closed ring of n vertices around (cx, cy) whose radius jumps between lo
// and hi times r: long, steep zigzag edges. Point is any {x, y} of floats.
template <typename Point>
std::vector<Point> JaggedRing(std::mt19937& rng, int n, float cx, float cy, float r, float lo = 0.3f,
                              float hi = 1.0f) {
  std::uniform_real_distribution<float> k(lo, hi);
  std::vector<Point> ring;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n), rr = r * k(rng);
    ring.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  ring.push_back(ring.front());
  return ring;
}

}  // namespace atacor::testing
