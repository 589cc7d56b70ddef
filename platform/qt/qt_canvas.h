// Canvas on a QImage. Thin solid lines (in every pen mode), solid polygon fills
// in copy mode, rectangle fills and the focus rectangle are written straight
// into the image memory (pixel_drawing.h gives their pixel rules); text,
// ellipses, wide and dashed pens go through QPainter, antialiasing off, whose
// raster operations give the exclusive-or and not modes. One QPainter stays
// open between calls for speed; Image() closes it so the picture can be shown
// or saved.
//
// A rectangle fill larger than a core's cache (the background of a picture)
// is held back, and so are the few rectangle fills straight after it (the
// map's extent); the polygon and rectangle fills that follow paint over them
// and mark what they paint, and the first drawing of any other kind (or
// Image, or PixelAt's answer) finds the held colours only where nothing was
// painted since. The picture is the same as if it were written at once, but its
// memory is written once instead of once per layer of fills.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/qt/pixel_drawing.h"

namespace atacor {

QColor ToQColor(Colour colour);
Colour FromQRgb(QRgb rgb);

class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(int width = 0, int height = 0);
  ~QtCanvas() override;

  // Gives the bitmap a new size; its contents are cleared to white.
  void Resize(int width, int height);
  // Makes the bitmap one with an alpha channel (premultiplied 32-bit ARGB),
  // every pixel transparent; drawing then paints opaque pixels, and what is
  // never painted stays transparent (a map layer for an overlay). Until the
  // next Resize.
  void ClearToTransparent();
  // Bitmap pixels per screen pixel (2 at 200 % scaling): the bitmap's dots
  // per inch are that many times the usual, so that a font of a given point
  // size covers as many more pixels. Applies from the next Resize.
  void SetPixelRatio(double ratio);
  // The ratio the bitmap was made with (by the last Resize).
  double PixelRatio() const override { return appliedRatio_; }
  // The bitmap, with all drawing so far applied.
  const QImage& Image();

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  void SetPenColour(Colour colour) override;
  void SetPenWidth(int width) override;
  void SetPenStyle(PenStyle style) override;
  void SetPenMode(PenMode mode) override;
  Colour PenColour() const override { return penColour_; }
  int PenWidth() const override { return penWidth_; }

  void SetBrushColour(Colour colour) override;
  void SetBrushStyle(BrushStyle style) override;

  void SetFont(const std::string& name, int sizePoints, bool bold, bool italic) override;
  void SetFontSize(int sizePoints) override;
  int FontSize() const override { return fontSize_; }
  void SetFontColour(Colour colour) override { fontColour_ = colour; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const Point* points, int count) override;
  void Polygon(const Point* points, int count) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void FillRect(const Rect& rect) override;
  void DrawFocusRect(const Rect& rect) override;

  // Paints an image with its top-left corner at (x, y), blended by its alpha.
  void DrawImage(int x, int y, const QImage& image);

  void TextOut(int x, int y, const std::string& latin1) override;
  int TextWidth(const std::string& latin1) override;
  int TextHeight(const std::string& latin1) override;

  Colour PixelAt(int x, int y) const override;

 private:
  QPainter& Painter();
  void ApplyPen();
  void ApplyBrush();
  void EndPainting();
  QPainter::CompositionMode ModeFor(PenMode mode) const;
  // The image memory; while a QPainter is open, the buffer it paints into.
  pixels::Surface Surface();
  // Whether the pen is drawn by the own line code: solid and at most one pixel wide.
  bool ThinSolidPen() const { return penStyle_ == PenStyle::Solid && penWidth_ <= 1; }
  pixels::Ink PenInk() const;

  // Writes the held fill into the pixels nothing painted since it was held.
  void Settle();

  // Rectangle fills of at least this many pixels are held (4 MB of pixels).
  static constexpr int64_t kHeldFill = int64_t{1} << 20;
  // The held rectangles in order (a background, then the map's extent), and
  // whether anything was painted over them since.
  struct HeldFill {
    static constexpr int kMost = 4;
    bool active = false;
    bool painted = false;
    int count = 0;
    pixels::ValueRect rects[kMost];
  };

  QImage image_;
  HeldFill held_;
  std::vector<uint64_t> paintedWords_;  // the painted mask of the held fill (pixel_drawing.h)
  double pixelRatio_ = 1.0;
  double appliedRatio_ = 1.0;
  std::unique_ptr<QPainter> painter_;
  uint32_t* paintedBits_ = nullptr;  // the image memory while painter_ is open
  Colour penColour_ = 0;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  PenMode penMode_ = PenMode::Copy;
  Colour brushColour_ = 0xFFFFFF;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  QFont font_;
  int fontSize_ = 8;
  Colour fontColour_ = 0;
  bool penDirty_ = true;
  bool brushDirty_ = true;
  bool fontDirty_ = true;
  int penX_ = 0;
  int penY_ = 0;
  std::vector<QLine> segments_;  // scratch for wide polylines
  std::vector<QPoint> qpoints_;  // scratch for polylines and polygons
  pixels::FillScratch fillScratch_;
};

}  // namespace atacor
