// Canvas for engine tests: keeps the pen, brush and font state like a real
// canvas and records every drawing call with the state it was made in.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace atacor::testing {

// Stands in for a drawing surface so that tests can inspect what was drawn without any pixels.
// Setters change one CanvasCall kept as the current state; each drawing method copies that state,
// adds its name and points, and appends the copy to calls. A recorded call therefore keeps the
// colours and font of its own moment, even if they change later. Tests filter calls by name or
// clear the list between steps.
struct CanvasCall {
  std::string op;  // "Polyline", "Polygon", "Ellipse", "TextOut", "MoveTo", "LineTo"
  std::vector<Point> points;
  std::string text;
  Colour penColour = 0;
  int penWidth = 0;
  PenStyle penStyle = PenStyle::Solid;
  PenMode penMode = PenMode::Copy;
  Colour brushColour = 0;
  BrushStyle brushStyle = BrushStyle::Solid;
  std::string fontName;
  int fontSize = 0;
  bool bold = false;
  bool italic = false;
  Colour fontColour = 0;
};

class RecordingCanvas : public Canvas {
 public:
  // The size is only reported back; nothing is clipped to it, so drawing outside it is recorded as
  // well.
  RecordingCanvas(int width, int height) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Every pen setter is logged even when the value stays the same, so a test can check the order
  // of the calls and not just the final state.
  void SetPenColour(Colour c) override { state_.penColour = c; setters.push_back("PenColour"); }
  void SetPenWidth(int w) override { state_.penWidth = w; setters.push_back("PenWidth"); }
  void SetPenStyle(PenStyle s) override { state_.penStyle = s; setters.push_back("PenStyle"); }
  void SetPenMode(PenMode m) override { state_.penMode = m; setters.push_back("PenMode"); }
  Colour PenColour() const override { return state_.penColour; }
  int PenWidth() const override { return state_.penWidth; }
  // Brush and font changes leave no entry in setters; they show only in the state copied into
  // later calls.
  void SetBrushColour(Colour c) override { state_.brushColour = c; }
  void SetBrushStyle(BrushStyle s) override { state_.brushStyle = s; }
  void SetFont(const std::string& name, int size, bool bold, bool italic) override {
    state_.fontName = name;
    state_.fontSize = size;
    state_.bold = bold;
    state_.italic = italic;
  }
  void SetFontSize(int size) override { state_.fontSize = size; }
  int FontSize() const override { return state_.fontSize; }
  void SetFontColour(Colour c) override { state_.fontColour = c; }
  void MoveTo(int x, int y) override { Record("MoveTo", {{x, y}}); }
  void LineTo(int x, int y) override { Record("LineTo", {{x, y}}); }
  // The points are copied, so the caller may reuse its array at once. p must point to at least n
  // points.
  void Polyline(const Point* p, int n) override { Record("Polyline", std::vector<Point>(p, p + n)); }
  void Polygon(const Point* p, int n) override { Record("Polygon", std::vector<Point>(p, p + n)); }
  // The box becomes two points, left-top and right-bottom. A disc of radius 5 around (10, 980) is
  // stored as (5, 975) and (15, 985).
  void Ellipse(int l, int t, int r, int b) override { Record("Ellipse", {{l, t}, {r, b}}); }
  void FillRect(const Rect& r) override { Record("FillRect", {{r.left, r.top}, {r.right, r.bottom}}); }
  // The recorded name is "FocusRect", without Draw, and that is what Calls has to be given.
  void DrawFocusRect(const Rect& r) override { Record("FocusRect", {{r.left, r.top}, {r.right, r.bottom}}); }
  void TextOut(int x, int y, const std::string& text) override {
    Record("TextOut", {{x, y}});
    // Record must run first, because the text is put into the entry it has just appended.
    calls.back().text = text;
  }
  // Six units per byte whatever the font or size, so layout results are repeatable: "Arica"
  // measures 30.
  int TextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
  int TextHeight(const std::string&) override { return 12; }
  // No pixels are kept, so the answer is -1 for every position.
  Colour PixelAt(int, int) const override { return -1; }

  // Calls of one kind, in order.
  std::vector<CanvasCall> Calls(const std::string& op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }

  std::vector<CanvasCall> calls;
  std::vector<std::string> setters;  // pen setters in the order they were called
  // Gives write access, so a test can set a starting pen without leaving an entry in setters.
  CanvasCall& state() { return state_; }

 private:
  void Record(const char* op, std::vector<Point> points) {
    // The setters never touch op, points or text, so a copy starts with these empty unless a test
    // has written them through state().
    CanvasCall c = state_;
    c.op = op;
    c.points = std::move(points);
    calls.push_back(std::move(c));
  }

  int width_;
  int height_;
  CanvasCall state_;
};

}  // namespace atacor::testing

namespace atacor {
// Lives in the namespace of Point and not in testing, so that argument-dependent lookup finds it
// when vectors of points are compared.
inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
// GoogleTest finds this by the same lookup and prints a failed comparison as "(3, 4)" instead of
// raw bytes.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace atacor
