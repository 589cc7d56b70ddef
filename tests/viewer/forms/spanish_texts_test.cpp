// One language on screen: Qt's own dialogs and buttons in Spanish once its
// translations are installed, the menus of the report and chart windows in
// Spanish, and the coordinate dialog naming what it takes (metres,
// kilometres or degrees) whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/qt/qt_ui.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/forms/ingrcoord.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/forms/reporte.h"
#include "viewer/shell/translations.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenShown;

QStringList ButtonTexts(QWidget* dialog) {
  QStringList texts;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible()) texts << button->text().remove('&');
  return texts;
}

TEST(SpanishTexts, QtsDialogsSpeakSpanish) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm"))
    GTEST_SKIP() << "Qt's Spanish translations are not installed";
  const std::unique_ptr<QTranslator> spanish = InstallSpanishQtTexts();
  ASSERT_NE(spanish, nullptr);
  ModalWatchdog watchdog(10000);

  QtUi ui;
  QStringList question;
  QImage shot;
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; }, [&] {
    QWidget* box = QApplication::activeModalWidget();
    question = ButtonTexts(box);
    shot = box->grab().toImage();
    qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(ui.AskYesNo("PREGUNTA", "\xBFSeguir?"));
  question.sort();
  EXPECT_EQ(question, (QStringList{"No", QString::fromUtf8("Sí")}));
  EXPECT_FALSE(shot.isNull());

  TReport report;
  QStringList save;
  QString title;
  WhenShown(report.SaveDialogReporte, [&] {
    save = ButtonTexts(report.SaveDialogReporte);
    title = report.SaveDialogReporte->windowTitle();
    report.SaveDialogReporte->reject();
  });
  report.Save1->trigger();
  EXPECT_TRUE(save.contains("Guardar")) << save.join("|").toStdString();
  EXPECT_TRUE(save.contains("Cancelar")) << save.join("|").toStdString();
  for (const char* english : {"Save", "Cancel", "Open"}) EXPECT_FALSE(save.contains(english)) << english;
  EXPECT_FALSE(watchdog.Fired());
}

TEST(SpanishTexts, MenusOfTheReportAndChartWindowsAreSpanish) {
  TReport report;
  QStringList menu;
  for (QAction* action : report.MainMenu1->actions()) menu << action->text();
  EXPECT_EQ(menu, (QStringList{"Imprimir", "Guardar", "Cerrar", QString::fromUtf8("Gráfico"), "Exportar PDF",
                               "Exportar CSV"}));
  TGraphForm chart;
  EXPECT_EQ(chart.Print1->text(), "Imprimir");
  EXPECT_EQ(chart.Close1->text(), "Cerrar");
}

// The coordinate dialog says what it takes, and shows its labels whole.
TEST(SpanishTexts, CoordinateDialogNamesMetresKilometresAndDegrees) {
  TFormIngrCoordenadas dialog;
  EXPECT_EQ(dialog.windowTitle(), "Ingrese coordenadas: UTM huso 19 o grados");
  EXPECT_EQ(dialog.Label1->text(), "Este X (m o km) o longitud");
  EXPECT_EQ(dialog.Label2->text(), "Norte Y (m o km) o latitud");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  for (QLabel* label : {dialog.Label1, dialog.Label2}) {
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    // The text is painted to its end: dark pixels reach past 90 % of its advance.
    const QImage shot = label->grab().toImage();
    int right = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (qGray(shot.pixel(x, y)) < 100) right = std::max(right, x);
    EXPECT_GT(right, label->fontMetrics().horizontalAdvance(label->text()) * 9 / 10);
  }
  EXPECT_GE(dialog.width(), CaptionWidth(dialog.windowTitle()));
  dialog.hide();
}

}  // namespace
}  // namespace atacor
