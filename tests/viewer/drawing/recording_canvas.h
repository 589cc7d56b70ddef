// A Canvas that draws nothing and writes every pen, brush and drawing call to
// a log, so that tests can check the exact strokes and rectangles a routine
// asks for without depending on how a raster engine paints them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace atacor::testing {

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width, int height) : width_(width), height_(height) {}

  std::vector<std::string> log;

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void SetPenColour(Colour colour) override {
    penColour_ = colour;
    Add("pen colour " + Hex(colour));
  }
  void SetPenWidth(int width) override {
    penWidth_ = width;
    Add("pen width " + std::to_string(width));
  }
  void SetPenStyle(PenStyle style) override { Add("pen style " + std::to_string(int(style))); }
  void SetPenMode(PenMode mode) override { Add("pen mode " + std::to_string(int(mode))); }
  Colour PenColour() const override { return penColour_; }
  int PenWidth() const override { return penWidth_; }

  void SetBrushColour(Colour colour) override { Add("brush colour " + Hex(colour)); }
  void SetBrushStyle(BrushStyle style) override { Add("brush style " + std::to_string(int(style))); }

  void SetFont(const std::string& name, int, bool, bool) override { Add("font " + name); }
  void SetFontSize(int) override {}
  int FontSize() const override { return 8; }
  void SetFontColour(Colour) override {}

  void MoveTo(int x, int y) override { Add("move " + Pair(x, y)); }
  void LineTo(int x, int y) override { Add("line " + Pair(x, y)); }
  void Polyline(const Point*, int) override { Add("polyline"); }
  void Polygon(const Point*, int) override { Add("polygon"); }
  void Ellipse(int, int, int, int) override { Add("ellipse"); }
  void FillRect(const Rect& r) override {
    Add("fill " + Pair(r.left, r.top) + " " + Pair(r.right, r.bottom));
  }
  void DrawFocusRect(const Rect&) override { Add("focus"); }
  void TextOut(int, int, const std::string&) override { Add("text"); }
  int TextWidth(const std::string&) override { return 0; }
  int TextHeight(const std::string&) override { return 0; }
  Colour PixelAt(int, int) const override { return -1; }

 private:
  void Add(const std::string& entry) { log.push_back(entry); }
  static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
  static std::string Hex(Colour c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c) & 0xFFFFFFu);
    return text;
  }

  int width_;
  int height_;
  Colour penColour_ = 0;
  int penWidth_ = 1;
};

}  // namespace atacor::testing
