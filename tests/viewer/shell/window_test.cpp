// The queries through the real main window and its dialogs: clicks on the
// map, the status panels, "Confirmar Valor", "Buscar Lugar" and "Ayuda",
// over the query fixture's data root loaded as the first region of the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <fstream>

#include "platform/qt/qt_ui.h"
#include "tests/viewer/query/forms/modal.h"
#include "tests/viewer/query/query_fixture.h"
#include "tests/viewer/shell/on_screen.h"
#include "viewer/drawing/graphtools.h"
#include "platform/qt/latin1.h"
#include "viewer/query/querydata.h"
#include "viewer/shell/startupforms.h"

namespace atacor {
namespace {

using namespace querytest;
using testing::ModalWatchdog;
using testing::WhenShown;

class QueryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    previousUi = &CurrentUi();
    SetCurrentUi(&ui);
    forms = std::make_unique<StartupForms>(&ui);
    form = forms->FormPpal.get();
    ui.SetParent(form);
    forms->FormIngrCoordenadas->locale = QLocale::c();
    form->resize(900, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->RegionItems[0]->trigger();
    ASSERT_TRUE(form->State().RegionLoaded());
  }
  void TearDown() override {
    forms.reset();
    SetCurrentUi(previousUi);
  }

  DisplayContext& Context() { return form->State().MainContext(); }
  // The pixel of a map point (metres from the map's corner).
  Point PixelOf(double x, double y) { return WorldToPixel(x, y, Context()); }
  void Move(Point p) { QTest::mouseMove(form->ImageMapa, QPoint(p.x, p.y)); }
  QString Panel(int i) { return form->StatusPanels[i]->text(); }
  std::string ReportText() { return forms->Report->ReportText(); }
  // The report the engine writes for a UTM point.
  std::string ExpectedReport(double X, double Y) {
    QueryData data;
    data.LoadRegion(kRegion);
    TextReport report;
    ReportAtPoint(data.Context(), X, Y, report, ui);
    return report.text;
  }
  // Answers the message box that is about to open, keeping its caption and text.
  void AnswerMessageBox(QString* caption, QString* text) {
    testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                              [caption, text] {
                                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                                *caption = box->windowTitle();
                                *text = box->text();
                                box->accept();
                              });
  }

  QueryFixture fixture;
  QtUi ui;
  Ui* previousUi = nullptr;
  std::unique_ptr<StartupForms> forms;
  TFormPpal* form = nullptr;
  ModalWatchdog watchdog{20000};
};

TEST_F(QueryWindow, StatusPanelsFollowThePointer) {
  Move(PixelOf(10000, 10000));
  EXPECT_EQ(Panel(1), "Zona III");
  EXPECT_EQ(Panel(2), "ARICA");
  Move(PixelOf(60000, 10000));
  EXPECT_EQ(Panel(1), "Zona VII");
  EXPECT_EQ(Panel(2), "GENERAL LAGOS");
  Move(PixelOf(97000, 10000));
  EXPECT_EQ(Panel(1), "Zona no definida");
  EXPECT_EQ(Panel(2), " ");
  Move(PixelOf(20000, 55000));
  EXPECT_EQ(Panel(1), "No definido");
  // While a tool is armed both panels are empty.
  QTest::mouseClick(form->BotonZoomVentana, Qt::LeftButton);
  Move(PixelOf(10000, 10000));
  EXPECT_EQ(Panel(1), "");
  EXPECT_EQ(Panel(2), "");
}

TEST_F(QueryWindow, ClickShowsTheReportWithTheCrossAndLeavesTheMap) {
  Point p = PixelOf(9448, 24538);
  double X = 0, Y = 0;
  ASSERT_TRUE(PixelToUtm(p.x, p.y, Context(), X, Y));
  QImage before = form->ImageMapa->Canvas().Image().copy();
  bool crossShown = false;
  std::string shown;
  WhenShown(forms->Report.get(), [&] {
    shown = ReportText();
    crossShown = form->ImageMapa->Canvas().Image().pixel(p.x + 5, p.y) != before.pixel(p.x + 5, p.y);
    forms->Report->Close1->trigger();
  });
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(shown, ExpectedReport(X, Y));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 29) << "thirty lines";
  EXPECT_NE(shown.find("\nComuna:  ARICA\n"), std::string::npos);
  EXPECT_EQ(forms->Report->windowTitle(), QString::fromUtf8("Evapotranspiración potencial"));
  EXPECT_TRUE(crossShown);
  EXPECT_EQ(form->ImageMapa->Canvas().Image(), before);
}

