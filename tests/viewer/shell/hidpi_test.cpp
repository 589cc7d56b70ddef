// The main window at 200 % scaling (QT_SCALE_FACTOR=2, set before the
// application starts): the map bitmap holds device pixels and is painted one
// to one, the glyphs are drawn from their vectors at twice the resolution, the
// mouse lands on the right bitmap pixel and every control shows its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/month_chart.h"
#include "tests/viewer/shell/region_fixture.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/forms/pvgrafico_form.h"
#include "platform/qt/qt_ui.h"
#include "tests/viewer/forms/modal.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/shell/formppal.h"
#include "viewer/shell/startupforms.h"
#include "tests/viewer/shell/colour_box.h"
#include "tests/viewer/shell/shown_window.h"

using namespace atacor;
using atacor::shelltest::RegionFixture;

namespace {

// The share of aligned 2 x 2 pixel blocks inside rect that are not of one
// colour: 0 for a picture scaled up from half the resolution.
double FineDetail(const QImage& image, const QRect& rect) {
  int blocks = 0, mixed = 0;
  for (int y = rect.top() & ~1; y + 1 <= rect.bottom() && y + 1 < image.height(); y += 2)
    for (int x = rect.left() & ~1; x + 1 <= rect.right() && x + 1 < image.width(); x += 2) {
      QRgb p = image.pixel(x, y);
      bool uniform = image.pixel(x + 1, y) == p && image.pixel(x, y + 1) == p && image.pixel(x + 1, y + 1) == p;
      ++blocks;
      if (!uniform) ++mixed;
    }
  return blocks ? double(mixed) / blocks : 0;
}

class HighDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TFormPpal>();
    ASSERT_TRUE(shelltest::ShowForTest(*form));
    ASSERT_DOUBLE_EQ(form->devicePixelRatioF(), 2.0);
  }
  RegionFixture region;
  RecordingUi ui;
  std::unique_ptr<TFormPpal> form;
};

TEST_F(HighDpiTest, MapIsDrawnAtDevicePixelsAndPaintedOneToOne) {
  form->RegionItems[0]->trigger();
  TImage* map = form->ImageMapa;
  const QImage bitmap = map->Canvas().Image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(bitmap.size(), map->size() * 2);
  const QPixmap shot = map->grab();
  EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), 2.0);
  EXPECT_EQ(shot.toImage().convertToFormat(QImage::Format_RGB32), bitmap) << "painted pixel for pixel";
  // One-pixel lines at device resolution: detail a scaled-up picture lacks.
  EXPECT_GT(FineDetail(bitmap, bitmap.rect()), 0.0005);
  // The view spans the map at the bitmap's own scale: twice the pixels per metre.
  const RenderJob& c = form->State().MainJob();
  EXPECT_NEAR((c.window.xMax - c.window.xMin) * c.scaleX, bitmap.width(), 1.0);
  // The pointer's logical position is converted to the bitmap pixel under it;
  // half a logical pixel is a whole bitmap pixel.
  Point p = WorldToPixel(25000, 40000, c);
  const QPointF logical(p.x / 2 + 0.5, p.y / 2);
  QMouseEvent move(QEvent::MouseMove, logical, map->mapToGlobal(logical), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(map, &move);
  double X = 0, Y = 0;
  ASSERT_TRUE(PixelToUtm(p.x / 2 * 2 + 1, p.y / 2 * 2, c, X, Y));
  char expected[64];
  std::snprintf(expected, sizeof expected, "X= %.2lf , Y= %.2lf", X * 0.001, Y * 0.001);
  EXPECT_EQ(form->StatusPanels[0]->text().toStdString(), expected);
  // The overview map too.
  TImage* overview = form->ImageEsquema;
  const QImage small = overview->Canvas().Image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(small.size(), overview->size() * 2);
  EXPECT_EQ(overview->grab().toImage().convertToFormat(QImage::Format_RGB32), small);
  EXPECT_GT(FineDetail(small, small.rect()), 0.005);
  // The scale bar grows with the canvas's dots per inch.
  EXPECT_GT(form->State().LastScaleBar().pixels, 0);
}

// The legend too: its bitmap holds device pixels, painted one to one, with
// every swatch where it is at 100 %, at twice the coordinates.
TEST_F(HighDpiTest, LegendIsDrawnAtDevicePixels) {
  form->RegionItems[0]->trigger();
  TImage* legend = form->ImageLeyenda;
  const QImage bitmap = legend->Canvas().Image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(bitmap.size(), legend->size() * 2);
  EXPECT_EQ(legend->grab().toImage().convertToFormat(QImage::Format_RGB32), bitmap) << "painted pixel for pixel";
  QtCanvas& c = legend->Canvas();
  EXPECT_EQ(c.PixelAt(12, 20), 0x0000FF);   // "Red Vial" line starts at (6, 10) at 100 %
  EXPECT_EQ(c.PixelAt(24, 220), 0xC080C0);  // "Cascos Urbanos" box
  EXPECT_EQ(c.PixelAt(12, 92), 0xFFFFFF);   // white swatch background above a line
  EXPECT_EQ(c.PixelAt(200, 280), 0xE0E0E0);  // background
  // The labels are drawn at the device resolution, not blown up.
  EXPECT_GT(FineDetail(bitmap, QRect(48, 0, bitmap.width() - 48, 120)), 0.02);
}

