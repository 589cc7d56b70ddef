// The list selection dialog, driven offscreen through its list, typing field
// and keys.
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
const std::vector<std::string> kPlaces = {"calama", "ARICA", "Antofagasta", "COPIAPO", "iquique"};

class ListDialog : public ::testing::Test {
 protected:
  int Choose(const std::vector<std::string>& entries, std::function<void()> steps, bool freeText = false) {
    WhenModal(std::move(steps));
    return dialog.ChooseFromList(entries, text, index, 70, "SELECCIONE TEXTO", freeText);
  }
  QString Selected() const {
    return dialog.AreaLista->currentItem() ? dialog.AreaLista->currentItem()->text() : QString();
  }

  ModalWatchdog watchdog;
  TSeleccion dialog;
  std::string text = "x";
  int index = 99;
};

TEST_F(ListDialog, SortedListTypingJumpsAndOkReturnsTheCallersPosition) {
  QStringList shown;
  std::vector<QString> selections;
  int result = Choose(kPlaces, [&] {
    for (int i = 0; i < dialog.AreaLista->count(); ++i) shown << dialog.AreaLista->item(i)->text();
    selections.push_back(Selected());
    dialog.AreaDigitacion->clear();
    QTest::keyClicks(dialog.AreaDigitacion, "co");
    selections.push_back(Selected());
    QTest::keyClicks(dialog.AreaDigitacion, "z");  // "COZ" is above every entry but the last
    selections.push_back(Selected());
    dialog.AreaDigitacion->setText("CAL");
    QTest::mouseClick(dialog.SpeedButtonOKl, Qt::LeftButton);
  });
  EXPECT_EQ(dialog.windowTitle(), "SELECCIONE TEXTO");
  EXPECT_EQ(shown, (QStringList{"Antofagasta", "ARICA", "calama", "COPIAPO", "iquique"}));
  EXPECT_EQ(selections, (std::vector<QString>{"Antofagasta", "COPIAPO", "iquique"}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text, "calama");
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(watchdog.Fired());
}

// The arrow and page keys typed in the typing field move the list's
// selection; the field follows, and Enter takes the entry reached.
TEST_F(ListDialog, ArrowKeysInTheTypingFieldMoveTheSelection) {
  std::vector<QString> selections, typed;
  int result = Choose(kPlaces, [&] {
    auto step = [&](Qt::Key key) {
      QTest::keyClick(dialog.AreaDigitacion, key);
      selections.push_back(Selected());
      typed.push_back(dialog.AreaDigitacion->text());
    };
    step(Qt::Key_Down);
    step(Qt::Key_Down);
    step(Qt::Key_Up);
    step(Qt::Key_Up);
    step(Qt::Key_Up);  // stays on the first entry
    step(Qt::Key_PageDown);  // a page is more than five entries: the last
    QTest::keyClick(dialog.AreaDigitacion, Qt::Key_Up);
    QTest::keyClick(dialog.AreaDigitacion, Qt::Key_Return);
  });
  const std::vector<QString> expected = {"ARICA", "calama", "ARICA", "Antofagasta", "Antofagasta", "iquique"};
  EXPECT_EQ(selections, expected);
  EXPECT_EQ(typed, expected);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text, "COPIAPO");
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(watchdog.Fired());
}

// The list holds every entry it is given (an empty search lists every name)
// and sorts without regard to accents: "CH\xC9PICA" before "CHOLCHOL".
TEST_F(ListDialog, HoldsEveryEntrySortedWithoutAccents) {
  std::vector<std::string> entries;
  for (int i = 0; i < 420; ++i) entries.push_back("LUGAR " + std::to_string(1000 + i));
  entries.push_back("CHOLCHOL");
  entries.push_back("CH\xC9PICA");
  int count = 0;
  QString first, second;
  Choose(entries, [&] {
    count = dialog.AreaLista->count();
    first = dialog.AreaLista->item(0)->text();
    second = dialog.AreaLista->item(1)->text();
    QTest::mouseClick(dialog.SpeedButtonCancel, Qt::LeftButton);
  });
  EXPECT_EQ(count, 422);
  EXPECT_EQ(first, QString::fromLatin1("CH\xC9PICA"));
  EXPECT_EQ(second, "CHOLCHOL");
  EXPECT_FALSE(watchdog.Fired());
}

