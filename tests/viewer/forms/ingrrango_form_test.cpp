// The kilometre range dialog offscreen: its controls as designed, the three
// buttons, and Enter and Escape, which the form takes only when no edit box
// has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/viewer/forms/modal.h"
#include "viewer/forms/ingrrango_form.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/forms/simbolos_form.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenShown;

TEST(RangeDialog, ControlsAsDesigned) {
  TFIngrRango dialog;
  EXPECT_EQ(dialog.windowTitle(), "Ingrese Rango");
  EXPECT_EQ(dialog.size(), QSize(317, 131));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(dialog.isModal());

  EXPECT_EQ(dialog.Label1->text(), "Desde Km");
  EXPECT_EQ(dialog.Label2->text(), "Hasta Km");
  EXPECT_TRUE(dialog.Label1->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(dialog.EditInicioRango->width(), 137);
  EXPECT_EQ(dialog.EditFinalRango->width(), 137);
  // Start left, end right, each label over its box.
  EXPECT_LT(dialog.EditInicioRango->geometry().right(), dialog.EditFinalRango->geometry().left());
  EXPECT_EQ(dialog.EditInicioRango->y(), dialog.EditFinalRango->y());
  for (auto [label, edit] : {std::pair{dialog.Label1, dialog.EditInicioRango},
                             std::pair{dialog.Label2, dialog.EditFinalRango}}) {
    EXPECT_LE(label->geometry().bottom(), edit->geometry().top());
    EXPECT_EQ(label->geometry().center().x(), edit->geometry().center().x());
  }
  EXPECT_EQ(dialog.ButtonAceptar->text(), "Aceptar");
  EXPECT_EQ(dialog.ButtonCancelar->text(), "Cancelar");
  EXPECT_EQ(dialog.ButtonTodo->text(), "Toda la Obra");
  for (QPushButton* b : {dialog.ButtonAceptar, dialog.ButtonCancelar, dialog.ButtonTodo}) {
    EXPECT_GT(b->y(), dialog.EditInicioRango->geometry().bottom());
    EXPECT_LE(b->geometry().bottom(), 131);
  }
}

enum class Action { Aceptar, Cancelar, Todo, EnterOnButton, EscapeOnButton };

TEST(RangeDialog, ButtonsAndKeysSetTheResultAndTheKilometres) {
  struct Case {
    const char* name;
    QString start, end;
    Action action;
    int result;
    double startKm, endKm;  // -7 means left as it was
  } cases[] = {
      {"Aceptar", "12.5", "30km", Action::Aceptar, 1, 12.5, 30},
      {"Aceptar, no numbers", "abc", "", Action::Aceptar, 1, 0, 0},
      {"Aceptar, comma stops the number", "1,5", " -2e1", Action::Aceptar, 1, 1, -20},
      {"Toda la Obra", "12", "30", Action::Todo, 0, -7, -7},
      {"Cancelar", "12", "30", Action::Cancelar, -1, -7, -7},
      {"Enter on a button accepts", "4", "8", Action::EnterOnButton, 1, 4, 8},
      {"Escape on a button", "4", "8", Action::EscapeOnButton, 0, -7, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalWatchdog watchdog;
    TFIngrRango dialog;
    dialog.start = dialog.end = -7;
    dialog.result = 99;
    WhenShown(&dialog, [&] {
      dialog.EditInicioRango->setText(c.start);
      dialog.EditFinalRango->setText(c.end);
      switch (c.action) {
        case Action::Aceptar: QTest::mouseClick(dialog.ButtonAceptar, Qt::LeftButton); break;
        case Action::Cancelar: QTest::mouseClick(dialog.ButtonCancelar, Qt::LeftButton); break;
        case Action::Todo: QTest::mouseClick(dialog.ButtonTodo, Qt::LeftButton); break;
        case Action::EnterOnButton:
          dialog.ButtonCancelar->setFocus();
          QTest::keyClick(dialog.ButtonCancelar, Qt::Key_Return);
          break;
        case Action::EscapeOnButton:
          dialog.ButtonAceptar->setFocus();
          QTest::keyClick(dialog.ButtonAceptar, Qt::Key_Escape);
          break;
      }
    });
    dialog.exec();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(dialog.result, c.result);
    EXPECT_EQ(dialog.start, c.startKm);
    EXPECT_EQ(dialog.end, c.endKm);
  }
}

TEST(RangeDialog, KeysTypedIntoAnEditBoxStayWithTheBox) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    ModalWatchdog watchdog;
    TFIngrRango dialog;
    bool openAfterKey = false;
    WhenShown(&dialog, [&] {
      QTest::keyClicks(dialog.EditFinalRango, "15");
      dialog.EditFinalRango->setFocus();
      QTest::keyClick(dialog.EditFinalRango, key);
      QApplication::processEvents();
      openAfterKey = dialog.isVisible();
      QTest::mouseClick(dialog.ButtonAceptar, Qt::LeftButton);
    });
    dialog.exec();
    EXPECT_TRUE(openAfterKey);
    EXPECT_EQ(dialog.result, 1);
    EXPECT_EQ(dialog.end, 15);
    EXPECT_FALSE(watchdog.Fired());
  }
}

TEST(RangeDialog, StartsInTheStartBoxAndKeepsTextsBetweenUses) {
  ModalWatchdog watchdog;
  TFIngrRango dialog;
  bool startFocused = false;
  WhenShown(&dialog, [&] {
    startFocused = dialog.focusWidget() == dialog.EditInicioRango;
    QTest::keyClicks(dialog.EditInicioRango, "3.5");
    QTest::mouseClick(dialog.ButtonAceptar, Qt::LeftButton);
  });
  dialog.exec();
  EXPECT_TRUE(startFocused);
  EXPECT_EQ(dialog.start, 3.5);
  startFocused = false;  // the click left the focus on the button
  WhenShown(&dialog, [&] {
    startFocused = dialog.focusWidget() == dialog.EditInicioRango;
    QTest::mouseClick(dialog.ButtonAceptar, Qt::LeftButton);
  });
  dialog.start = 0;
  dialog.exec();
  EXPECT_TRUE(startFocused);
  EXPECT_EQ(dialog.start, 3.5);
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