// The chart window draws its chart on a bitmap of device pixels, to the
// bitmap's size, and paints it one to one.
TEST_F(HighDpiTest, ChartIsDrawnAtDevicePixels) {
  TGraphForm chart;
  fixtures::FillMonthChart(chart.Chart(), 0x0000FF);  // red: colours hold blue in the high byte
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  chart.FormResize();
  TImage* image = chart.ImageGrafico;
  const QImage bitmap = image->Canvas().Image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(bitmap.size(), image->size() * 2);
  EXPECT_EQ(image->grab().toImage().convertToFormat(QImage::Format_RGB32), bitmap) << "painted pixel for pixel";
  // The series reaches into the right half of the bitmap: drawn to its size,
  // not to the widget's.
  int seriesRight = 0;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = bitmap.width() / 2; x < bitmap.width(); ++x) seriesRight += FromQRgb(bitmap.pixel(x, y)) == 0x0000FF;
  EXPECT_GT(seriesRight, 0);
  EXPECT_GT(FineDetail(bitmap, bitmap.rect()), 0.001);
}

TEST_F(HighDpiTest, GlyphsAreDrawnAtTheDeviceResolution) {
  for (QToolButton* button : {form->BotonPanArriba, form->BotonZoomAcercar, form->BotonCentrarVista}) {
    QPixmap icon = button->icon().pixmap(button->iconSize(), 2.0);
    EXPECT_EQ(icon.size(), button->iconSize() * 2);
    EXPECT_DOUBLE_EQ(icon.devicePixelRatio(), 2.0);
    // The painted button holds the glyph at device pixels, not blown up.
    QImage shot = button->grab().toImage();
    ASSERT_EQ(shot.size(), button->size() * 2);
    QRect glyph(shot.width() / 2 - 24, shot.height() / 2 - 24, 48, 48);
    EXPECT_GT(FineDetail(shot, glyph), 0.05) << button->toolTip().toStdString();
  }
}

TEST_F(HighDpiTest, NoControlIsCutOff) {
  form->RegionItems[0]->trigger();
  QTest::mouseMove(form->ImageMapa, QPoint(100, 100));
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->parentWidget() || w->isWindow()) continue;
    const QRect inParent = w->geometry();
    const QRect room = w->parentWidget()->rect();
    // Scroll areas show part of their content by design.
    if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()->parentWidget())) continue;
    EXPECT_TRUE(room.contains(inParent)) << w->metaObject()->className() << " " << w->objectName().toStdString();
  }
  auto fits = [](QWidget* w, const QString& text, int extra) {
    return w->fontMetrics().horizontalAdvance(text) + extra <= w->width();
  };
  EXPECT_TRUE(fits(form->CheckBoxComunas, form->CheckBoxComunas->text(), 16));
  EXPECT_TRUE(fits(form->CheckBoxZonas, form->CheckBoxZonas->text(), 16));
  EXPECT_TRUE(fits(form->ButtonBuscarLugar, form->ButtonBuscarLugar->text(), 4));
  for (int i = 0; i < kStatusPanelCount; ++i)
    EXPECT_TRUE(fits(form->StatusPanels[i], form->StatusPanels[i]->text(), 0)) << i;
  EXPECT_FALSE(form->StatusPanels[kGeographicPanel]->text().isEmpty());
}

