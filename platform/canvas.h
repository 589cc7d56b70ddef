// Drawing surface the engine paints on. Colours are 0x00BBGGRR (red in the low
// byte), -1 for transparent. Coordinates are pixels, x right, y down.
// The pen, brush and font are state that stays set until changed: the drawing
// code sets only the fields it needs before each call.
#pragma once

#include <cstdint>
#include <string>

namespace atacor {

using Colour = int32_t;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class PenMode { Copy, Xor, Not };
enum class BrushStyle { Solid, Clear };

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void SetPenColour(Colour colour) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetPenStyle(PenStyle style) = 0;
  virtual void SetPenMode(PenMode mode) = 0;
  virtual Colour PenColour() const = 0;
  virtual int PenWidth() const = 0;

  virtual void SetBrushColour(Colour colour) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;

  // Font by name; the size is in points and may be refused by the font
  // system, so FontSize() reports what the canvas actually holds.
  virtual void SetFont(const std::string& name, int sizePoints, bool bold, bool italic) = 0;
  virtual void SetFontSize(int sizePoints) = 0;
  virtual int FontSize() const = 0;
  virtual void SetFontColour(Colour colour) = 0;

  // Lines: the end pixel of a LineTo is not painted.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // A polyline through count points with the current pen; the same pixels as
  // MoveTo(points[0]) and LineTo for each further point.
  virtual void Polyline(const Point* points, int count) = 0;
  // A closed polygon filled with the brush and outlined with the pen.
  virtual void Polygon(const Point* points, int count) = 0;
  // Ellipse inscribed in the box; filled with the brush, outlined with the pen.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  // Fills with the brush colour; the right and bottom edges are not painted.
  virtual void FillRect(const Rect& rect) = 0;
  // Dotted rectangle drawn by inverting pixels, so a second call removes it.
  virtual void DrawFocusRect(const Rect& rect) = 0;

  // Text in Latin-1 bytes, anchored at its top-left corner; the background box
  // is painted with the brush unless the brush style is Clear.
  virtual void TextOut(int x, int y, const std::string& latin1) = 0;
  virtual int TextWidth(const std::string& latin1) = 0;
  virtual int TextHeight(const std::string& latin1) = 0;

  // Canvas pixels per screen pixel: 2 for a bitmap kept at the device pixels
  // of a screen at 200 % scaling, whose fonts then cover twice the pixels per
  // point. Sizes given in screen pixels are divided by it.
  virtual double PixelRatio() const { return 1.0; }

  // Colour of one pixel, for tests; -1 outside the canvas.
  virtual Colour PixelAt(int x, int y) const = 0;
};

}  // namespace atacor
