// An image control: a widget that owns a bitmap with a canvas on it and paints
// that bitmap. Mouse presses and moves are reported in bitmap pixels.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/qt/qt_canvas.h"

namespace atacor {

class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);

  QtCanvas& Canvas() { return canvas_; }
  // Gives the bitmap the current size of the control (contents cleared).
  void ResizeImageBitmap();
  // Sets a fixed size for control and bitmap.
  void SetFixedImageSize(int width, int height);

  std::function<void(Qt::MouseButton, int, int)> onMouseDown;
  std::function<void(int, int)> onMouseMove;
  std::function<void()> onResize;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QtCanvas canvas_;
};

}  // namespace atacor
