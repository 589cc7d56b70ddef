/*
 * Shows a bitmap the widget owns and hands mouse events on through optional callbacks. Sizes,
 * painting and mouse positions all go through PixelRatio, so they agree on the scale between
 * widget and bitmap. A resize of the widget leaves the bitmap alone: resizeEvent only calls
 * onResize, and the owner has to call ResizeImageBitmap and draw again.
 */
#include "platform/qt/timage.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace atacor {

TImage::TImage(QWidget* parent, bool deviceResolution)
    : QWidget(parent), canvas_(0, 0), deviceResolution_(deviceResolution) {
  // Without tracking, Qt sends move events only while a button is held down.
  setMouseTracking(true);
  // Qt then skips erasing the background, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

double TImage::PixelRatio() const { return deviceResolution_ ? devicePixelRatioF() : 1.0; }

// Rounds exactly as ResizeImageBitmap does, or a fresh bitmap could count as unfit: width 101 at
// ratio 1.5 is 151.5, which gives 152 in both.
bool TImage::BitmapFits() const {
  const double ratio = PixelRatio();
  return canvas_.Width() == static_cast<int>(std::lround(width() * ratio)) &&
         canvas_.Height() == static_cast<int>(std::lround(height() * ratio));
}

void TImage::ResizeImageBitmap() {
  // A bitmap that already fits keeps its contents; only a change of size clears it.
  if (BitmapFits()) return;
  const double ratio = PixelRatio();
  const int w = static_cast<int>(std::lround(width() * ratio));
  const int h = static_cast<int>(std::lround(height() * ratio));
  canvas_.SetPixelRatio(ratio);
  canvas_.Resize(w, h);
  canvas_.SetBrushColour(0xE0E0E0);
  canvas_.FillRect({0, 0, w, h});
  update();
}

// Works from the arguments rather than the widget's size, and clears the bitmap even when its size
// stays the same.
void TImage::SetFixedImageSize(int width, int height) {
  setFixedSize(width, height);
  const double ratio = PixelRatio();
  const int w = static_cast<int>(std::lround(width * ratio));
  const int h = static_cast<int>(std::lround(height * ratio));
  canvas_.SetPixelRatio(ratio);
  canvas_.Resize(w, h);
  canvas_.SetBrushColour(0xE0E0E0);
  canvas_.FillRect({0, 0, w, h});
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The same grey as the cleared bitmap (0xE0 is 224); it fills what a bitmap smaller than the
  // widget leaves uncovered.
  p.fillRect(rect(), QColor(224, 224, 224));
  const QImage& image = canvas_.Image();
  const double ratio = PixelRatio();
  if (ratio == 1.0) {
    p.drawImage(0, 0, image);
  } else {
    // The bitmap holds device pixels: drawn into its logical size it lands one to one.
    p.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
  }
  if (!hint.isEmpty()) {
    QFont font = p.font();
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, hint);
  }
}

QPoint TImage::BitmapPosition(const QPointF& position) const {
  const double ratio = PixelRatio();
  if (ratio == 1.0) return position.toPoint();
  // Rounding down picks the bitmap pixel that contains the point: 10.4 at ratio 1.5 is 15.6, hence
  // pixel 15.
  return QPoint(static_cast<int>(std::floor(position.x() * ratio)), static_cast<int>(std::floor(position.y() * ratio)));
}

void TImage::mousePressEvent(QMouseEvent* event) {
  QPoint pos = BitmapPosition(event->position());
  if (onMouseDown) onMouseDown(event->button(), pos.x(), pos.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  QPoint pos = BitmapPosition(event->position());
  // Repainting is left to the owner: most moves only change the status bar.
  if (onMouseMove) onMouseMove(pos.x(), pos.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  QPoint pos = BitmapPosition(event->position());
  if (onMouseUp) onMouseUp(event->button(), pos.x(), pos.y());
}

void TImage::resizeEvent(QResizeEvent*) {
  if (onResize) onResize();
}

}  // namespace atacor
