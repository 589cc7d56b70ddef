// The queries through the real main window and its dialogs: clicks on the
// map, the status panels, "Confirmar Valor", "Buscar Lugar" and "Ayuda", the
// report window with and without a crop, over the query fixture's data root
// loaded as the first region of the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/encoding.h"
#include "formats/layer_writer.h"
#include "platform/qt/latin1.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_ui.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/forms/modal.h"
#include "tests/viewer/query/query_fixture.h"
#include "tests/viewer/shell/query_window.h"
#include "tests/viewer/shell/on_screen.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/query/geographic.h"
#include "viewer/query/querydata.h"
#include "viewer/shell/startupforms.h"
#include "viewer/report/reporttext.h"

namespace atacor {
namespace {

using namespace querytest;
using testing::ModalWatchdog;
using testing::WhenShown;

TEST_F(QueryWindow, StatusPanelsFollowThePointer) {
  Move(PixelOf(10000, 10000));
  EXPECT_EQ(Panel(1), "Zona III");
  EXPECT_EQ(Panel(2), "ARICA");
  Move(PixelOf(60000, 10000));
  EXPECT_EQ(Panel(1), "Zona VII");
  EXPECT_EQ(Panel(2), "GENERAL LAGOS");
  // A point with neither zone nor comuna: the zone panel says so in words, while the comuna panel
  // holds a single space. That differs from the empty text both panels get while a tool is armed.
  Move(PixelOf(97000, 10000));
  EXPECT_EQ(Panel(1), "Zona no definida");
  EXPECT_EQ(Panel(2), " ");
  // This point gives "No definido", a different text from the "Zona no definida" above, so the two
  // cases must stay distinct.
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
  // The pixel is turned back into UTM because PixelOf lands on whole pixels: the click reports the
  // point of the pixel, which may lie some metres from 9448, 24538.
  ASSERT_TRUE(PixelToUtm(p.x, p.y, Context(), X, Y));
  // A deep copy, so that drawing on the canvas during the click can't change the reference
  // picture.
  QImage before = form->ImageMapa->Canvas().Image().copy();
  bool crossShown = false;
  std::string shown;
  WhenShown(forms->Report.get(), [&] {
    shown = ReportText();
    // Sampled five pixels right of the centre, on the horizontal stroke. At the centre itself the
    // two inverting strokes overlap and the second restores the colour, so a drawn cross could
    // look like none.
    crossShown = form->ImageMapa->Canvas().Image().pixel(p.x + 5, p.y) != before.pixel(p.x + 5, p.y);
    forms->Report->Close1->trigger();
  });
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(shown, ExpectedReport(X, Y));
  // The last line has no line break after it, so thirty lines hold 29 breaks.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 29) << "thirty lines";
  EXPECT_NE(shown.find("\nComuna:  ARICA\n"), std::string::npos);
  EXPECT_EQ(forms->Report->windowTitle(), QString::fromUtf8("Evapotranspiración potencial"));
  EXPECT_TRUE(crossShown);
  // Equality over the whole image shows that the cross is gone again after the report closes and
  // that nothing else was redrawn differently.
  EXPECT_EQ(form->ImageMapa->Canvas().Image(), before);
}

TEST_F(QueryWindow, ClickOutsideTheZonesWarns) {
  Point p = PixelOf(97000, 10000);
  QString caption, text;
  // Armed before the press, which doesn't return until the box has been answered.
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
  EXPECT_NEAR(Context().window.xMin, x - 20000, 1.0);
  EXPECT_NEAR(Context().window.yMin, y - 20000, 1.0);
  EXPECT_GE(Context().window.xMax, x + 20000 - 1.0);
  EXPECT_GE(Context().window.yMax, y + 20000 - 1.0);
}

// Under the "Zona no definida" box and under the report of a typed point the
// screen shows what the images hold: the cross, and the view moved onto the
// typed point, in the map and in the overview's frame.
TEST_F(QueryWindow, TheScreenIsUpToDateUnderTheWarningAndTheReport) {
  using shelltest::OnScreen;
  using shelltest::Shown;
  // Lets pending paints finish, so that the reference grab shows the settled map.
  QApplication::processEvents();
  const QImage before = OnScreen(form->ImageMapa);
  QImage mapUnderBox, bitmapUnderBox;
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                            [&] {
                              // Both pictures are taken while the box is still open, since a
                              // repaint after it closes would hide a late screen update.
                              mapUnderBox = OnScreen(form->ImageMapa);
                              bitmapUnderBox = Shown(form->ImageMapa->Canvas().Image(), form->ImageMapa);
                              QApplication::activeModalWidget()->close();
                            });
  const Point p = PixelOf(97000, 10000);
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  // A null image means the callback never ran; without this check the comparisons below would say
  // nothing about the box.
  ASSERT_FALSE(mapUnderBox.isNull());
  // The two checks need each other: the first proves that the bitmap changed, the second that the
  // change reached the screen. If nothing had been drawn at all, the second alone would still
  // pass.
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
  // Still the overview before the move, although it is grabbed after the callbacks were armed:
  // they run only once the trigger on the next line opens the dialog.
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
  EXPECT_NEAR(Context().window.xMin, 39000, 1.0);
  EXPECT_NEAR(Context().window.yMin, 4000, 1.0);

