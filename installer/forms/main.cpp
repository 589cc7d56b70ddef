// atacor-install: the installer dialog over its background window, or with
// --unattended the same installation without any window; --help and
// --version answer without a display.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "common/version.h"
#include "installer/forms/fondo.h"
#include "installer/forms/ppal_install.h"
#include "installer/commandline.h"
#include "installer/medium.h"
#include "installer/unattended.h"
#include "platform/fileops.h"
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

// The directory the installer was started in: relative directories are
// taken from it, after the installer has entered its medium.
std::string WorkingDirectory() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

}  // namespace

int main(int argc, char** argv) {
  const atacor::InstallerCommand command =
      atacor::ParseInstallerArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.mode) {
    case atacor::InstallerMode::Help:
      std::printf("%s\n%s", atacor::InstallerUsage(), atacor::InstallerHelp());
      return 0;
    case atacor::InstallerMode::Version:
      std::printf("atacor-install %s\n", atacor::kVersion);
      return 0;
    case atacor::InstallerMode::Error:
      std::fprintf(stderr, "atacor-install: %s\n%s", command.error.c_str(), atacor::InstallerUsage());
      return 2;
    case atacor::InstallerMode::Unattended:
    case atacor::InstallerMode::Window:
      break;
  }
  const std::string launchDirectory = WorkingDirectory();
  std::string notFound;
  const bool medium = atacor::EnterMedium(launchDirectory, atacor::ExecutableDirectory(), notFound);
  if (command.mode == atacor::InstallerMode::Unattended) {
    if (!medium) {
      std::fprintf(stderr, "atacor-install: %s\n", notFound.c_str());
      return 2;
    }
    return atacor::RunUnattended(command.options, Home(), launchDirectory);
  }
  if (!atacor::HasDisplay()) {
    std::fprintf(stderr,
                 "atacor-install: no display for the installer's window (DISPLAY or WAYLAND_DISPLAY is not set);\n"
                 "without windows: atacor-install --unattended (see atacor-install --help)\n");
    return 2;
  }
  InstallerApplication app(argc, argv);
  app.setApplicationName("atacor-install");
  if (!medium) {
    atacor::QtUi(nullptr).ShowUtf8Message("INSTALL.DAT NO ENCONTRADO", notFound);
    return 2;
  }
  try {
    atacor::TInstallFRM dialog(Home());
    dialog.Engine().launchDirectory = launchDirectory;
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
