// Program entry of the viewer: no arguments are read; the data are found
// relative to the working directory.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "platform/qt/qt_ui.h"
#include "viewer/shell/formppal.h"
#include "viewer/shell/startupforms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ETp-KVL");
  // Data files are read in the C locale whatever the user's settings; only the
  // coordinate entry dialog follows the user's regional settings, through Qt.
  std::setlocale(LC_NUMERIC, "C");

  atacor::QtUi ui;
  atacor::SetCurrentUi(&ui);
  try {
    atacor::StartupForms forms(&ui);
    ui.SetParent(forms.FormPpal.get());
    forms.FormPpal->showMaximized();
    app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "ETp-KVL", QString::fromLocal8Bit(e.what()));
  }
  atacor::SetCurrentUi(nullptr);
  return 0;
}