  // Several: the list, typing jumps, Cancel keeps the view.
  const RenderJob before = Context();
  QString jumped;
  typeSearch("a");
  WhenShown(list, [&] {
    QTest::keyClicks(list->AreaDigitacion, "gen");
    jumped = list->AreaLista->currentItem()->text();
    QTest::mouseClick(list->SpeedButtonCancel, Qt::LeftButton);
  });
  form->ButtonBuscarLugar->click();
  EXPECT_TRUE(jumped.startsWith("GENERAL LAGOS")) << jumped.toStdString();
  EXPECT_EQ(Context().window.xMin, before.window.xMin);
  EXPECT_EQ(Context().window.yMin, before.window.yMin);

  // Several again, OK on the typed jump: the comuna 102 (x 30000..70000).
  typeSearch("a");
  WhenShown(list, [&] {
    QTest::keyClicks(list->AreaDigitacion, "gen");
    QTest::mouseClick(list->SpeedButtonOKl, Qt::LeftButton);
  });
  form->ButtonBuscarLugar->click();
  EXPECT_LE(Context().window.xMin, 30000);
  EXPECT_GE(Context().window.xMax, 70000);
  EXPECT_LT(Context().window.xMax - Context().window.xMin, 100000) << "zoomed in, not the whole map";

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
  // Each index line is a file name, blanks and a title; the three blanks before "alfa primero"
  // must not show up in the list. The streams are temporaries, closed at the end of their
  // statements, so the files are complete before the menu item is triggered.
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
    // Typing "me" jumps to "Medio" and Return accepts it. The help form's callback is already
    // armed, since it opens as a result of that key.
    QTest::keyClicks(list->AreaDigitacion, "me");
    QTest::keyClick(list->AreaDigitacion, Qt::Key_Return);
  });
  form->Ayuda1->trigger();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(list->windowTitle(), "TEMAS DE AYUDA");
  // The order ignores case: by character codes "Medio" and "Zeta al final" would come before "alfa
  // primero".
  EXPECT_EQ(shown, (QStringList{"alfa primero", "Medio", "Zeta al final"}));
  EXPECT_EQ(topic, "Texto medio");
  EXPECT_FALSE(forms->HelpForm->isVisible());
}

// "12°34'56.7890\" S": degrees, minutes and seconds with four decimals.
QString SexagesimalText(double value, char positive, char negative) {
  // Works on the absolute value in seconds and leaves the sign to the letter. For -33.5125 the
  // total is 120645: 33 degrees take 118800, the remaining 1845 give 30 minutes, and 45 seconds
  // are left, so the text is 33°30'45.0000" with the negative letter.
  const double total = std::fabs(value) * 3600;
  const int degrees = static_cast<int>(total / 3600);
  const int minutes = static_cast<int>((total - degrees * 3600.0) / 60);
  const double seconds = total - degrees * 3600.0 - minutes * 60.0;
  char text[64];
  // The width of 7 counts the point and the four decimals, so seconds below ten get a leading
  // zero: 5.5 becomes 05.5000.
  std::snprintf(text, sizeof text, "%d\u00b0%02d'%07.4f\" %c", degrees, minutes, seconds, value < 0 ? negative : positive);
  return QString::fromUtf8(text);
}

