/*
 * Draws the button pictures as vector shapes on a square of 24 units and serves them as icons.
 * NavigationGlyph wraps a glyph in an icon engine; when Qt wants it on a painter or as a pixmap,
 * the engine calls PaintInto, which fits the square to the target and picks the colours, and Paint
 * then draws the shape. The engine stores nothing but its glyph, so each request is drawn afresh.
 */
#include "viewer/shell/glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace atacor {

namespace {

// The unit of the coordinates in the drawing functions, not a pixel size; PaintInto scales it to
// the target.
constexpr int kSize = 24;

// A filled arrow pointing in the direction (dx, dy), centred in the glyph.
void Arrow(QPainter& p, double dx, double dy, const QColor& colour) {
  QPointF c(kSize / 2.0, kSize / 2.0);
  QPointF dir(dx, dy);
  // side is dir turned by a right angle, so one outline serves the four directions; (dx, dy) must
  // have length 1. For up, (0, -1), the tip is at (12, 3), the barbs at (19, 11) and (5, 11), and
  // the shaft ends at y = 20.
  QPointF side(-dy, dx);
  QPainterPath path;
  path.moveTo(c + dir * 9);
  path.lineTo(c + side * 7 + dir * 1);
  path.lineTo(c + side * 3 + dir * 1);
  path.lineTo(c + side * 3 - dir * 8);
  path.lineTo(c - side * 3 - dir * 8);
  path.lineTo(c - side * 3 + dir * 1);
  path.lineTo(c - side * 7 + dir * 1);
  path.closeSubpath();
  p.setPen(QPen(colour.darker(160), 1));
  p.setBrush(colour);
  p.drawPath(path);
}

// A curved arrow for previous (left) or next (right) view.
void HistoryArrow(QPainter& p, bool forward, const QColor& colour) {
  p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QRectF arc(5, 7, 14, 14);
  // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock. Forward
  // runs from 30 to 180 degrees, back from 150 down to 0. The two are mirror images about x = 12,
  // as are the arrowheads: 21 becomes 3, and 18.5 becomes 5.5.
  p.drawArc(arc, forward ? 30 * 16 : 150 * 16, forward ? 150 * 16 : -150 * 16);
  p.setBrush(colour);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF() << QPointF(forward ? 21 : 3, 15) << QPointF(forward ? 14 : 10, 15)
                            << QPointF(forward ? 18.5 : 5.5, 9));
}

