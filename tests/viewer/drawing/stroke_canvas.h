// A Canvas that paints nothing and keeps every drawing call with the pen,
// brush and font it was made with, so tests can check the exact strokes,
// polygons, fills and text places a routine asks for. Text is measured with a
// fixed metric (charWidth per byte, textHeight per line) so that layouts that
// depend on text sizes come out the same on every machine.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace atacor::testing {

struct Stroke {
  enum Kind { Line, Polygon, Fill, Text } kind = Line;
  std::vector<Point> points;  // Line: from, to; Polygon: its points; Fill, Text: the anchor/corners
  Colour penColour = 0;
  int penWidth = 1;
  PenStyle penStyle = PenStyle::Solid;
  PenMode penMode = PenMode::Copy;
  Colour brushColour = 0;
  BrushStyle brushStyle = BrushStyle::Solid;
  int fontSize = 0;
  std::string text;
};

class StrokeCanvas : public Canvas {
 public:
  StrokeCanvas(int width, int height, int charWidth = 6, int textHeight = 13)
      : width_(width), height_(height), charWidth_(charWidth), textHeight_(textHeight) {}

  std::vector<Stroke> strokes;

  std::vector<Stroke> Of(Stroke::Kind kind) const {
    std::vector<Stroke> out;
    for (const Stroke& s : strokes) {
      if (s.kind == kind) out.push_back(s);
    }
    return out;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetPenColour(Colour c) override { pen_ = c; }
  void SetPenWidth(int w) override { penWidth_ = w; }
  void SetPenStyle(PenStyle s) override { style_ = s; }
  void SetPenMode(PenMode m) override { mode_ = m; }
  Colour PenColour() const override { return pen_; }
  int PenWidth() const override { return penWidth_; }
  void SetBrushColour(Colour c) override { brush_ = c; }
  void SetBrushStyle(BrushStyle s) override { brushStyle_ = s; }
  void SetFont(const std::string&, int size, bool, bool) override { fontSize_ = size; }
  void SetFontSize(int size) override { fontSize_ = size; }
  int FontSize() const override { return fontSize_; }
  void SetFontColour(Colour) override {}

  void MoveTo(int x, int y) override { at_ = {x, y}; }
  void LineTo(int x, int y) override {
    Add(Stroke::Line, {at_, {x, y}});
    at_ = {x, y};
  }
  void Polyline(const Point* p, int n) override {
    for (int i = 1; i < n; ++i) Add(Stroke::Line, {p[i - 1], p[i]});
    if (n > 0) at_ = p[n - 1];
  }
  void Polygon(const Point* p, int n) override { Add(Stroke::Polygon, std::vector<Point>(p, p + n)); }
  void Ellipse(int, int, int, int) override {}
  void FillRect(const Rect& r) override { Add(Stroke::Fill, {{r.left, r.top}, {r.right, r.bottom}}); }
  void DrawFocusRect(const Rect&) override {}
  void TextOut(int x, int y, const std::string& text) override {
    Add(Stroke::Text, {{x, y}});
    strokes.back().text = text;
  }
  // Width grows with the font size so that tests see which font measured.
  int TextWidth(const std::string& text) override {
    return static_cast<int>(text.size()) * charWidth_ * (fontSize_ > 0 ? fontSize_ : 8) / 8;
  }
  int TextHeight(const std::string&) override { return textHeight_ * (fontSize_ > 0 ? fontSize_ : 8) / 8; }
  Colour PixelAt(int, int) const override { return -1; }

 private:
  void Add(Stroke::Kind kind, std::vector<Point> points) {
    Stroke s;
    s.kind = kind;
    s.points = std::move(points);
    s.penColour = pen_;
    s.penWidth = penWidth_;
    s.penStyle = style_;
    s.penMode = mode_;
    s.brushColour = brush_;
    s.brushStyle = brushStyle_;
    s.fontSize = fontSize_;
    strokes.push_back(std::move(s));
  }

  int width_, height_, charWidth_, textHeight_;
  Colour pen_ = 0;
  int penWidth_ = 1;
  PenStyle style_ = PenStyle::Solid;
  PenMode mode_ = PenMode::Copy;
  Colour brush_ = 0xFFFFFF;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  int fontSize_ = 8;
  Point at_;
};

}  // namespace atacor::testing
