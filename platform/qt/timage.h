// An image control: a widget that owns a bitmap with a canvas on it and paints
// that bitmap. Mouse presses, releases and moves are reported in bitmap pixels.
//
// A control made with deviceResolution true keeps its bitmap at the screen's
// device pixels (twice the widget's size at 200 % scaling), so what is drawn
// on it is shown pixel for pixel instead of being scaled up; its canvas then
// has as many more dots per inch, so texts keep their size on screen. Mouse
// positions are converted to those pixels.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/qt/qt_canvas.h"

namespace atacor {

class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr, bool deviceResolution = false);

  QtCanvas& Canvas() { return canvas_; }
  // Gives the bitmap the current size of the control (contents cleared).
  void ResizeImageBitmap();
  // Sets a fixed size for the control and the bitmap (in device pixels with
  // deviceResolution).
  void SetFixedImageSize(int width, int height);
  // Bitmap pixels per widget pixel: the device pixel ratio with
  // deviceResolution, else 1.
  double PixelRatio() const;
  // Whether the bitmap has the size it should have for the control now.
  bool BitmapFits() const;

  // Shown centred over the bitmap while not empty (the empty map's first hint).
  QString hint;

  std::function<void(Qt::MouseButton, int, int)> onMouseDown;
  std::function<void(int, int)> onMouseMove;
  std::function<void(Qt::MouseButton, int, int)> onMouseUp;
  std::function<void()> onResize;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPoint BitmapPosition(const QPointF& position) const;

  QtCanvas canvas_;
  bool deviceResolution_ = false;
};

}  // namespace atacor
