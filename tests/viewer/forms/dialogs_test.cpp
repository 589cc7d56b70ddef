// The coordinate entry, text entry, list selection and help dialogs, driven
// offscreen through their controls and keys.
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

// --- coordinate entry ---------------------------------------------------------

struct CoordinateCase {
  const char* name;
  QLocale locale;
  QString x, y;
  bool accepted;
  double expectX, expectY;
};

TEST(CoordinateDialog, AcceptsNumbersOfTheRegionalSettingsOnly) {
  const QLocale c = QLocale::c();
  const QLocale german(QLocale::German, QLocale::Germany);
  const CoordinateCase cases[] = {
      {"point, C locale", c, "345000.5", "7950000", true, 345000.5, 7950000},
      {"blanks around", c, "  345000 ", "7950000 ", true, 345000, 7950000},
      {"negative", c, "-1500", "8000000", true, -1500, 8000000},
      {"comma, German", german, "345000,5", "7950000,25", true, 345000.5, 7950000.25},
      {"comma in C is no number", c, "345000,5", "7950000", false, 0, 0},
      {"group point in German", german, "345.000", "7950000", false, 0, 0},
      {"text", c, "abc", "1", false, 0, 0},
      {"empty", c, "", "1", false, 0, 0},
      {"huge", c, "1e400", "1", false, 0, 0},
      {"letter in Y", c, "345000", "79x0000", false, 345000, 0},
      {"kilometres as the status bar shows", c, "345.5", "6300.25", true, 345500, 6300250},
      {"kilometres, German", german, "345,5", "6300,25", true, 345500, 6300250},
      {"lowest kilometres", c, "300", "1000", true, 300000, 1000000},
      {"highest kilometres", c, "300", "10000", true, 300000, 10000000},
      {"northing between degrees and kilometres", c, "345000", "500", false, 345000, 0},
      {"northing between kilometres and metres", c, "345000", "999999", false, 345000, 0},
      {"longitude beyond 180", c, "-190", "-33", false, -190, 0},
      {"an angle is no kilometre", c, "70 38 54 W", "6300", false, 0, 0},
      {"two latitudes", c, "33 S", "34 S", false, 0, 0},
  };
  for (const CoordinateCase& k : cases) {
    RecordingUi ui;
    ModalWatchdog watchdog;
    TFormIngrCoordenadas dialog;
    dialog.locale = k.locale;
    double X = 0, Y = 0;
    int result = 99;
    bool openAfterAceptar = false;
    WhenModal([&] {
      dialog.EditCoorX->setText(k.x);
      dialog.EditCoorY->setText(k.y);
      QTest::mouseClick(dialog.ButtonAceptar, Qt::LeftButton);
      openAfterAceptar = dialog.isVisible();
      if (openAfterAceptar) QTest::mouseClick(dialog.ButtonCancelar, Qt::LeftButton);
    });
    int returned = dialog.AskCoordinates(X, Y, result);
    EXPECT_FALSE(watchdog.Fired()) << k.name;
    EXPECT_EQ(returned, result) << k.name;
    if (k.accepted) {
      EXPECT_EQ(result, 1) << k.name;
      EXPECT_FALSE(openAfterAceptar) << k.name;
      EXPECT_TRUE(ui.messages.empty()) << k.name;
    } else {
      // The error box names the text; the dialog stayed open until "Cancelar".
      EXPECT_TRUE(openAfterAceptar) << k.name;
      EXPECT_EQ(result, -1) << k.name;
      ASSERT_EQ(ui.messages.size(), 1u) << k.name;
      EXPECT_NE(ui.messages[0].text.find("'"), std::string::npos) << k.name;
    }
    EXPECT_EQ(X, k.expectX) << k.name << ": an X converted before a bad Y stays stored";
    EXPECT_EQ(Y, k.expectY) << k.name;
  }
}

