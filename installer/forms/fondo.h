// TFormFondo: the background window that covers the screen behind the
// installer dialog with a picture, a title and a subtitle. Every event it
// gets brings the dialog back to the front.
#pragma once

#include <QEvent>
#include <QImage>
#include <QWidget>
#include <string>

#include "installer/installdat.h"

namespace atacor {

// ImageFondo: fills the window, stretches the picture, and draws the title
// and the subtitle over it.
class TImageFondo : public QWidget {
  Q_OBJECT

 public:
  explicit TImageFondo(QWidget* parent);
  QImage picture;  // null without a readable picture
  std::string title;
  std::string subtitle;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TFormFondo : public QWidget {
  Q_OBJECT

 public:
  // dialog is the window brought to the front by every handler.
  TFormFondo(const InstallSettings& settings, QWidget* dialog);

  TImageFondo* ImageFondo;

  // Title and subtitle colours and sizes.
  static QColor FontColour() { return QColor(255, 224, 64); }
  static QColor TitleBrush() { return QColor(120, 144, 136); }
  static QColor SubtitleBrush() { return QColor(96, 128, 0); }
  static constexpr int kTitleSize = 20;
  static constexpr int kSubtitleSize = 14;

 public slots:
  void FormActivate();
  void FormClick();
  void FormDblClick();
  void FormDragDrop();
  void FormDragOver();
  void FormMouseDown();
  void FormMouseMove();
  void ImageFondoClick();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Press, double click and move, on the form or on the picture over it.
  bool HandleMouse(QEvent::Type type);
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BringDialogToFront();
  QWidget* dialog_;
};

}  // namespace atacor
