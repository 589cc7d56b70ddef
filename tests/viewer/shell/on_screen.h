// What a widget has painted on screen: its part of the window's backing
// store, not the bitmap behind it (which a repaint may have yet to show).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace atacor::shelltest {

inline QImage OnScreen(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  QPixmap shot = window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height());
  return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of a bitmap a widget of that size shows, in the same format.
inline QImage Shown(const QImage& bitmap, const QWidget* widget) {
  return bitmap.copy(0, 0, widget->width(), widget->height()).convertToFormat(QImage::Format_RGB32);
}

}  // namespace atacor::shelltest
