// Qt's own texts (the buttons of message boxes, the file and print dialogs
// and their messages) in Spanish, as every text of the viewer is.
#pragma once

#include <QTranslator>
#include <memory>

namespace atacor {

// Loads Qt's Spanish translations from where Qt keeps them and installs them
// in the application; null when they are not installed (Qt then speaks
// English). The translator must live while the application shows windows.
std::unique_ptr<QTranslator> InstallSpanishQtTexts();

}  // namespace atacor