// Latitude and longitude in every notation the boxes take give the UTM point of
// the same place.
TEST(CoordinateDialog, GeographicNotationsGiveTheSameUtmPoint) {
  const double lon = -(70 + 38 / 60.0 + 54 / 3600.0), lat = -(33 + 27 / 60.0 + 1 / 3600.0);
  double expectX = 0, expectY = 0;
  ASSERT_TRUE(LonLatToUtm(lon, lat, expectX, expectY));
  const QLocale c = QLocale::c();
  const QLocale spanish(QLocale::Spanish, QLocale::Chile);
  const struct {
    const char* name;
    QLocale locale;
    QString x, y;
  } cases[] = {
      {"decimal degrees", c, "-70.64833333333", "-33.45027777778"},
      {"decimal degrees, decimal comma", spanish, "-70,64833333333", "-33,45027777778"},
      {"symbols and letters", c, QString::fromUtf8("70\u00b038'54\" W"), QString::fromUtf8("33\u00b027'01\" S")},
      {"blanks and oeste", c, "70 38 54 O", "33 27 01 S"},
      {"colons and signs", c, "-70:38:54", "-33:27:01"},
      {"latitude first, by its letter", c, QString::fromUtf8("33\u00ba27'01'' S"), "70 38 54 W"},
      {"degrees and decimal minutes", c, "-70 38.9", "-33 27.01666666667"},
  };
  for (const auto& k : cases) {
    RecordingUi ui;
    ModalWatchdog watchdog;
    TFormIngrCoordenadas dialog;
    dialog.locale = k.locale;
    double X = 0, Y = 0;
    int result = 0;
    WhenModal([&] {
      dialog.EditCoorX->setText(k.x);
      dialog.EditCoorY->setText(k.y);
      QTest::mouseClick(dialog.ButtonAceptar, Qt::LeftButton);
      if (dialog.isVisible()) QTest::mouseClick(dialog.ButtonCancelar, Qt::LeftButton);
    });
    dialog.AskCoordinates(X, Y, result);
    EXPECT_EQ(result, 1) << k.name;
    EXPECT_TRUE(ui.messages.empty()) << k.name;
    EXPECT_NEAR(X, expectX, 0.01) << k.name;
    EXPECT_NEAR(Y, expectY, 0.01) << k.name;
    EXPECT_FALSE(watchdog.Fired()) << k.name;
  }
}

TEST(CoordinateDialog, CancelEscapeEnterAndKeptTexts) {
  RecordingUi ui;
  ModalWatchdog watchdog;
  TFormIngrCoordenadas dialog;
  dialog.locale = QLocale::c();
  double X = 11, Y = 22;
  int result = 0;
  WhenModal([&] {
    dialog.EditCoorX->setText("345000");
    dialog.EditCoorY->setText("6300000");
    QTest::mouseClick(dialog.ButtonCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(dialog.AskCoordinates(X, Y, result), -1);
  EXPECT_EQ(X, 11);
  EXPECT_EQ(Y, 22);

  QString keptX, keptY;
  WhenModal([&] {
    keptX = dialog.EditCoorX->text();
    keptY = dialog.EditCoorY->text();
    QTest::keyClick(dialog.EditCoorY, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.AskCoordinates(X, Y, result), 0);
  EXPECT_EQ(keptX, "345000");
  EXPECT_EQ(keptY, "6300000");
  EXPECT_EQ(X, 11);

  WhenModal([&] { QTest::keyClick(dialog.EditCoorX, Qt::Key_Return); });
  EXPECT_EQ(dialog.AskCoordinates(X, Y, result), 1);
  EXPECT_EQ(X, 345000);
  EXPECT_EQ(Y, 6300000);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_TRUE(ui.messages.empty());
}

// --- text entry -----------------------------------------------------------------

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

TEST(HelpWindow, ShowsRunsAndClosesWithEscape) {
  ModalWatchdog watchdog;
  THelpForm help;
  EXPECT_EQ(help.windowTitle(), "AYUDA");
  RtfDocument document = ReadRtf("{\\rtf1 Normal {\\b Negrita} {\\i Cursiva}\\par Segunda\\tab l\\'ednea}");
  bool boldSeen = false, italicSeen = false;
  QString text;
  WhenModal([&] {
    text = help.RichEdit1->toPlainText();
    QTextBlock first = help.RichEdit1->document()->firstBlock();
    for (auto it = first.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      if (fragment.text() == "Negrita") boldSeen = fragment.charFormat().fontWeight() == QFont::Bold;
      if (fragment.text() == "Cursiva") italicSeen = fragment.charFormat().fontItalic();
    }
    QTest::keyClick(&help, Qt::Key_Escape);
  });
  help.ShowHelpTopic(document);
  EXPECT_EQ(text, QString::fromUtf8("Normal Negrita Cursiva\nSegunda\tlínea"));
  EXPECT_TRUE(boldSeen);
  EXPECT_TRUE(italicSeen);
  EXPECT_FALSE(help.isVisible());
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
