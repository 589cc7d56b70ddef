// Shared pieces of the map engine fuzz targets: a canvas that only checks
// its arguments and a display context over the whole plausible coordinate
// range. Inputs are written to files (input_files.h).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/input_files.h"
#include "fuzz/quiet_ui.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "viewer/drawing/renderjob.h"

namespace atacor::fuzzing {

class NullCanvas : public Canvas {
 public:
  int Width() const override { return 640; }
  int Height() const override { return 480; }
  void SetPenColour(Colour c) override { pen_ = c; }
  void SetPenWidth(int w) override { width_ = w; }
  void SetPenStyle(PenStyle) override {}
  void SetPenMode(PenMode) override {}
  Colour PenColour() const override { return pen_; }
  int PenWidth() const override { return width_; }
  void SetBrushColour(Colour) override {}
  void SetBrushStyle(BrushStyle) override {}
  void SetFont(const std::string&, int size, bool, bool) override { size_ = size; }
  void SetFontSize(int size) override { size_ = size; }
  int FontSize() const override { return size_; }
  void SetFontColour(Colour) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Polyline(const Point* p, int n) override { Touch(p, n); }
  void Polygon(const Point* p, int n) override { Touch(p, n); }
  void Ellipse(int, int, int, int) override {}
  void FillRect(const Rect&) override {}
  void DrawFocusRect(const Rect&) override {}
  void TextOut(int, int, const std::string& t) override { sum_ += t.size(); }
  int TextWidth(const std::string& t) override { return static_cast<int>(t.size()); }
  int TextHeight(const std::string&) override { return 10; }
  Colour PixelAt(int, int) const override { return -1; }

 private:
  // Reads every point so AddressSanitizer sees a bad count.
  void Touch(const Point* p, int n) {
    if (n < 0 || n > 5000) std::abort();
    for (int i = 0; i < n; ++i) sum_ += static_cast<unsigned>(p[i].x ^ p[i].y);
  }
  Colour pen_ = 0;
  int width_ = 1;
  int size_ = 8;
  unsigned long sum_ = 0;
};

// A view of the map rectangle 0..100 km at 0.0064 px/m with every cell visible.
struct FuzzView {
  FuzzView() {
    job.pixelWidth = 640;
    job.pixelHeight = 480;
    job.window = {0, 0, 100000, 75000};
    job.scaleX = job.scaleY = 0.0064;
    for (auto& b : job.cellMask) b = 0xFF;
    SetCurrentUi(&ui);
  }
  NullCanvas canvas;
  QuietUi ui;
  RenderJob job;
};

}  // namespace atacor::fuzzing
