// Message boxes and dialogs show their captions and texts whole.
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
// Message boxes and dialogs are wide enough for their caption and show their
// text whole (a box sized to its text alone cut "ADVERTENCIA" to "A...A").
TEST(DialogSizes, MessageBoxesShowCaptionAndTextWhole) {
  ModalWatchdog watchdog;
  QtUi ui;
  struct Case {
    std::string caption, text;
  };
  const Case cases[] = {
      {"ADVERTENCIA", "Zona no definida"},
      {"TEXTO NO ENCONTRADO", "XYZ"},
      {"ERROR DE IMPRESI\xD3N", "No hay impresora instalada; el informe no se imprimi\xF3."},
      {"ETp-KVL", "'abc' no es un valor num\xE9rico v\xE1lido"},
      {"", "Error al Leer tabla de zonas"},
  };
  for (const Case& c : cases) {
    int width = 0, labelWidth = 0, labelNeeds = 0;
    QString shownText;
    WhenModal([&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() != box->text()) continue;
        shownText = label->text();
        labelWidth = label->width();
        labelNeeds = label->sizeHint().width();
      }
      box->accept();
    });
    ui.ShowMessage(c.caption, c.text);
    EXPECT_GE(width, CaptionWidth(FromLatin1(c.caption))) << c.caption;
    EXPECT_EQ(shownText, FromLatin1(c.text)) << c.caption;
    EXPECT_GE(labelWidth, labelNeeds) << c.caption;
  }
  EXPECT_FALSE(watchdog.Fired());
}

TEST(DialogSizes, DialogsAreWideEnoughForTheirCaptions) {
  ModalWatchdog watchdog;
  TFormIngrCoordenadas coordinates;
  TFormIngresoTexto text;
  TSeleccion list;
  std::string output;
  int index = 0;
  list.Prepare({"A", "B"}, output, index, 70, "SELECCIONE TEXTO", false);
  for (QWidget* dialog : std::initializer_list<QWidget*>{&coordinates, &text, &list}) {
    dialog->show();
    QApplication::processEvents();
    EXPECT_GE(dialog->width(), CaptionWidth(dialog->windowTitle())) << dialog->windowTitle().toStdString();
    dialog->hide();
  }
  EXPECT_GT(CaptionWidth("Ingrese Coordenadas UTM Huso 19"), 319) << "wider than the dialog's designed size";
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
