// Program entry of the viewer: no arguments are read but --version; the data
// are found relative to the working directory, or where the data lookup finds
// them when the working directory holds none.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>

#include "common/version.h"
#include "platform/qt/qt_ui.h"
#include "viewer/location/datadirectory.h"
#include "viewer/shell/formppal.h"
#include "viewer/shell/startupforms.h"
#include "viewer/shell/translations.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("atacor %s\n", atacor::kVersion);
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("ETp-KVL");
  // Qt's dialogs and buttons speak the viewer's language.
  const std::unique_ptr<QTranslator> spanish = atacor::InstallSpanishQtTexts();
  // Data files are read in the C locale whatever the user's settings; only the
  // coordinate entry dialog follows the user's regional settings, through Qt.
  std::setlocale(LC_NUMERIC, "C");

  atacor::QtUi ui;
  atacor::SetCurrentUi(&ui);
  // One box that says where the data were looked for, instead of one message
  // for every file that is missing.
  if (!atacor::EnterDataDirectory(atacor::SearchOfThisProcess(), ui)) {
    atacor::SetCurrentUi(nullptr);
    return 2;
  }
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
