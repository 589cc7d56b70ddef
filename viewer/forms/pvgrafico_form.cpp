// Chart window. Drawing is the engine's DrawChart on the image's canvas; a
// page is drawn the same way on a canvas of the page's size at screen
// resolution (fonts keep their sizes) and that picture goes to the printer.
#include "viewer/forms/pvgrafico_form.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/timage.h"

namespace atacor {

namespace {
constexpr int kPageResolution = 96;  // dots per inch of the page picture
}

TGraphForm::TGraphForm(QWidget* parent) : QDialog(parent) {
  setObjectName("GraphForm");
  setWindowTitle("Grafico");
  // System menu and maximise box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(526, 505);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  Print1 = MainMenu1->addAction("Imprimir");
  Print1->setObjectName("Print1");
  Close1 = MainMenu1->addAction("Cerrar");
  Close1->setObjectName("Close1");

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(3);
  ImageGrafico = new TImage(Panel1, /*deviceResolution=*/true);  // crisp at 200 % too
  ImageGrafico->setObjectName("ImageGrafico");
  auto* inner = new QVBoxLayout(Panel1);
  inner->setContentsMargins(3, 3, 3, 3);
  inner->addWidget(ImageGrafico);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(Panel1);

  connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });
  connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });
  ImageGrafico->onResize = [this] { FormResize(); };
}

TGraphForm::~TGraphForm() { delete printer_; }

void TGraphForm::FormResize() {
  ImageGrafico->ResizeImageBitmap();
  // The bitmap holds device pixels: the chart is drawn to the bitmap's size.
  QtCanvas& canvas = ImageGrafico->Canvas();
  DrawChart(*this, canvas, canvas.Width(), canvas.Height(), 0);
  ImageGrafico->update();
}

void TGraphForm::Print1Click() {
  if (!printer_) printer_ = new QPrinter(QPrinter::HighResolution);
  if (!PrintDialog1) PrintDialog1 = new QPrintDialog(printer_, this);
  if (PrintDialog1->exec() == QDialog::Accepted) PrintChart(*printer_);
}

ChartOutcome TGraphForm::PrintChart(QPrinter& printer) {
  printer.setResolution(kPageResolution);
  QPainter page;
  if (!page.begin(&printer)) return ChartOutcome::NoData;
  QtCanvas canvas(printer.width(), printer.height());
  ChartOutcome outcome = DrawChart(*this, canvas, printer.width(), printer.height(), 8);
  page.drawImage(0, 0, canvas.Image());
  page.end();
  return outcome;
}

void TGraphForm::Close1Click() { close(); }

void TGraphForm::FormClose() { hasData = false; }

void TGraphForm::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

void TGraphForm::reject() {
  FormClose();
  QDialog::reject();
}

}  // namespace atacor
