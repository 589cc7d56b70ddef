// The text entry dialog, driven offscreen through its buttons and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "platform/qt/latin1.h"
#include "platform/qt/qt_ui.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/forms/help_form.h"
#include "viewer/forms/ingrcoord.h"
#include "viewer/forms/ingrtexto.h"
#include "viewer/forms/selecclista.h"
#include "viewer/query/geographic.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenModal;
TEST(TextDialog, ButtonsEnterAndEscapeAnswer) {
  ModalWatchdog watchdog;
  TFormIngresoTexto dialog;
  EXPECT_EQ(dialog.windowTitle(), "Texto Buscar");
  std::string output = "previo";
  int result = 0;
  WhenModal([&] {
    QTest::keyClicks(dialog.EditTexto, "arica ");
    dialog.EditTexto->insert(QString::fromLatin1("\xE1") + QString(60, 'x'));
    QTest::keyClick(dialog.EditTexto, Qt::Key_Return);  // Enter accepts, as "Aceptar"
  });
  EXPECT_EQ(dialog.AskText("", output, 50, result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(output, "arica \xE1" + std::string(42, 'x'));  // cut to 49 bytes

  output = "kept";
  WhenModal([&] { QTest::keyClick(dialog.EditTexto, Qt::Key_Escape); });
  EXPECT_EQ(dialog.AskText("concepci\xF3n", output, 50, result), 0) << "Escape cancels with 0";
  EXPECT_EQ(output, "kept");

  WhenModal([&] { QTest::mouseClick(dialog.SpeedButtonAceptar, Qt::LeftButton); });
  EXPECT_EQ(dialog.AskText("lluta", output, 50, result), 1);
  EXPECT_EQ(output, "lluta");

  WhenModal([&] { QTest::mouseClick(dialog.SpeedButtonCancelar, Qt::LeftButton); });
  output = "kept";
  EXPECT_EQ(dialog.AskText("inicial", output, 50, result), -1);
  EXPECT_EQ(output, "kept");
  EXPECT_EQ(dialog.EditTexto->text(), "inicial");
  EXPECT_FALSE(watchdog.Fired());
}

// --- list selection -----------------------------------------------------------

}  // namespace
}  // namespace atacor
