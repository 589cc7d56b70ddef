// The chart window offscreen: created hidden and empty with the initial field
// values, drawn on resize once a caller fills it, emptied by closing, the
// window-size message, printing one page, and the start-up order of the nine
// windows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <filesystem>

#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/month_chart.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/forms/ingrrango_form.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/forms/simbolos_form.h"
#include "viewer/shell/startupforms.h"
#include "platform/qt/timage.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenModal;

constexpr Colour kSeries = 0x0000FF;

void FillMonths(ChartFields& chart) { fixtures::FillMonthChart(chart, kSeries); }

int CountPixels(QtCanvas& canvas, Colour colour) {
  const QImage& image = canvas.Image();
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += FromQRgb(image.pixel(x, y)) == colour ? 1 : 0;
  }
  return n;
}

TEST(ChartWindow, CreatedHiddenWithItsMenuAndInitialFields) {
  TGraphForm form;
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Grafico");
  EXPECT_EQ(form.size(), QSize(526, 505));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  ASSERT_EQ(form.MainMenu1->actions().size(), 2);
  EXPECT_EQ(form.MainMenu1->actions()[0], form.Print1);
  EXPECT_EQ(form.Print1->text(), "Imprimir");
  EXPECT_EQ(form.Close1->text(), "Cerrar");
  EXPECT_EQ(form.ImageGrafico->parentWidget(), form.Panel1);
  EXPECT_EQ(form.Panel1->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(form.Panel1->lineWidth(), 3);

  const ChartFields& chart = form;
  EXPECT_FALSE(chart.hasData);
  EXPECT_TRUE(chart.title.empty() && chart.yTitle.empty() && chart.xTitle.empty());
  EXPECT_EQ(chart.xLabelStep, 0);
  EXPECT_EQ(chart.yStep, 0);
  EXPECT_EQ(chart.seriesCount, 0);
  EXPECT_EQ(chart.pointCount, 0);
  EXPECT_EQ(chart.titleFontSize, 14);
  EXPECT_EQ(chart.yTitleFontSize, 9);
  EXPECT_EQ(chart.xTitleFontSize, 9);
  EXPECT_EQ(chart.xLabelFontSize, 8);
  EXPECT_EQ(chart.legendFontSize, 8);
  for (int s = 0; s < kChartMaxSeries; ++s) {
    EXPECT_EQ(chart.seriesColours[s], 0);
    EXPECT_EQ(chart.seriesPenStyles[s], 0);
    EXPECT_EQ(chart.values[s][kChartMaxPoints - 1], 0.0f);
  }
}

TEST(ChartWindow, DrawsOnResizeOnlyWhileItHasData) {
  RecordingUi ui;
  TGraphForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Empty: the image keeps its blank bitmap.
  QtCanvas& image = form.ImageGrafico->Canvas();
  EXPECT_EQ(image.Width(), form.ImageGrafico->width());
  EXPECT_EQ(image.Height(), form.ImageGrafico->height());
  EXPECT_EQ(CountPixels(image, 0xFFFFFF), 0);

  FillMonths(form);
  form.resize(600, 520);
  QApplication::processEvents();
  EXPECT_EQ(image.Width(), form.ImageGrafico->width());
  EXPECT_EQ(image.PixelAt(2, 2), 0xFFFFFF);
  EXPECT_GT(CountPixels(image, kSeries), 50);  // the series line and its legend
  EXPECT_TRUE(ui.messages.empty());

  // Closing empties the chart: the next resize draws nothing.
  form.Close1->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.hasData);
  form.show();
  form.resize(560, 500);
  QApplication::processEvents();
  EXPECT_EQ(CountPixels(image, kSeries), 0);
  EXPECT_TRUE(ui.messages.empty());
  form.hide();
}

TEST(ChartWindow, TooNarrowAWindowShowsTheMessageAndStaysOpen) {
  RecordingUi ui;
  TGraphForm form;
  FillMonths(form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ui.messages.clear();
  form.resize(150, 400);
  QApplication::processEvents();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back(),
            (RecordedMessage{"ERROR DE GRAFICACION", "Agrande la ventana para poder ver el gr\xE1" "fico"}));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.hasData);
  form.hide();
}

TEST(ChartWindow, PrintsOnePageWithAMargin) {
  RecordingUi ui;
  TGraphForm form;
  FillMonths(form);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("atacor-chart-" + std::to_string(::getpid()) + ".pdf")).string();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  EXPECT_EQ(form.PrintChart(printer), ChartOutcome::Drawn);
  QFile pdf(QString::fromStdString(path));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  EXPECT_GT(pdf.size(), 1000);
  pdf.close();
  std::filesystem::remove(path);
  EXPECT_TRUE(ui.messages.empty());

  // Without data the page is empty and no message appears.
  form.hasData = false;
  printer.setOutputFileName(QString::fromStdString(path));
  EXPECT_EQ(form.PrintChart(printer), ChartOutcome::NoData);
  std::filesystem::remove(path);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ChartWindow, PrintAsksForThePrinterFirstAndCancelPrintsNothing) {
  RecordingUi ui;
  TGraphForm form;
  FillMonths(form);
  ModalWatchdog watchdog;
  QWidget* shown = nullptr;
  WhenModal([&] {
    shown = QApplication::activeModalWidget();
    if (shown) shown->close();
  });
  form.Print1->trigger();
  EXPECT_NE(shown, nullptr);
  EXPECT_EQ(shown, form.PrintDialog1);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(StartupWindows, TheNineWindowsInTheirOrderTheThreeHereHidden) {
  RecordingUi ui;  // the main window may report missing tables
  StartupForms forms;
  QWidget* owner = forms.FormPpal.get();
  const QList<QWidget*> windows = {forms.FormSeleccionSimb.get(), forms.GraphForm.get(), forms.Seleccion.get(),
                                   forms.FIngrRango.get(),        forms.Report.get(),    forms.FormIngresoTexto.get(),
                                   forms.FormIngrCoordenadas.get(), forms.HelpForm.get()};
  // Children of the main window in creation order.
  QList<QWidget*> children;
  for (QObject* child : owner->children()) {
    if (auto* w = qobject_cast<QWidget*>(child); w && windows.contains(w)) children << w;
  }
  EXPECT_EQ(children, windows);
  EXPECT_FALSE(forms.FormSeleccionSimb->isVisible());
  EXPECT_FALSE(forms.GraphForm->isVisible());
  EXPECT_FALSE(forms.FIngrRango->isVisible());
  EXPECT_FALSE(forms.GraphForm->hasData);
}

}  // namespace
}  // namespace atacor