TEST_F(QueryWindow, ClickOutsideTheZonesWarns) {
  Point p = PixelOf(97000, 10000);
  QString caption, text;
  AnswerMessageBox(&caption, &text);
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  EXPECT_EQ(caption, "ADVERTENCIA");
  EXPECT_EQ(text, "Zona no definida");
  EXPECT_FALSE(forms->Report->isVisible());
}

TEST_F(QueryWindow, TypedPointMovesTheViewAndReports) {
  TFormIngrCoordenadas* dialog = forms->FormIngrCoordenadas.get();
  // Cancelled: nothing changes.
  int views = form->State().Views().count;
  WhenShown(dialog, [&] { QTest::mouseClick(dialog->ButtonCancelar, Qt::LeftButton); });
  form->ConfirmarValor1->trigger();
  EXPECT_EQ(form->State().Views().count, views);

  // A point 40 km square away from the map's edges, so the view is not clamped.
  const double X = CellCentreX(90), Y = CellCentreY(40);
  std::string shown;
  WhenShown(dialog, [&] {
    dialog->EditCoorX->setText(QString::number(X, 'f', 3));
    dialog->EditCoorY->setText(QString::number(Y, 'f', 3));
    WhenShown(forms->Report.get(), [&] {
      shown = ReportText();
      forms->Report->Close1->trigger();
    });
    QTest::mouseClick(dialog->ButtonAceptar, Qt::LeftButton);
  });
  form->ConfirmarValor1->trigger();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(shown, ExpectedReport(X, Y));
  EXPECT_EQ(form->State().Views().count, views + 1);
  // The view is the 40 km square around the point, fitted to the image.
  double x = X - kOriginX, y = Y - kOriginY;
  EXPECT_NEAR(Context().windowXMin, x - 20000, 1.0);
  EXPECT_NEAR(Context().windowYMin, y - 20000, 1.0);
  EXPECT_GE(Context().windowXMax, x + 20000 - 1.0);
  EXPECT_GE(Context().windowYMax, y + 20000 - 1.0);
}

// Under the "Zona no definida" box and under the report of a typed point the
// screen shows what the images hold: the cross, and the view moved onto the
// typed point, in the map and in the overview's frame.
TEST_F(QueryWindow, TheScreenIsUpToDateUnderTheWarningAndTheReport) {
  using shelltest::OnScreen;
  using shelltest::Shown;
  QApplication::processEvents();
  const QImage before = OnScreen(form->ImageMapa);
  QImage mapUnderBox, bitmapUnderBox;
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                            [&] {
                              mapUnderBox = OnScreen(form->ImageMapa);
                              bitmapUnderBox = Shown(form->ImageMapa->Canvas().Image(), form->ImageMapa);
                              QApplication::activeModalWidget()->close();
                            });
  const Point p = PixelOf(97000, 10000);
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  ASSERT_FALSE(mapUnderBox.isNull());
  EXPECT_NE(bitmapUnderBox, before) << "the cross is drawn";
  EXPECT_EQ(mapUnderBox, bitmapUnderBox) << "and on screen under the box";

  TFormIngrCoordenadas* dialog = forms->FormIngrCoordenadas.get();
  QImage mapUnderReport, bitmapUnderReport, overviewUnderReport, overviewBitmap;
  WhenShown(dialog, [&] {
    dialog->EditCoorX->setText(QString::number(CellCentreX(90), 'f', 3));
    dialog->EditCoorY->setText(QString::number(CellCentreY(40), 'f', 3));
    WhenShown(forms->Report.get(), [&] {
      mapUnderReport = OnScreen(form->ImageMapa);
      bitmapUnderReport = Shown(form->ImageMapa->Canvas().Image(), form->ImageMapa);
      overviewUnderReport = OnScreen(form->ImageEsquema);
      overviewBitmap = Shown(form->ImageEsquema->Canvas().Image(), form->ImageEsquema);
      forms->Report->Close1->trigger();
    });
    QTest::mouseClick(dialog->ButtonAceptar, Qt::LeftButton);
  });
  const QImage overviewBefore = OnScreen(form->ImageEsquema);
  form->ConfirmarValor1->trigger();
  EXPECT_FALSE(watchdog.Fired());
  ASSERT_FALSE(mapUnderReport.isNull());
  EXPECT_NE(bitmapUnderReport, before) << "the view moved";
  EXPECT_EQ(mapUnderReport, bitmapUnderReport) << "and the screen shows it under the report";
  EXPECT_NE(overviewBitmap, overviewBefore) << "the overview frame moved";
  EXPECT_EQ(overviewUnderReport, overviewBitmap);
}

