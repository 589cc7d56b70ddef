// The symbol preview on the real Qt canvas: the colours the user sees inside
// and outside a filled symbol, the red axes, and the silver of a failed load.
#include <gtest/gtest.h>

#include "platform/qt/qt_canvas.h"
#include "tests/viewer/drawing/simbolos_temp_dir.h"
#include "viewer/drawing/simbolos.h"

namespace atacor {
namespace {

class SymbolPreviewPixels : public testing::SymbolFiles {};

TEST_F(SymbolPreviewPixels, FilledSquareWithAxesAtItsLowerLeftCorner) {
  // Square 0..10 filled with background colour 3 (green) and a foreground
  // polyline of colour 1 (black) across its top edge.
  std::string path = Write("SQ.SYM", fixtures::SymbolFileText({
                                         {.colourIndex = 3, .shape = 2, .layer = 0, .width = 0,
                                          .points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
                                         {.colourIndex = 1, .shape = 1, .layer = 1, .width = 0,
                                          .points = {{0, 10}, {10, 10}}},
                                     }));
  QtCanvas canvas(241, 241);
  ASSERT_TRUE(DrawSymbolPreview(path, canvas));
  // Fitted box: pixels 24..216 both ways, origin at (24, 216).
  EXPECT_EQ(canvas.PixelAt(120, 120), 0x008000);
  EXPECT_EQ(canvas.PixelAt(60, 200), 0x008000);
  EXPECT_EQ(canvas.PixelAt(10, 10), 0xFFFFFF);
  EXPECT_EQ(canvas.PixelAt(228, 120), 0xFFFFFF);
  EXPECT_EQ(canvas.PixelAt(120, 24), 0x000000);   // the foreground line over the fill
  EXPECT_EQ(canvas.PixelAt(120, 216), 0x0000FF);  // x axis drawn last
  EXPECT_EQ(canvas.PixelAt(24, 120), 0x0000FF);   // y axis
  EXPECT_EQ(canvas.PixelAt(10, 216), 0xFFFFFF);   // the axes stop at the margin
}

TEST_F(SymbolPreviewPixels, FailedLoadLeavesSilver) {
  std::string path = Write("OLD.SYM", "20000 0\n0 0\n");
  QtCanvas canvas(241, 241);
  EXPECT_FALSE(DrawSymbolPreview(path, canvas));
  for (int x : {0, 60, 120, 239}) EXPECT_EQ(canvas.PixelAt(x, 120), 0xC0C0C0) << x;
}

}  // namespace
}  // namespace atacor