TEST_F(ListDialog, CancelEscapeEnterAndDoubleClick) {
  EXPECT_EQ(Choose(kPlaces, [&] { QTest::mouseClick(dialog.SpeedButtonCancel, Qt::LeftButton); }), -1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(index, -1);

  text = "x";
  EXPECT_EQ(Choose(kPlaces, [&] { QTest::keyClick(dialog.AreaDigitacion, Qt::Key_Escape); }), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(index, -1);

  EXPECT_EQ(Choose(kPlaces,
                   [&] {
                     QTest::keyClick(dialog.AreaLista, Qt::Key_Down);  // a keyboard selection is a click
                     QTest::keyClick(dialog.AreaLista, Qt::Key_Down);
                     QTest::keyClick(dialog.AreaLista, Qt::Key_Return);
                   }),
            1);
  EXPECT_EQ(text, "calama");
  EXPECT_EQ(index, 0);

  EXPECT_EQ(Choose(kPlaces,
                   [&] {
                     QListWidgetItem* item = dialog.AreaLista->item(3);
                     QRect rect = dialog.AreaLista->visualItemRect(item);
                     QTest::mouseClick(dialog.AreaLista->viewport(), Qt::LeftButton, {}, rect.center());
                     QTest::mouseDClick(dialog.AreaLista->viewport(), Qt::LeftButton, {}, rect.center());
                   }),
            1);
  EXPECT_EQ(text, "COPIAPO");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(dialog.AreaLista->count(), 0) << "double click empties the list";
  EXPECT_FALSE(watchdog.Fired());
}

TEST_F(ListDialog, ControlKeyRestoresTheCurrentEntryFreeTextAndOneEntry) {
  // Backspace first puts the current entry's text back, then deletes a character.
  QString afterBackspace;
  Choose(kPlaces, [&] {
    dialog.AreaDigitacion->setText("cop");
    QTest::keyClick(dialog.AreaDigitacion, Qt::Key_Backspace);
    afterBackspace = dialog.AreaDigitacion->text();
    QTest::mouseClick(dialog.SpeedButtonCancel, Qt::LeftButton);
  });
  EXPECT_EQ(afterBackspace, "COPIAP");

  // Free text: OK returns what was typed and index -1.
  EXPECT_EQ(Choose(
                kPlaces,
                [&] {
                  dialog.AreaDigitacion->setText("otro lugar");
                  QTest::mouseClick(dialog.SpeedButtonOKl, Qt::LeftButton);
                },
                true),
            1);
  EXPECT_EQ(text, "otro lugar");
  EXPECT_EQ(index, -1);

  bool typingEnabled = true;
  EXPECT_EQ(Choose({"UNICO"},
                   [&] {
                     typingEnabled = dialog.AreaDigitacion->isEnabled();
                     QTest::mouseClick(dialog.SpeedButtonOKl, Qt::LeftButton);
                   }),
            1);
  EXPECT_FALSE(typingEnabled);
  EXPECT_EQ(text, "UNICO");
  EXPECT_EQ(index, 0);

  // No entries at all: OK gives nothing chosen.
  EXPECT_EQ(Choose({}, [&] { QTest::mouseClick(dialog.SpeedButtonOKl, Qt::LeftButton); }), 1);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(watchdog.Fired());
}

TEST_F(ListDialog, OutputIsCutToItsSize) {
  std::string longEntry(100, 'L');
  WhenModal([&] { QTest::mouseClick(dialog.SpeedButtonOKl, Qt::LeftButton); });
  dialog.ChooseFromList({longEntry}, text, index, 70, "C", false);
  EXPECT_EQ(text, std::string(69, 'L'));
}

// --- help window ------------------------------------------------------------------

// --- sizes -------------------------------------------------------------------

}  // namespace
}  // namespace atacor
