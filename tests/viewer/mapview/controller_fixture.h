// The main-window controller over recording canvases, on the query tests'
// region (100 x 60 km) shown whole on a 400 x 240 map image: 250 m a pixel,
// pixel (0, 0) at the map's north-west corner. What the user would see is
// read from the canvases' records: what was drawn since the map was last
// cleared, which inverting drawings are still on screen.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/recording_canvas.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/drawing/worldrect.h"
#include "viewer/mapview/mapcontroller.h"
#include "viewer/mapview/measuretool.h"
#include "viewer/report/reportwriter.h"

namespace atacor {
inline void PrintTo(const WorldRect& r, std::ostream* os) {
  *os << "{" << r.xMin << ", " << r.yMin << ", " << r.xMax << ", " << r.yMax << "}";
}
}  // namespace atacor

namespace atacor::mapviewtest {

using atacor::testing::CanvasCall;
using atacor::testing::RecordingCanvas;

// An inverting drawing: a focus rectangle, or a line segment drawn in
// exclusive-or or not mode. Drawing the same again removes it.
struct Inverted {
  std::string op;  // "FocusRect" or "Line"
  std::vector<Point> points;
  PenMode mode = PenMode::Copy;
  Colour colour = 0;
  int width = 0;
  bool operator==(const Inverted&) const = default;
};
void PrintTo(const Inverted& i, std::ostream* os);

// The inverting drawings still on the canvas: those drawn an odd number of
// times since the whole canvas was last cleared, in the order first drawn.
std::vector<Inverted> StillInverted(const RecordingCanvas& canvas);
// How many times the whole canvas was cleared to the background colour
// (every drawing of the map starts so).
int Clears(const RecordingCanvas& canvas);
// The cross marker on a pixel, its two strokes.
std::vector<Inverted> Cross(Point pixel);
// The rubber band from one corner to the other, normalised.
Inverted Band(Point a, Point b);

// Equal to within a millimetre on each side.
::testing::AssertionResult SameRect(const WorldRect& a, const WorldRect& b);

// A report writer that keeps what the map image shows inverted while the
// report is open.
class ShownReport : public TextReport {
 public:
  explicit ShownReport(const RecordingCanvas& map) : map_(map) {}
  void ReportShow() override {
    TextReport::ReportShow();
    invertedWhenShown = StillInverted(map_);
  }
  std::vector<Inverted> invertedWhenShown;

 private:
  const RecordingCanvas& map_;
};

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(controller.LoadRegion(querytest::kRegion)); }

  const RenderJob& View() { return controller.MainJob(); }
  WorldRect Window() { return View().window; }
  // The map image pixel of a point in map coordinates, and back, in the current view.
  Point PixelOf(double x, double y);
  double WorldX(int px);
  double WorldY(int py);
  int HistoryCount() { return controller.Views().count; }

  // The main window's events as the form forwards them.
  void Button(Command command) { controller.DispatchCommand(CommandSource::kButton, command, 0, 0); }
  void Press(Point p) { controller.MouseDown(true, false, p.x, p.y); }
  void RightPress(Point p) { controller.MouseDown(false, true, p.x, p.y); }
  void Move(Point p) { controller.MouseMove(p.x, p.y); }
  void Release(Point p) { controller.MouseUp(true, p.x, p.y); }
  const std::string& Panel(int panel) { return controller.StatusText(panel); }

  querytest::QueryFixture fixture;  // first: the controller reads its data at construction
  RecordingUi ui;
  RecordingCanvas map{400, 240};
  RecordingCanvas overview{111, 146};
  RecordingCanvas legend{140, 144};
  MapController controller{map, overview, legend};
};

}  // namespace atacor::mapviewtest