TEST_F(QueryWindow, PlaceSearchOneSeveralAndNone) {
  TFormIngresoTexto* text = forms->FormIngresoTexto.get();
  TSeleccion* list = forms->Seleccion.get();
  auto typeSearch = [&](const QString& what) {
    WhenShown(text, [&, what] {
      text->EditTexto->setText(what);
      QTest::mouseClick(text->SpeedButtonAceptar, Qt::LeftButton);
    });
  };

  // One match: no list (its caption stays as it was), the view moves onto the river.
  list->setWindowTitle("sin usar");
  typeSearch("lluta");
  form->ButtonBuscarLugar->click();
  EXPECT_EQ(list->windowTitle(), "sin usar");
  EXPECT_NEAR(Context().windowXMin, 39000, 1.0);
  EXPECT_NEAR(Context().windowYMin, 4000, 1.0);

  // Several: the list, typing jumps, Cancel keeps the view.
  const DisplayContext before = Context();
  QString jumped;
  typeSearch("a");
  WhenShown(list, [&] {
    QTest::keyClicks(list->AreaDigitacion, "gen");
    jumped = list->AreaLista->currentItem()->text();
    QTest::mouseClick(list->SpeedButtonCancel, Qt::LeftButton);
  });
  form->ButtonBuscarLugar->click();
  EXPECT_TRUE(jumped.startsWith("GENERAL LAGOS")) << jumped.toStdString();
  EXPECT_EQ(Context().windowXMin, before.windowXMin);
  EXPECT_EQ(Context().windowYMin, before.windowYMin);

  // Several again, OK on the typed jump: the comuna 102 (x 30000..70000).
  typeSearch("a");
  WhenShown(list, [&] {
    QTest::keyClicks(list->AreaDigitacion, "gen");
    QTest::mouseClick(list->SpeedButtonOKl, Qt::LeftButton);
  });
  form->ButtonBuscarLugar->click();
  EXPECT_LE(Context().windowXMin, 30000);
  EXPECT_GE(Context().windowXMax, 70000);
  EXPECT_LT(Context().windowXMax - Context().windowXMin, 100000) << "zoomed in, not the whole map";

  // None: the message with the trimmed, upper-cased text.
  QString caption, message;
  WhenShown(text, [&] {
    text->EditTexto->setText("  zzz");
    AnswerMessageBox(&caption, &message);
    QTest::mouseClick(text->SpeedButtonAceptar, Qt::LeftButton);
  });
  form->ButtonBuscarLugar->click();
  EXPECT_EQ(caption, "TEXTO NO ENCONTRADO");
  EXPECT_EQ(message, "ZZZ");
  EXPECT_FALSE(watchdog.Fired());
}

TEST_F(QueryWindow, HelpListsTopicsSortedAndOpensTheChosenFile) {
  std::ofstream("RuvelHelp.ind") << "zeta.txt Zeta al final\nalfa.rtf   alfa primero\nmedio.txt Medio\n";
  std::ofstream("zeta.txt") << "Texto de zeta";
  std::ofstream("alfa.rtf") << "{\\rtf1 {\\b Alfa} en RTF}";
  std::ofstream("medio.txt") << "Texto medio";
  TSeleccion* list = forms->Seleccion.get();
  QStringList shown;
  QString topic;
  WhenShown(list, [&] {
    for (int i = 0; i < list->AreaLista->count(); ++i) shown << list->AreaLista->item(i)->text();
    WhenShown(forms->HelpForm.get(), [&] {
      topic = forms->HelpForm->RichEdit1->toPlainText();
      QTest::keyClick(forms->HelpForm.get(), Qt::Key_Escape);
    });
    QTest::keyClicks(list->AreaDigitacion, "me");
    QTest::keyClick(list->AreaDigitacion, Qt::Key_Return);
  });
  form->Ayuda1->trigger();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(list->windowTitle(), "TEMAS DE AYUDA");
  EXPECT_EQ(shown, (QStringList{"alfa primero", "Medio", "Zeta al final"}));
  EXPECT_EQ(topic, "Texto medio");
  EXPECT_FALSE(forms->HelpForm->isVisible());
}

}  // namespace
}  // namespace atacor