// The three notations the coordinate boxes take besides metres all give the
// report of the UTM point they name.
TEST_F(QueryWindow, TypedKilometresAndGeographicCoordinatesGiveTheReportOfThePoint) {
  TFormIngrCoordenadas* dialog = forms->FormIngrCoordenadas.get();
  const double X = CellCentreX(90), Y = CellCentreY(40);
  double lon = 0, lat = 0;
  ASSERT_TRUE(UtmToLonLat(X, Y, lon, lat));
  const std::string expected = ExpectedReport(X, Y);
  // An empty expected report would match a report that never opened, so it is ruled out before the
  // loop.
  ASSERT_FALSE(expected.empty());
  // The decimals keep each notation within a few millimetres of the point: six on kilometres are a
  // millimetre, and four on seconds of arc about three. The reports are compared as whole texts,
  // so coarser input could change them.
  const struct {
    const char* name;
    QString x, y;
  } cases[] = {
      {"kilometres", QString::number(X / 1000, 'f', 6), QString::number(Y / 1000, 'f', 6)},
      {"decimal degrees", QString::number(lon, 'f', 10), QString::number(lat, 'f', 10)},
      {"degrees, minutes and seconds", SexagesimalText(lon, 'E', 'W'), SexagesimalText(lat, 'N', 'S')},
  };
  for (const auto& k : cases) {
    // Declared inside the loop, so a notation that is refused leaves it empty instead of keeping
    // the previous report.
    std::string shown;
    WhenShown(dialog, [&] {
      dialog->EditCoorX->setText(k.x);
      dialog->EditCoorY->setText(k.y);
      WhenShown(forms->Report.get(), [&] {
        shown = ReportText();
        forms->Report->Close1->trigger();
      });
      QTest::mouseClick(dialog->ButtonAceptar, Qt::LeftButton);
    });
    form->ConfirmarValor1->trigger();
    EXPECT_EQ(shown, expected) << k.name << ": " << k.x.toStdString() << " " << k.y.toStdString();
  }
  EXPECT_FALSE(watchdog.Fired());
}

// Answers the export dialog of the report window with a path.
void AnswerExportDialog(TReport& report, const QString& path) {
  // Has to be called just before the export action that opens the dialog. The path is captured by
  // value because the callback runs after this function has returned; the report is captured by
  // reference and must still exist then.
  WhenShown(report.ExportDialog, [&report, path] {
    QPushButton* save = testing::TypeFileName(report.ExportDialog, path);
    ASSERT_NE(save, nullptr);
    save->click();
  });
}

// Returns just the output, not the exit status: a command that fails shows up through the text its
// caller then misses.
std::string CommandOutput(const std::string& command) { return fixtures::RunCommand(command).out; }

// The report's last twelve lines: month, mm, m3/ha.
struct MonthRow {
  std::string month;
  double mm = 0, m3 = 0;
};
std::vector<MonthRow> ReportMonths(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<MonthRow> rows;
  // With fewer than twelve lines the unsigned subtraction wraps to a huge index, the loop doesn't
  // run and the result is empty.
  for (size_t i = lines.size() - 12; i < lines.size(); ++i) {
    MonthRow row;
    char month[32] = {};
    // A line that doesn't parse still adds a row, with an empty month, so the rows keep their
    // places and the comparison by month index fails where the line is wrong.
    if (std::sscanf(lines[i].c_str(), "%31s %lf %lf", month, &row.mm, &row.m3) == 3) row.month = month;
    rows.push_back(row);
  }
  return rows;
}

double MeanDifference(const QImage& a, const QImage& b) {
  // Images of different size give a value far above any tolerance, so the caller's comparison
  // fails without reading pixels out of range.
  if (a.size() != b.size()) return 1e9;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  // The mean per colour channel, on the scale 0 to 255: if one channel is off by 6 in every pixel,
  // the result is 2.
  return sum / (3.0 * a.width() * a.height());
}