// The wheel keeps the ground under the pointer in place at 200 % too: its
// logical position is turned into the bitmap pixel.
TEST_F(HighDpiTest, WheelZoomsAroundTheBitmapPixelUnderThePointer) {
  form->RegionItems[0]->trigger();
  const RenderJob& c = form->State().MainJob();
  form->BotonZoomAcercar->click();
  Point p = WorldToPixel(30000, 40000, c);
  p = Point{p.x / 2 * 2, p.y / 2 * 2};
  double wx = 0, wy = 0;
  PixelToWorld(p.x, p.y, c, wx, wy);
  QPoint logical = form->ImageMapa->mapTo(form.get(), QPoint(p.x / 2, p.y / 2));
  QWheelEvent wheel(logical, form->mapToGlobal(logical), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(form.get(), &wheel);
  double ax = 0, ay = 0;
  PixelToWorld(p.x, p.y, c, ax, ay);
  EXPECT_NEAR(ax, wx, 2 / c.scaleX);
  EXPECT_NEAR(ay, wy, 2 / c.scaleY);
}

// From the whole-region view of a wide picture, the wheel keeps the ground
// under the pointer at 200 % too: the lake grows about the pointer on screen.
TEST_F(HighDpiTest, WheelFromTheWholeRegionKeepsTheGroundUnderThePointer) {
  form->resize(1300, 520);
  QCoreApplication::processEvents();
  form->RegionItems[0]->trigger();
  const RenderJob& c = form->State().MainJob();
  ASSERT_GT(c.window.Width(), 220000);
  Point p = WorldToPixel(74000, 26000, c);
  p = Point{p.x / 2 * 2, p.y / 2 * 2};
  auto grabbed = [&] { return form->ImageMapa->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QRect before = shelltest::ColourBox(grabbed(), 0x0000FF);
  ASSERT_TRUE(before.contains(p.x, p.y));
  QPoint logical = form->ImageMapa->mapTo(form.get(), QPoint(p.x / 2, p.y / 2));
  QWheelEvent wheel(logical, form->mapToGlobal(logical), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(form.get(), &wheel);
  const QRect after = shelltest::ColourBox(grabbed(), 0x0000FF);
  EXPECT_TRUE(shelltest::ScaledAbout(before, after, QPoint(p.x, p.y), 2, 3))
      << after.x() << "," << after.y() << " " << after.width() << "x" << after.height();
}

// At 200 % the report opens beside the cross too: the map's bitmap pixel is
// turned into the screen position it shows at.
TEST(HighDpiReport, TheReportLeavesTheCrossInSight) {
  querytest::QueryFixture fixture;
  QtUi ui;
  Ui* previous = &CurrentUi();
  SetCurrentUi(&ui);
  {
    StartupForms forms(&ui);
    ui.SetParent(forms.FormPpal.get());
    ASSERT_TRUE(shelltest::ShowForTest(*forms.FormPpal));
    forms.FormPpal->RegionItems[0]->trigger();
    atacor::testing::ModalWatchdog watchdog(10000);
    const RenderJob& c = forms.FormPpal->State().MainJob();
    for (double x : {9448.0, 45000.0, 85000.0}) {
      const Point p = WorldToPixel(x, 24538, c);
      QRect frame;
      QPoint cross;
      atacor::testing::WhenShown(forms.Report.get(), [&] {
        frame = forms.Report->frameGeometry();
        cross = forms.FormPpal->ImageMapa->mapToGlobal(QPoint(p.x / 2, p.y / 2));
        forms.Report->Close1->trigger();
      });
      QTest::mousePress(forms.FormPpal->ImageMapa, Qt::LeftButton, {}, QPoint(p.x / 2, p.y / 2));
      ASSERT_FALSE(frame.isNull()) << x;
      EXPECT_FALSE(frame.contains(cross)) << x;
    }
    EXPECT_FALSE(watchdog.Fired());
  }
  SetCurrentUi(previous);
}

// The coordinate dialog's labels show whole at 200 %.
TEST(HighDpiDialogs, CoordinateLabelsShowWhole) {
  TFormIngrCoordenadas dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  for (QLabel* label : {dialog.Label1, dialog.Label2})
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
}

// The bounding box of the black (label) pixels of a picture.
QRect DarkPixels(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QRgb c = image.pixel(x, y); qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80) box |= QRect(x, y, 1, 1);
  return box;
}

// A place name is as tall on screen at 200 % as at 100 %: twice the bitmap
// pixels, compared with atacor-cli render's picture of the same view at 100 %.
TEST_F(HighDpiTest, PlaceNamesKeepTheirSizeOnScreen) {
  form->resize(520, 420);  // small, so the label stays below the largest font size
  QCoreApplication::processEvents();
  form->RegionItems[0]->trigger();
  form->State().SetScaleBarShown(false);
  form->State().DrawMap();
  const QImage doubled = form->ImageMapa->Canvas().Image().copy();
  const QSize logical = form->ImageMapa->size();
  ASSERT_EQ(doubled.size(), logical * 2);
  const std::string out = region.root() + "/single.png";
  const std::string command = std::string(ATACOR_CLI) + " --data " + region.root() + " render REGIONES/1ERA -o " + out +
                              " --no-scale-bar --size " + std::to_string(logical.width()) + "x" +
                              std::to_string(logical.height());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const QImage single(QString::fromStdString(out));
  ASSERT_EQ(single.size(), logical);
  const QRect a = DarkPixels(single), b = DarkPixels(doubled);
  ASSERT_GT(a.height(), 3) << "the place name is drawn at 100 %";
  EXPECT_NEAR(double(b.height()) / a.height(), 2.0, 0.35) << a.height() << " and " << b.height() << " pixels";
  EXPECT_NEAR(double(b.width()) / a.width(), 2.0, 0.35) << a.width() << " and " << b.width() << " pixels";
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
