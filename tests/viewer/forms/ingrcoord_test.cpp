// The coordinate entry dialog, driven offscreen through its controls and keys.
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

}  // namespace
}  // namespace atacor
