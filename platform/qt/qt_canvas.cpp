#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <algorithm>

#include "platform/qt/latin1.h"

namespace atacor {

QColor ToQColor(Colour colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour FromQRgb(QRgb rgb) { return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16); }

namespace {

// The opaque QRgb of a colour; transparent (negative) pens paint black, as the
// QPainter pens do.
uint32_t ToRgb32(Colour colour) {
  const uint32_t c = colour < 0 ? 0u : static_cast<uint32_t>(colour);
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace

QtCanvas::QtCanvas(int width, int height) {
  font_.setFamily("Liberation Sans");
  font_.setPointSize(fontSize_);
  Resize(width, height);
}

QtCanvas::~QtCanvas() { EndPainting(); }

void QtCanvas::Resize(int width, int height) {
  EndPainting();
  held_.active = false;
  image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  if (pixelRatio_ != 1.0) {
    image_.setDotsPerMeterX(static_cast<int>(image_.dotsPerMeterX() * pixelRatio_));
    image_.setDotsPerMeterY(static_cast<int>(image_.dotsPerMeterY() * pixelRatio_));
  }
  appliedRatio_ = pixelRatio_;
  image_.fill(Qt::white);
  penDirty_ = brushDirty_ = fontDirty_ = true;
}

void QtCanvas::ClearToTransparent() {
  EndPainting();
  held_.active = false;
  // The direct pixel writes store opaque 0xFFRRGGBB words, which are the same
  // colours in the premultiplied format.
  image_ = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  image_.fill(Qt::transparent);
  penDirty_ = brushDirty_ = fontDirty_ = true;
}

void QtCanvas::SetPixelRatio(double ratio) {
  if (ratio > 0 && ratio < 16) pixelRatio_ = ratio;
}

const QImage& QtCanvas::Image() {
  Settle();
  EndPainting();
  return image_;
}

void QtCanvas::EndPainting() {
  if (painter_) {
    painter_->end();
    painter_.reset();
    paintedBits_ = nullptr;
  }
}

pixels::Surface QtCanvas::Surface() {
  // bits() detaches a shared image, which must not happen under an open
  // painter; Painter() took the pointer when it opened.
  uint32_t* bits = painter_ ? paintedBits_ : reinterpret_cast<uint32_t*>(image_.bits());
  return {bits, image_.width(), image_.height(), image_.bytesPerLine() / 4};
}

pixels::Ink QtCanvas::PenInk() const {
  switch (penMode_) {
    case PenMode::Xor:
      return {pixels::Ink::Op::Xor, ToRgb32(penColour_) & 0x00FFFFFFu};
    case PenMode::Not:
      return {pixels::Ink::Op::Xor, 0x00FFFFFFu};
    case PenMode::Copy:
    default:
      return {pixels::Ink::Op::Set, ToRgb32(penColour_)};
  }
}

QPainter& QtCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    // Opening the painter made the image's buffer its own; the direct pixel
    // writes use that same buffer until the painter closes.
    paintedBits_ = reinterpret_cast<uint32_t*>(image_.bits());
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    penDirty_ = brushDirty_ = fontDirty_ = true;
  }
  // The painter reads what it paints over (text, blending): the held fill is
  // written first.
  Settle();
  return *painter_;
}

QPainter::CompositionMode QtCanvas::ModeFor(PenMode mode) const {
  switch (mode) {
    case PenMode::Xor:
      return QPainter::RasterOp_SourceXorDestination;
    case PenMode::Not:
      return QPainter::RasterOp_NotDestination;
    case PenMode::Copy:
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// Setters mark the state dirty only on a change: the layers set the whole pen
// for every arc, and rebuilding the QPainter pen per arc costs more than
// stroking a short arc.
void QtCanvas::SetPenColour(Colour colour) {
  if (colour == penColour_) return;
  penColour_ = colour;
  penDirty_ = true;
}
void QtCanvas::SetPenWidth(int width) {
  if (width == penWidth_) return;
  penWidth_ = width;
  penDirty_ = true;
}
void QtCanvas::SetPenStyle(PenStyle style) {
  if (style == penStyle_) return;
  penStyle_ = style;
  penDirty_ = true;
}
void QtCanvas::SetPenMode(PenMode mode) {
  if (mode == penMode_) return;
  penMode_ = mode;
  penDirty_ = true;
}
void QtCanvas::SetBrushColour(Colour colour) {
  if (colour == brushColour_) return;
  brushColour_ = colour;
  brushDirty_ = true;
}
void QtCanvas::SetBrushStyle(BrushStyle style) {
  if (style == brushStyle_) return;
  brushStyle_ = style;
  brushDirty_ = true;
}

void QtCanvas::SetFont(const std::string& name, int sizePoints, bool bold, bool italic) {
  font_.setFamily(QString::fromLatin1(name.c_str()));
  font_.setBold(bold);
  font_.setItalic(italic);
  SetFontSize(sizePoints);
}

void QtCanvas::SetFontSize(int sizePoints) {
  fontSize_ = sizePoints;
  font_.setPointSize(std::max(sizePoints, 1));
  fontDirty_ = true;
}

void QtCanvas::ApplyPen() {
  QPainter& p = Painter();
  if (!penDirty_) return;
  Qt::PenStyle style = Qt::SolidLine;
  switch (penStyle_) {
    case PenStyle::Solid: style = Qt::SolidLine; break;
    case PenStyle::Dash: style = Qt::DashLine; break;
    case PenStyle::Dot: style = Qt::DotLine; break;
    case PenStyle::DashDot: style = Qt::DashDotLine; break;
    case PenStyle::DashDotDot: style = Qt::DashDotDotLine; break;
    case PenStyle::Clear: style = Qt::NoPen; break;
  }
  // Wide pens in copy mode have round ends, so that the thick lines of the map
  // join without notches; the inverting modes keep flat ends so that strokes
  // meet without overlapping (an overlap would invert twice).
  bool wide = penWidth_ > 1;
  QPen pen(ToQColor(penColour_ < 0 ? 0 : penColour_));
  pen.setStyle(style);
  pen.setWidth(wide ? penWidth_ : 0);
  pen.setCapStyle(wide && penMode_ == PenMode::Copy ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(wide && penMode_ == PenMode::Copy ? Qt::RoundJoin : Qt::MiterJoin);
  if (penMode_ == PenMode::Not) pen.setColor(Qt::black);
  p.setPen(pen);
  p.setCompositionMode(ModeFor(penMode_));
  penDirty_ = false;
}

void QtCanvas::ApplyBrush() {
  QPainter& p = Painter();
  if (!brushDirty_) return;
  if (brushStyle_ == BrushStyle::Clear || brushColour_ < 0)
    p.setBrush(Qt::NoBrush);
  else
    p.setBrush(QBrush(ToQColor(brushColour_)));
  brushDirty_ = false;
}

void QtCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void QtCanvas::LineTo(int x, int y) {
  if (ThinSolidPen()) {
    Settle();
    pixels::Line(Surface(), {penX_, penY_}, {x, y}, PenInk());
  } else {
    ApplyPen();
    if (x != penX_ || y != penY_) Painter().drawLine(penX_, penY_, x, y);
  }
  penX_ = x;
  penY_ = y;
}

void QtCanvas::Polyline(const Point* points, int count) {
  if (count <= 0) return;
  if (count == 1) {
    MoveTo(points[0].x, points[0].y);
    return;
  }
  if (ThinSolidPen()) {
    Settle();
    pixels::Polyline(Surface(), points, count, false, PenInk());
    penX_ = points[count - 1].x;
    penY_ = points[count - 1].y;
    return;
  }
  ApplyPen();
  QPainter& p = Painter();
  if (penWidth_ > 1 && penMode_ == PenMode::Copy) {
    // Separate round-capped segments give the same picture as a round-joined
    // polyline and are much cheaper for the raster engine to stroke.
    segments_.clear();
    for (int i = 1; i < count; ++i) {
      if (points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) continue;
      segments_.emplace_back(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
    if (!segments_.empty()) p.drawLines(segments_.data(), static_cast<int>(segments_.size()));
  } else {
    qpoints_.clear();
    qpoints_.reserve(count);
    for (int i = 0; i < count; ++i) {
      if (i > 0 && points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) continue;
      qpoints_.emplace_back(points[i].x, points[i].y);
    }
    if (qpoints_.size() >= 2) p.drawPolyline(qpoints_.data(), static_cast<int>(qpoints_.size()));
  }
  penX_ = points[count - 1].x;
  penY_ = points[count - 1].y;
}

void QtCanvas::Polygon(const Point* points, int count) {
  if (count <= 0) return;
  if (penMode_ == PenMode::Copy && (ThinSolidPen() || penStyle_ == PenStyle::Clear)) {
    // Fill first, then the outline through every point and back to the
    // first; over a held fill, both marked as painted.
    const pixels::Surface surface = Surface();
    const pixels::PaintedMask painted{paintedWords_.data()};
    if (held_.active) held_.painted = true;
    if (brushStyle_ == BrushStyle::Solid && brushColour_ >= 0)
      pixels::FillPolygon(surface, points, count, ToRgb32(brushColour_), fillScratch_, held_.active ? &painted : nullptr);
    if (ThinSolidPen()) {
      if (held_.active)
        pixels::Polyline(surface, points, count, true, PenInk().value, painted);
      else
        pixels::Polyline(surface, points, count, true, PenInk());
    }
    return;
  }
  ApplyPen();
  ApplyBrush();
  qpoints_.clear();
  qpoints_.reserve(count);
  for (int i = 0; i < count; ++i) qpoints_.emplace_back(points[i].x, points[i].y);
  Painter().drawPolygon(qpoints_.data(), count);
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
  ApplyPen();
  ApplyBrush();
  if (right <= left || bottom <= top) return;
  Painter().drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void QtCanvas::FillRect(const Rect& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  if (brushColour_ < 0) return;
  const pixels::ValueRect fill{rect.left, rect.top, rect.right, rect.bottom, ToRgb32(brushColour_)};
  const pixels::Surface surface = Surface();
  const bool whole = rect.left <= 0 && rect.top <= 0 && rect.right >= surface.width && rect.bottom >= surface.height;
  // A fill of the whole picture covers whatever was held or painted before
  // it (the background of the next drawing of a picture never shown).
  if (held_.active && whole) held_.active = false;
  if (held_.active) {
    // Over held rectangles alone, one more is held; over something painted
    // since, it is painted and marked.
    if (!held_.painted && held_.count < HeldFill::kMost) {
      held_.rects[held_.count++] = fill;
      return;
    }
    const pixels::PaintedMask painted{paintedWords_.data()};
    pixels::FillRect(surface, fill.left, fill.top, fill.right, fill.bottom, fill.value, &painted);
    return;
  }
  const int64_t width = std::min(rect.right, surface.width) - std::max(rect.left, 0);
  const int64_t height = std::min(rect.bottom, surface.height) - std::max(rect.top, 0);
  if (width > 0 && height > 0 && width * height >= kHeldFill) {
    // Held: what follows paints over it, and it is written later only where
    // nothing was painted (see Settle). The mask starts clear.
    const size_t words = (static_cast<size_t>(surface.height) * static_cast<size_t>(surface.stride) + 63) / 64;
    if (paintedWords_.size() < words) paintedWords_.resize(words);
    std::fill(paintedWords_.begin(), paintedWords_.begin() + static_cast<std::ptrdiff_t>(words), 0);
    held_ = HeldFill{};
    held_.active = true;
    held_.rects[held_.count++] = fill;
    return;
  }
  pixels::FillRect(surface, fill.left, fill.top, fill.right, fill.bottom, fill.value);
}

void QtCanvas::Settle() {
  if (!held_.active) return;
  held_.active = false;
  pixels::FillUnpainted(Surface(), held_.rects, held_.count, pixels::PaintedMask{paintedWords_.data()});
}

void QtCanvas::DrawFocusRect(const Rect& r) {
  int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  if (right <= left || bottom <= top) return;
  // Every other pixel of the outline is inverted; each outline pixel is visited
  // once so that a second call restores the picture.
  Settle();
  const pixels::Surface surface = Surface();
  auto invert = [&surface](int x, int y) {
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return;
    surface.bits[y * surface.stride + x] ^= 0x00FFFFFFu;
  };
  int step = 0;
  for (int x = left; x < right; ++x, ++step)
    if (step % 2 == 0) invert(x, top);
  for (int y = top + 1; y < bottom; ++y, ++step)
    if (step % 2 == 0) invert(right - 1, y);
  if (bottom - 1 > top)
    for (int x = right - 2; x >= left; --x, ++step)
      if (step % 2 == 0) invert(x, bottom - 1);
  if (right - 1 > left)
    for (int y = bottom - 2; y > top; --y, ++step)
      if (step % 2 == 0) invert(left, y);
}

void QtCanvas::DrawImage(int x, int y, const QImage& image) {
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(x, y, image);
  penDirty_ = true;
}

void QtCanvas::TextOut(int x, int y, const std::string& latin1) {
  QPainter& p = Painter();
  if (fontDirty_) {
    p.setFont(font_);
    fontDirty_ = false;
  }
  QString text = FromLatin1(latin1);
  QFontMetrics metrics(font_, &image_);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (brushStyle_ == BrushStyle::Solid && brushColour_ >= 0)
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ToQColor(brushColour_));
  p.setPen(ToQColor(fontColour_ < 0 ? 0 : fontColour_));
  p.drawText(x, y + metrics.ascent(), text);
  penDirty_ = true;
}

int QtCanvas::TextWidth(const std::string& latin1) {
  QFontMetrics metrics(font_, &image_);
  return metrics.horizontalAdvance(FromLatin1(latin1));
}

int QtCanvas::TextHeight(const std::string&) {
  QFontMetrics metrics(font_, &image_);
  return metrics.height();
}

Colour QtCanvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
  if (held_.active) {
    const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(image_.bytesPerLine() / 4) + static_cast<size_t>(x);
    const bool painted = (paintedWords_[offset / 64] >> (offset % 64)) & 1;
    // The last held rectangle that holds the pixel gives its colour.
    for (int i = held_.count - 1; i >= 0 && !painted; --i) {
      const pixels::ValueRect& r = held_.rects[i];
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return FromQRgb(r.value);
    }
  }
  const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
  return FromQRgb(line[x]);
}

}  // namespace atacor
