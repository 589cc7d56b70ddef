// The scale bar's round length at the breaks between 1, 2 and 5 times a power
// of ten, and what a canvas that is too small or a scale that is unset gets.
#include "viewer/drawing/scalebar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/fixtures/recording_canvas.h"

namespace atacor {
namespace {

TEST(ScaleBar, LongestRoundLengthThatFits) {
  const struct {
    double pixelsPerMetre;
    int maxPixels;
    double metres;
    int pixels;
    const char* label;
  } cases[] = {
      {0.01, 200, 20000, 200, "20 km"},         // exactly the limit
      {0.01, 199, 10000, 100, "10 km"},         // just below it
      {0.0100001, 200, 10000, 100, "10 km"},    // 20 km would be a hair too long
      {0.004, 200, 50000, 200, "50 km"},
      {0.004, 199, 20000, 80, "20 km"},
      {0.25, 150, 500, 125, "500 m"},
      {1.0, 150, 100, 100, "100 m"},
      {1.0, 99, 50, 50, "50 m"},
      {1.0, 1, 1, 1, "1 m"},
      {0.001, 150, 100000, 100, "100 km"},
      {1e-6, 150, 100000000.0 / 10, 10, "10000 km"},  // the longest bar offered
  };
  for (const auto& k : cases) {
    ScaleBar bar = ChooseScaleBar(k.pixelsPerMetre, k.maxPixels);
    EXPECT_EQ(bar.metres, k.metres) << k.pixelsPerMetre << " " << k.maxPixels;
    EXPECT_EQ(bar.pixels, k.pixels) << k.pixelsPerMetre << " " << k.maxPixels;
    EXPECT_EQ(bar.label, k.label) << k.pixelsPerMetre << " " << k.maxPixels;
  }
}

TEST(ScaleBar, NothingWithoutAUsableScaleOrRoom) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double pixelsPerMetre;
    int maxPixels;
  } cases[] = {{0, 200}, {-1, 200}, {nan, 200}, {inf, 200}, {0.01, 0}, {0.01, -5}, {2.0, 1}, {1e-9, 200}};
  for (const auto& k : cases) {
    ScaleBar bar = ChooseScaleBar(k.pixelsPerMetre, k.maxPixels);
    EXPECT_EQ(bar.metres, 0) << k.pixelsPerMetre << " " << k.maxPixels;
    EXPECT_EQ(bar.pixels, 0);
    EXPECT_EQ(bar.label, "");
  }
  // A canvas too small for the bar, or a job whose scale is unset, gets nothing drawn.
  RenderJob job;
  job.scaleX = job.scaleY = 0.01;
  testing::RecordingCanvas tiny(12, 12);
  EXPECT_EQ(DrawScaleBar(job, tiny).metres, 0);
  EXPECT_TRUE(tiny.Calls("FillRect").empty());
  testing::RecordingCanvas roomy(400, 300);
  job.scaleX = job.scaleY = 0;
  EXPECT_EQ(DrawScaleBar(job, roomy).metres, 0);
  EXPECT_TRUE(roomy.Calls("FillRect").empty());
  job.scaleX = job.scaleY = 0.01;
  EXPECT_GT(DrawScaleBar(job, roomy).metres, 0);
  EXPECT_FALSE(roomy.Calls("FillRect").empty());
}

}  // namespace
}  // namespace atacor
