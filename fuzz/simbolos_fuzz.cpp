// Fuzz target for symbol files: the input is read from an open stream (as
// LoadSymbol reads the file it opens), with the error messages switched on; a
// symbol that loads is drawn fitted into a preview-sized canvas that checks
// every coordinate it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/quiet_ui.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "tests/fixtures/memory_stream.h"
#include "viewer/drawing/simbolos.h"

namespace {

// A preview that paints nothing but stops the run when a point lands far
// outside it or a pen is wider than the drawing allows.
class CheckingCanvas : public atacor::Canvas {
 public:
  int Width() const override { return 241; }
  int Height() const override { return 241; }
  void SetPenColour(atacor::Colour) override {}
  void SetPenWidth(int width) override {
    if (width < 1 || width > 4 * 480 + 4) std::abort();
  }
  void SetPenStyle(atacor::PenStyle) override {}
  void SetPenMode(atacor::PenMode) override {}
  atacor::Colour PenColour() const override { return 0; }
  int PenWidth() const override { return 1; }
  void SetBrushColour(atacor::Colour) override {}
  void SetBrushStyle(atacor::BrushStyle) override {}
  void SetFont(const std::string&, int, bool, bool) override {}
  void SetFontSize(int) override {}
  int FontSize() const override { return 8; }
  void SetFontColour(atacor::Colour) override {}
  void MoveTo(int x, int y) override { Check(x, y); }
  void LineTo(int x, int y) override { Check(x, y); }
  void Polyline(const atacor::Point* p, int n) override {
    for (int i = 0; i < n; ++i) Check(p[i].x, p[i].y);
  }
  void Polygon(const atacor::Point* p, int n) override { Polyline(p, n); }
  void Ellipse(int, int, int, int) override {}
  void FillRect(const atacor::Rect&) override {}
  void DrawFocusRect(const atacor::Rect&) override {}
  void TextOut(int, int, const std::string&) override {}
  int TextWidth(const std::string&) override { return 0; }
  int TextHeight(const std::string&) override { return 0; }
  atacor::Colour PixelAt(int, int) const override { return -1; }

 private:
  static void Check(int x, int y) {
    if (x < -2 || x > 242 || y < -2 || y > 242) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static atacor::fuzzing::QuietUi ui;
  atacor::SetCurrentUi(&ui);
  atacor::SetSymbolMessages(true);
  atacor::FilePtr file = atacor::fixtures::OpenMemoryStream(data, size);
  if (!file) std::abort();
  atacor::PvSymbol symbol;
  atacor::SymbolError error = atacor::SymbolError::None;
  bool loaded = atacor::LoadSymbolFromStream(file.get(), "INPUT.SYM", symbol, &error);
  if (loaded != (error == atacor::SymbolError::None)) std::abort();
  if (!loaded) {
    if (!symbol.records.empty()) std::abort();
    return 0;
  }
  if (symbol.records.size() != static_cast<size_t>(symbol.recordCount) + 1) std::abort();
  CheckingCanvas canvas;
  atacor::DrawFittedSymbol(symbol, canvas);
  return 0;
}
