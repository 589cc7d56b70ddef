// Reading the recording canvases of the controller tests.
#include "tests/viewer/mapview/controller_fixture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "viewer/drawing/graphtools.h"

namespace atacor::mapviewtest {

void PrintTo(const Inverted& i, std::ostream* os) {
  *os << i.op;
  for (const Point& p : i.points) *os << " (" << p.x << ", " << p.y << ")";
  *os << " mode " << static_cast<int>(i.mode) << " colour " << i.colour << " width " << i.width;
}

namespace {

// Any fill of the whole canvas covers what was inverted on it.
bool ClearsWholeCanvas(const CanvasCall& call, const RecordingCanvas& canvas) {
  return call.op == "FillRect" && call.points[0] == Point{0, 0} &&
         call.points[1] == Point{canvas.Width(), canvas.Height()};
}

void Toggle(std::vector<Inverted>& shown, Inverted item) {
  auto found = std::find(shown.begin(), shown.end(), item);
  if (found != shown.end())
    shown.erase(found);
  else
    shown.push_back(std::move(item));
}

Inverted Line(const CanvasCall& call, Point from, Point to) {
  return {"Line", {from, to}, call.penMode, call.penColour, call.penWidth};
}

}  // namespace

std::vector<Inverted> StillInverted(const RecordingCanvas& canvas) {
  std::vector<Inverted> shown;
  Point at{0, 0};
  for (const CanvasCall& call : canvas.calls) {
    if (ClearsWholeCanvas(call, canvas)) shown.clear();
    const bool inverting = call.penMode != PenMode::Copy;
    if (call.op == "FocusRect") {
      Toggle(shown, {"FocusRect", call.points, PenMode::Copy, call.brushColour, 0});
    } else if (call.op == "MoveTo") {
      at = call.points[0];
    } else if (call.op == "LineTo") {
      if (inverting) Toggle(shown, Line(call, at, call.points[0]));
      at = call.points[0];
    } else if (call.op == "Polyline") {
      for (size_t i = 1; inverting && i < call.points.size(); ++i)
        Toggle(shown, Line(call, call.points[i - 1], call.points[i]));
      if (!call.points.empty()) at = call.points.back();
    }
  }
  return shown;
}

int Clears(const RecordingCanvas& canvas) {
  return static_cast<int>(std::count_if(canvas.calls.begin(), canvas.calls.end(), [&](const CanvasCall& c) {
    return ClearsWholeCanvas(c, canvas) && c.brushColour == kBackgroundColour;
  }));
}

std::vector<Inverted> Cross(Point p) {
  return {{"Line", {{p.x - 25, p.y}, {p.x + 25, p.y}}, PenMode::Not, kCrossMarkerColour, 3},
          {"Line", {{p.x, p.y - 25}, {p.x, p.y + 25}}, PenMode::Not, kCrossMarkerColour, 3}};
}

Inverted Band(Point a, Point b) {
  // Focus rectangles are drawn over a white brush.
  return {"FocusRect",
          {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}},
          PenMode::Copy,
          0xFFFFFF,
          0};
}

::testing::AssertionResult SameRect(const WorldRect& a, const WorldRect& b) {
  constexpr double kTolerance = 0.001;
  if (std::abs(a.xMin - b.xMin) <= kTolerance && std::abs(a.yMin - b.yMin) <= kTolerance &&
      std::abs(a.xMax - b.xMax) <= kTolerance && std::abs(a.yMax - b.yMax) <= kTolerance)
    return ::testing::AssertionSuccess();
  std::ostringstream text;
  PrintTo(a, &text);
  text << " is not ";
  PrintTo(b, &text);
  return ::testing::AssertionFailure() << text.str();
}

Point ControllerTest::PixelOf(double x, double y) { return WorldToPixel(x, y, View()); }

double ControllerTest::WorldX(int px) {
  double x = 0, y = 0;
  PixelToWorld(px, 0, View(), x, y);
  return x;
}

double ControllerTest::WorldY(int py) {
  double x = 0, y = 0;
  PixelToWorld(0, py, View(), x, y);
  return y;
}

}  // namespace atacor::mapviewtest
