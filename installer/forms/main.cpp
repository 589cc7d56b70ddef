// atacor-install: the installer dialog over its background window, or with
// --unattended the same installation without any window; --version prints the
// version.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "common/version.h"
#include "installer/forms/fondo.h"
#include "installer/forms/ppal_install.h"
#include "installer/unattended.h"
#include "platform/ui.h"

namespace {

std::string Home() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

// An exception that escapes an event handler is shown in the standard
// exception box, and the program ends normally.
class InstallerApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      ShowException(e.what());
    } catch (...) {
      ShowException("unknown exception");
    }
    return false;
  }
  static void ShowException(const char* what) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(what));
    QApplication::exit(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::printf("atacor-install %s\n", atacor::kVersion);
    return 0;
  }
  for (const std::string& a : arguments) {
    if (a == "--unattended") return atacor::RunUnattended(arguments, Home());
  }
  InstallerApplication app(argc, argv);
  app.setApplicationName("atacor-install");
  try {
    atacor::TInstallFRM dialog(Home());
    atacor::QtUi ui(&dialog);
    atacor::SetCurrentUi(&ui);
    atacor::TFormFondo fondo(dialog.Settings(), &dialog);
    QObject::connect(&dialog, &atacor::TInstallFRM::dialogClosed, &app, &QApplication::quit);
    fondo.show();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    int status = app.exec();
    atacor::SetCurrentUi(nullptr);
    return status;
  } catch (const std::exception& e) {
    InstallerApplication::ShowException(e.what());
  }
  return 0;
}