void Magnifier(QPainter& p, const QColor& colour, int sign) {
  p.setPen(QPen(colour.darker(150), 3, Qt::SolidLine, Qt::RoundCap));
  // The handle goes first so that the filled lens covers its inner end.
  p.drawLine(QPointF(15, 15), QPointF(21, 21));
  p.setPen(QPen(colour.darker(150), 2));
  p.setBrush(QColor(235, 245, 255));
  p.drawEllipse(QPointF(10, 10), 7, 7);
  p.setPen(QPen(colour, 2));
  p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
  // The bar across is already drawn, so the upright makes a plus; without it the sign is a minus.
  if (sign > 0) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

void Paint(QPainter& p, Glyph glyph, const QColor& ink, const QColor& accent) {
  switch (glyph) {
    case Glyph::PanUp: Arrow(p, 0, -1, accent); break;
    case Glyph::PanDown: Arrow(p, 0, 1, accent); break;
    case Glyph::PanLeft: Arrow(p, -1, 0, accent); break;
    case Glyph::PanRight: Arrow(p, 1, 0, accent); break;
    case Glyph::PreviousView: HistoryArrow(p, false, ink); break;
    case Glyph::NextView: HistoryArrow(p, true, ink); break;
    case Glyph::FullExtent: {
      p.setPen(QPen(ink, 1.5));
      p.setBrush(QColor(255, 255, 255));
      p.drawRect(QRectF(3.5, 3.5, 17, 17));
      p.setBrush(accent);
      p.setPen(Qt::NoPen);
      QPolygonF land;
      land << QPointF(10, 5) << QPointF(13, 5) << QPointF(12, 11) << QPointF(14, 19) << QPointF(10, 19)
           << QPointF(11, 11);
      p.drawPolygon(land);
      p.setPen(QPen(ink, 1.5));
      // k counts the corners: k % 2 picks the right side, k / 2 the bottom, and sx, sy turn the
      // strokes inwards. For k = 1 they run from (20.5, 3.5) to (15.5, 3.5) and to (20.5, 8.5).
      for (int k = 0; k < 4; ++k) {
        double x = (k % 2) ? 20.5 : 3.5, y = (k / 2) ? 20.5 : 3.5;
        double sx = (k % 2) ? -1 : 1, sy = (k / 2) ? -1 : 1;
        p.drawLine(QPointF(x, y), QPointF(x + 5 * sx, y));
        p.drawLine(QPointF(x, y), QPointF(x, y + 5 * sy));
      }
      break;
    }
    case Glyph::ZoomWindow: {
      p.setPen(QPen(ink, 1.5, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3.5, 3.5, 13, 11));
      p.setPen(QPen(accent.darker(150), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(15, 13), QPointF(21, 20));
      break;
    }
    case Glyph::CentreDisplay: {
      p.setPen(QPen(ink, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 7, 7);
      p.drawLine(QPointF(12, 2), QPointF(12, 8));
      p.drawLine(QPointF(12, 16), QPointF(12, 22));
      p.drawLine(QPointF(2, 12), QPointF(8, 12));
      p.drawLine(QPointF(16, 12), QPointF(22, 12));
      p.setBrush(accent);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(12, 12), 2, 2);
      break;
    }
    case Glyph::ZoomIn: Magnifier(p, accent, +1); break;
    case Glyph::ZoomOut: Magnifier(p, accent, -1); break;
    case Glyph::Refresh: {
      p.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // From 60 degrees through 280, which leaves a gap of 80. The arrowhead below sits over the
      // start, near (15.5, 5.9).
      p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawPolygon(QPolygonF() << QPointF(13, 2) << QPointF(19, 6) << QPointF(12, 9));
      break;
    }
  }
}

// Paints the glyph into rect from its vectors, whatever the rect's size and
// the device's pixel ratio: the picture is never a scaled-up bitmap.
void PaintInto(QPainter& p, const QRectF& rect, Glyph glyph, bool enabled) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The shorter side sets the scale and the glyph is centred along the longer one. A rect of 48 by
  // 30 gives 1.25, a picture 30 wide with 9 left free on either side.
  const double scale = std::min(rect.width(), rect.height()) / kSize;
  p.translate(rect.center() - QPointF(kSize * scale / 2, kSize * scale / 2));
  p.scale(scale, scale);
  QColor ink = enabled ? QColor(20, 20, 20) : QColor(150, 150, 150);
  QColor accent = enabled ? QColor(0, 110, 40) : QColor(175, 175, 175);
  if (glyph == Glyph::ZoomIn || glyph == Glyph::ZoomOut || glyph == Glyph::ZoomWindow)
    accent = enabled ? QColor(30, 70, 170) : QColor(175, 175, 175);
  if (glyph == Glyph::Refresh) accent = enabled ? QColor(200, 90, 0) : QColor(175, 175, 175);
  Paint(p, glyph, ink, accent);
  p.restore();
}

class GlyphEngine : public QIconEngine {
 public:
  explicit GlyphEngine(Glyph glyph) : glyph_(glyph) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    PaintInto(*painter, rect, glyph_, mode != QIcon::Disabled);
  }
  // The pixmap of exactly the asked size: QIcon asks for the device pixels it
  // needs (the logical size times the pixel ratio) and sets the ratio itself.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    QPixmap pixmap(size);
    // A new pixmap's contents are undefined, so it is cleared before the shape is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    PaintInto(p, QRectF(QPointF(0, 0), QSizeF(size)), glyph_, mode != QIcon::Disabled);
    return pixmap;
  }
  // Vectors fit any size, so the asked size is granted as it is.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
  // Names the kind of engine, not the picture: the same for each glyph.
  QString key() const override { return QStringLiteral("atacor-glyph"); }

 private:
  Glyph glyph_;
};

}  // namespace

// The icon takes ownership of the engine and deletes it.
QIcon NavigationGlyph(Glyph glyph) { return QIcon(new GlyphEngine(glyph)); }

}  // namespace atacor
