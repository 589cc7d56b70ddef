// The chart window: an image that shows the chart drawn by the engine, a menu
// with "Imprimir" and "Cerrar". The viewer creates it hidden and empty; a caller
// would fill the chart fields, set hasData and show it.
#pragma once

#include <QDialog>

#include "viewer/report/pvgrafico.h"

class QAction;
class QFrame;
class QMenuBar;
class QPrintDialog;
class QPrinter;

namespace atacor {

class TImage;

class TGraphForm : public QDialog, public ChartFields {
  Q_OBJECT
 public:
  explicit TGraphForm(QWidget* parent = nullptr);
  ~TGraphForm() override;

  // The chart fields as the engine takes them.
  ChartFields& Chart() { return *this; }

  // Bitmap of the image to the image's size, then the chart on it (margin 0).
  void FormResize();
  // Runs the print dialog and prints one page when the user confirms.
  void Print1Click();
  // Draws the chart on one page of the printer, margin 8 percent.
  ChartOutcome PrintChart(QPrinter& printer);
  void Close1Click();
  // Closing the window ends its data: a later resize or print draws nothing.
  void FormClose();

  QFrame* Panel1;
  TImage* ImageGrafico;
  QMenuBar* MainMenu1;
  QAction* Print1;
  QAction* Close1;
  QPrintDialog* PrintDialog1 = nullptr;  // made on the first print

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QPrinter* printer_ = nullptr;
};

}  // namespace atacor
