#include "platform/qt/offscreen_gui.h"

#include <QGuiApplication>
#include <clocale>

namespace atacor {

OffscreenGui::OffscreenGui(const char* programName) : name_(programName) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  argv_[0] = name_.data();
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  std::setlocale(LC_NUMERIC, "C");
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace atacor
