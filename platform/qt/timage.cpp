#include "platform/qt/timage.h"

#include <QMouseEvent>
#include <QPainter>

namespace atacor {

TImage::TImage(QWidget* parent) : QWidget(parent), canvas_(0, 0) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::ResizeImageBitmap() {
  if (canvas_.Width() == width() && canvas_.Height() == height()) return;
  canvas_.Resize(width(), height());
  canvas_.SetBrushColour(0xE0E0E0);
  canvas_.FillRect({0, 0, width(), height()});
  update();
}

void TImage::SetFixedImageSize(int width, int height) {
  setFixedSize(width, height);
  canvas_.Resize(width, height);
  canvas_.SetBrushColour(0xE0E0E0);
  canvas_.FillRect({0, 0, width, height});
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(224, 224, 224));
  p.drawImage(0, 0, canvas_.Image());
}

void TImage::mousePressEvent(QMouseEvent* event) {
  QPoint pos = event->position().toPoint();
  if (onMouseDown) onMouseDown(event->button(), pos.x(), pos.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  QPoint pos = event->position().toPoint();
  // Repainting is left to the owner: most moves only change the status bar.
  if (onMouseMove) onMouseMove(pos.x(), pos.y());
}

void TImage::resizeEvent(QResizeEvent*) {
  if (onResize) onResize();
}

}  // namespace atacor
