#include "viewer/shell/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace atacor {

std::unique_ptr<QTranslator> InstallSpanishQtTexts() {
  auto translator = std::make_unique<QTranslator>();
  // "qt_es" gathers the catalogues of Qt's modules (qtbase_es and the rest).
  if (!translator->load("qt_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return nullptr;
  if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
  return translator;
}

}  // namespace atacor