TEST_F(QueryWindow, ReportShowsItsChartAndExportsPdfAndCsv) {
  TReport* report = forms->Report.get();
  TGraphForm* chart = forms->GraphForm.get();
  const QString dir = QString::fromStdString(fixture.root());
  const QString csvPath = dir + "/meses.csv", pdfPath = dir + "/informe.pdf";
  Point p = PixelOf(9448, 24538);
  double X = 0, Y = 0;
  ASSERT_TRUE(PixelToUtm(p.x, p.y, Context(), X, Y));
  // Before any report there is nothing to export.
  EXPECT_FALSE(report->ExportCsv(dir + "/nada.csv"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/nada.csv"));

  std::string shown;
  std::vector<float> charted;
  int seriesPixels = 0;
  WhenShown(report, [&] {
    shown = ReportText();
    WhenShown(chart, [&] {
      for (int m = 0; m < chart->pointCount; ++m) charted.push_back(chart->values[0][m]);
      QImage picture = chart->ImageGrafico->grab().toImage();
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          if ((picture.pixel(x, y) & 0xFFFFFF) == 0x0000C0) ++seriesPixels;  // the series' blue
      chart->Close1->trigger();
    });
    report->Grafico1->trigger();
    AnswerExportDialog(*report, csvPath);
    report->ExportarCSV1->trigger();
    AnswerExportDialog(*report, pdfPath);
    report->ExportarPDF1->trigger();
    report->Close1->trigger();
  });
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  EXPECT_FALSE(watchdog.Fired());
  ASSERT_EQ(shown, ExpectedReport(X, Y));
  const std::vector<MonthRow> months = ReportMonths(shown);

  // The chart: the twelve monthly mm of the report, drawn.
  ASSERT_EQ(charted.size(), 12u);
  for (int m = 0; m < 12; ++m) EXPECT_NEAR(charted[m], months[m].mm, 0.5) << kMonthNames[m];
  EXPECT_GT(seriesPixels, 50);

  // The CSV: a header, then month, mm and m3/ha as the report gives them.
  std::ifstream csvFile(csvPath.toStdString());
  std::vector<std::string> rows;
  for (std::string line; std::getline(csvFile, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0], "Mes,mm,m3/ha\r");
  for (int m = 0; m < 12; ++m) {
    char month[32] = {};
    double mm = -1, m3 = -1;
    ASSERT_EQ(std::sscanf(rows[m + 1].c_str(), "%31[^,],%lf,%lf", month, &mm, &m3), 3) << rows[m + 1];
    EXPECT_EQ(std::string(month), months[m].month);
    EXPECT_LE(std::abs(mm - months[m].mm), 0.5 + 1e-9) << month;
    EXPECT_EQ(m3, months[m].m3) << month;
  }

  // Files that cannot be written are failures, not silent successes.
  EXPECT_FALSE(report->ExportPdf(dir + "/no-such-folder/informe.pdf"));
  EXPECT_FALSE(report->ExportCsv(dir + "/no-such-folder/meses.csv"));

  // The PDF: one A4 page whose text holds the report's lines and the point's
  // latitude and longitude, and whose pictures are the map excerpt and the chart.
  const std::string pdf = pdfPath.toStdString();
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  int pages = 0;
  if (size_t at = info.find("Pages:"); at != std::string::npos) pages = std::atoi(info.c_str() + at + 6);
  EXPECT_EQ(pages, 1) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  double lon = 0, lat = 0;
  ASSERT_TRUE(UtmToLonLat(X, Y, lon, lat));
  for (const std::string& expected :
       {std::string("INFORME DE EVAPOTRANSPIRACI\u00d6N POTENCIAL"), std::string("Comuna: ARICA"),
        "Latitud " + FormatLatitudeDms(lat, TextEncoding::kUtf8),
        "Longitud " + FormatLongitudeDms(lon, TextEncoding::kUtf8),
        std::string("Distribuci\u00f3n por mes de la evapotranspiraci\u00f3n potencial")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  for (const MonthRow& row : months) {
    char line[64];
    std::snprintf(line, sizeof line, "%.0f", row.m3);
    size_t at = text.find(row.month);
    ASSERT_NE(at, std::string::npos) << row.month;
    EXPECT_NE(text.substr(at, 80).find(line), std::string::npos) << row.month;
  }
  const std::string prefix = fixture.root() + "/pagina";
  ASSERT_EQ(std::system(("pdfimages -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
  QImage map, graph;
  for (const QFileInfo& file : QDir(dir).entryInfoList({"pagina-*.png"})) {
    QImage image(file.absoluteFilePath());
    if (image.size() == QSize(800, 800)) map = image.convertToFormat(QImage::Format_RGB32);
    if (image.size() == QSize(900, 800)) graph = image;
  }
  ASSERT_FALSE(map.isNull()) << "the map excerpt";
  ASSERT_FALSE(graph.isNull()) << "the chart";
  // The excerpt is the map around the point as the map drawing draws it, with
  // the cross marker and the scale bar; the window's own map is untouched.
  const QImage windowMap = form->ImageMapa->Canvas().Image().copy();
  const RenderJob before = Context();
  QImage excerpt;
  ASSERT_TRUE(report->mapExcerpt(X, Y, excerpt));
  EXPECT_EQ(form->ImageMapa->Canvas().Image(), windowMap);
  EXPECT_EQ(Context().window.xMin, before.window.xMin);
  EXPECT_EQ(Context().scaleX, before.scaleX);
  EXPECT_LT(MeanDifference(map, excerpt.convertToFormat(QImage::Format_RGB32)), 2.0);
  // 40 km of ground across, with the point inside.
  QtCanvas plain(800, 800);
  const std::optional<RenderJob> used = form->State().ExcerptJob(plain, X, Y, 40000);
  ASSERT_TRUE(used.has_value());
  ASSERT_TRUE(form->State().DrawExcerpt(plain, X, Y, 40000));
  EXPECT_NEAR(used->window.Width(), 40000, 1.0);
  EXPECT_NEAR(used->window.Height(), 40000, 1.0);
  EXPECT_TRUE(used->window.Contains(X - kOriginX, Y - kOriginY));
  // A job of its own at the excerpt's size; the map image's job keeps the image's size.
  EXPECT_EQ(used->pixelWidth, plain.Width());
  EXPECT_EQ(used->pixelHeight, plain.Height());
  EXPECT_EQ(Context().pixelWidth, form->ImageMapa->Canvas().Width());
  EXPECT_EQ(Context().pixelHeight, form->ImageMapa->Canvas().Height());
  // The cross marker inverts the white land to black: a horizontal and a
  // vertical stroke of about 50 pixels that cross (where they overlap the
  // second inversion gives white back), above the scale bar's corner.
  auto dark = [&](int x, int y) { return qGray(map.pixel(x, y)) < 64; };
  int crossY = -1, crossX = -1, best = 0;
  for (int y = 0; y < 700; ++y) {
    int count = 0;
    long sumX = 0;
    for (int x = 0; x < map.width(); ++x)
      if (dark(x, y)) {
        ++count;
        sumX += x;
      }
    if (count > best) {
      best = count;
      crossY = y;
      crossX = static_cast<int>(sumX / count);
    }
  }
  EXPECT_GE(best, 40) << "a horizontal stroke";
  ASSERT_GE(crossY, 0);
  int vertical = 0;
  for (int y = std::max(crossY - 30, 0); y < std::min(crossY + 30, map.height()); ++y)
    if (dark(crossX, y) || dark(crossX - 1, y) || dark(crossX + 1, y)) ++vertical;
  EXPECT_GE(vertical, 40) << "a vertical stroke through its middle";
}

// --- the report window with a crop --------------------------------------------

const char kCropTable[] =
    "cultivo; vid de mesa; 0.30; 0.85; 0.45; 20; 50; 75; 60; 01/09; 0.15; goteo\n"
    "cultivo; ma\xEDz; 0.30; 1.20; 0.35; 30; 40; 50; 30; 15/10; 0; surcos\n"
    "riego; goteo; 0.90\n"
    "riego; surcos; 0.45\n";

// The query window over a data root that holds a crop table.
class CropWindow : public QueryWindow {
 protected:
  void SetUp() override {
    ASSERT_TRUE(formats::WriteBytes(fixture.root() + "/cultivos.txt", kCropTable));
    QueryWindow::SetUp();
  }
  // The lines atacor-cli prints after the thirty report lines for the point.
  std::vector<std::string> CliCropSection(double X, double Y, const std::string& options) {
    char point[96];
    std::snprintf(point, sizeof point, "%.17g %.17g", X, Y);
    const fixtures::ProgramRun run = fixtures::RunCommand(std::string("'") + ATACOR_CLI + "' --data '" +
                                                          fixture.root() + "' report " + options +
                                                          " REGIONES/1ERA " + point);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines = fixtures::Split(Utf8ToLatin1(run.out), '\n');
    if (lines.size() < 31) return {};
    lines.pop_back();  // the piece after the last line end
    return std::vector<std::string>(lines.begin() + 30, lines.end());
  }
};

TEST_F(CropWindow, ACropChosenInTheReportShowsTheCliFiguresAndGoesIntoChartCsvAndPdf) {
  TReport* report = forms->Report.get();
  // The table read at start-up gives the crop page its crops and methods.
  ASSERT_TRUE(report->PaginasReporte->isTabVisible(1));
  ASSERT_EQ(report->CultivoCombo->count(), 3);  // "(sin cultivo)" and the two crops
  // The choice is kept in settings of this test's own, starting empty.
  QSettings settings(QString::fromStdString(fixture.root() + "/eleccion.ini"), QSettings::IniFormat);
  CropTable table;
  ASSERT_TRUE(ParseCropTable(kCropTable, table).empty());
  report->SetCropTable(table, &settings);
  EXPECT_EQ(report->CultivoCombo->currentIndex(), 0);

  TGraphForm* chart = forms->GraphForm.get();
  const QString dir = QString::fromStdString(fixture.root());
  const QString csvPath = dir + "/cultivo.csv", pdfPath = dir + "/cultivo.pdf";
  const Point p = PixelOf(9448, 24538);
  double X = 0, Y = 0;
  ASSERT_TRUE(PixelToUtm(p.x, p.y, Context(), X, Y));

  std::string shown, cropText, noCropText;
  int seriesCount = 0, etcPixels = 0;
  std::vector<float> etcCharted;
  WhenShown(report, [&] {
    shown = ReportText();
    noCropText = report->CropText();
    report->PaginasReporte->setCurrentWidget(report->PaginaCultivo);
    report->CultivoCombo->setCurrentIndex(report->CultivoCombo->findText("vid de mesa"));
    // Its usual season and method first, then the user's own.
    EXPECT_EQ(report->InicioEdit->text(), "01/09");
    EXPECT_EQ(report->RiegoCombo->currentText(), "goteo");
    report->InicioEdit->selectAll();
    QTest::keyClicks(report->InicioEdit, "15/08");
    QTest::keyClick(report->InicioEdit, Qt::Key_Return);
    report->RiegoCombo->setCurrentIndex(report->RiegoCombo->findText("surcos"));
    cropText = report->CropText();
    WhenShown(chart, [&] {
      seriesCount = chart->seriesCount;
      for (int m = 0; m < chart->pointCount; ++m) etcCharted.push_back(chart->values[1][m]);
      const QImage picture = chart->ImageGrafico->grab().toImage();
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          if ((picture.pixel(x, y) & 0xFFFFFF) == 0x008000) ++etcPixels;  // the ETc series' green
      chart->Close1->trigger();
    });
    report->Grafico1->trigger();
    AnswerExportDialog(*report, csvPath);
    report->ExportarCSV1->trigger();
    AnswerExportDialog(*report, pdfPath);
    report->ExportarPDF1->trigger();
    report->Close1->trigger();
  });
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  EXPECT_FALSE(watchdog.Fired());

  // The thirty lines stay the report's; the crop page holds what the CLI
  // prints after them for the same point and choice.
  EXPECT_EQ(shown, ExpectedReport(X, Y));
  EXPECT_NE(noCropText.find("Elija un cultivo"), std::string::npos);
  const std::vector<std::string> cli = CliCropSection(X, Y, "--cultivo 'vid de mesa' --inicio 15/08 --riego surcos");
  ASSERT_EQ(cli.size(), 23u);
  EXPECT_EQ(fixtures::Split(cropText, '\n'), cli);
  EXPECT_NE(cropText.find("Riego por surcos, eficiencia 0.45"), std::string::npos);
  ASSERT_NE(report->CropFigures(), nullptr);
  const CropReport figures = *report->CropFigures();

  // The chart: the ETp and, in green, the crop's ETc month by month.
  EXPECT_EQ(seriesCount, 2);
  ASSERT_EQ(etcCharted.size(), 12u);
  for (size_t m = 0; m < 12; ++m) EXPECT_FLOAT_EQ(etcCharted[m], static_cast<float>(figures.water.etcMm[m]));
  EXPECT_GT(etcPixels, 50);

  // The CSV: the crop's columns after mm and m3/ha, the ETc as the CLI's section writes it.
  std::ifstream csvFile(csvPath.toStdString());
  std::vector<std::string> rows;
  for (std::string line; std::getline(csvFile, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0], "Mes,mm,m3/ha,kc,etc_mm,etc_m3ha,bruto_m3ha\r");
  for (size_t m = 0; m < 12; ++m) {
    const std::vector<std::string> fields = fixtures::Split(rows[m + 1].substr(0, rows[m + 1].size() - 1), ',');
    ASSERT_EQ(fields.size(), 7u) << rows[m + 1];
    // Section line 6 + m: month, ETp, Kc, ETc mm, ETc m3/ha, gross m3/ha.
    std::istringstream line(cli[6 + m]);
    std::string month, etp, kc, etcMm, etcM3, gross;
    line >> month >> etp >> kc >> etcMm >> etcM3 >> gross;
    EXPECT_EQ(fields[0], month);
    EXPECT_EQ(fields[3], kc);
    EXPECT_EQ(fields[4], etcMm);
    EXPECT_EQ(fields[5], etcM3);
    EXPECT_EQ(fields[6], gross);
  }

  // The PDF: the report page and a page with the crop section and the reminder.
  const std::string pdf = pdfPath.toStdString();
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  for (const std::string& expected :
       {std::string("INFORME DE EVAPOTRANSPIRACI\u00d6N POTENCIAL"), std::string("Demanda de agua del cultivo: vid de mesa"),
        std::string("no su necesidad neta de riego"), std::string("la lluvia efectiva no est\u00e1 descontada")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  const size_t cropPage = text.find("Demanda de agua del cultivo:");
  ASSERT_NE(cropPage, std::string::npos);
  for (size_t m = 0; m < 12; ++m) {
    std::istringstream line(cli[6 + m]);
    std::string month, etp, kc, etcMm, etcM3, gross;
    line >> month >> etp >> kc >> etcMm >> etcM3 >> gross;
    const size_t at = text.find(month, cropPage);
    ASSERT_NE(at, std::string::npos) << month;
    const std::string row = fixtures::Words(text.substr(at, text.find('\n', at) - at));
    EXPECT_EQ(row, month + " " + etp + " " + kc + " " + etcMm + " " + etcM3 + " " + gross);
  }

  // The choice is kept: a report window given the same settings takes it up.
  TReport again;
  again.SetCropTable(table, &settings);
  EXPECT_EQ(again.CultivoCombo->currentText(), "vid de mesa");
  EXPECT_EQ(again.InicioEdit->text(), "15/08");
  EXPECT_EQ(again.RiegoCombo->currentText(), "surcos");
}

// A bad crop table at start-up: one message naming its line, and the viewer
// goes on without the crop page.
TEST(CropStartUp, ABadTableIsOneMessageNamingItsLineAndTheReportHasNoCropPage) {
  QueryFixture fixture;
  ASSERT_TRUE(formats::WriteBytes(fixture.root() + "/cultivos.txt",
                                  std::string(kCropTable) + "cultivo; papa; 0.5; 2.5; 0.75; 30; 35; 50; 30; 01/10; 0; goteo\n"));
  RecordingUi ui;
  StartupForms forms;
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, kCropTableCaption);
  EXPECT_EQ(ui.messages[0].text.find("cultivos.txt, l\xEDnea 5: Kc med \xAB" "2.5\xBB fuera de 0 a 2."), 0u)
      << ui.messages[0].text;
  EXPECT_FALSE(forms.Report->PaginasReporte->isTabVisible(1));
  EXPECT_EQ(forms.Report->CropFigures(), nullptr);
}

}  // namespace
}  // namespace atacor
