// The background window of the installer.
#include "installer/forms/fondo.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "installer/installdat.h"
#include "platform/files.h"
#include "platform/qt/latin1.h"
#include "platform/qt/native_name.h"

namespace atacor {

namespace {

// " text " with its top-left corner at the point, on a box of the brush colour.
void WriteOn(QPainter& painter, QPoint topLeft, const std::string& latin1, int pointSize,
             const QColor& brush) {
  if (latin1.empty()) return;
  QFont font = painter.font();
  font.setPointSize(pointSize);
  painter.setFont(font);
  QString text = " " + FromLatin1(latin1) + " ";
  QFontMetrics metrics(font);
  QRect box(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height()));
  painter.fillRect(box, brush);
  painter.setPen(TFormFondo::FontColour());
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

TImageFondo::TImageFondo(QWidget* parent) : QWidget(parent) {
  setObjectName("ImageFondo");
  setMouseTracking(true);
}

void TImageFondo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!picture.isNull()) painter.drawImage(rect(), picture);
  WriteOn(painter, QPoint(40, 20), title, TFormFondo::kTitleSize, TFormFondo::TitleBrush());
  WriteOn(painter, QPoint(40, height() - 40), subtitle, TFormFondo::kSubtitleSize,
          TFormFondo::SubtitleBrush());
}

void TImageFondo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QWidget::mouseReleaseEvent(event);
}

TFormFondo::TFormFondo(const InstallSettings& settings, QWidget* dialog)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dialog_(dialog) {
  setObjectName("FormFondo");
  setWindowTitle("Pelvanto Install Commander");
  setAcceptDrops(true);
  setMouseTracking(true);
  // The picture fills the window; it follows the window's size (a layout
  // here keeps some window managers from mapping the maximised window).
  ImageFondo = new TImageFondo(this);
  ImageFondo->setGeometry(rect());
  if (IsRegularFile(settings.backImage)) {
    QImageReader reader(FromNativeName(ResolvePath(settings.backImage)));
    reader.setAutoTransform(true);
    ImageFondo->picture = reader.read();  // a null image when it cannot be read
  }
  ImageFondo->title = settings.backTitle;
  ImageFondo->subtitle = settings.backSubtitle;
  ImageFondo->installEventFilter(this);
  connect(ImageFondo, &TImageFondo::clicked, this, &TFormFondo::ImageFondoClick);
  setWindowState(Qt::WindowMaximized);
}

void TFormFondo::resizeEvent(QResizeEvent* event) {
  ImageFondo->setGeometry(rect());
  QWidget::resizeEvent(event);
}

void TFormFondo::BringDialogToFront() {
  if (!dialog_ || !dialog_->isVisible()) return;
  dialog_->raise();
  dialog_->activateWindow();
}

void TFormFondo::FormActivate() { BringDialogToFront(); }
void TFormFondo::FormClick() { BringDialogToFront(); }
void TFormFondo::FormDblClick() { BringDialogToFront(); }
void TFormFondo::FormDragDrop() { BringDialogToFront(); }
void TFormFondo::FormDragOver() { BringDialogToFront(); }
void TFormFondo::FormMouseDown() { BringDialogToFront(); }
void TFormFondo::FormMouseMove() { BringDialogToFront(); }
void TFormFondo::ImageFondoClick() { BringDialogToFront(); }

bool TFormFondo::HandleMouse(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
      FormMouseDown();
      return true;
    case QEvent::MouseButtonDblClick:
      FormDblClick();
      return true;
    case QEvent::MouseMove:
      FormMouseMove();
      return true;
    default:
      return false;
  }
}

bool TFormFondo::event(QEvent* event) {
  if (HandleMouse(event->type())) return QWidget::event(event);
  switch (event->type()) {
    case QEvent::WindowActivate:
      FormActivate();
      break;
    case QEvent::MouseButtonRelease:
      FormClick();
      break;
    case QEvent::DragEnter:
      static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
      FormDragOver();
      break;
    case QEvent::DragMove:
      FormDragOver();
      break;
    case QEvent::Drop:
      FormDragDrop();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

// The picture covers the whole window, so what happens on it happens on the form.
bool TFormFondo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ImageFondo) HandleMouse(event->type());
  return QWidget::eventFilter(watched, event);
}

}  // namespace atacor
