// The bundled sample data through the real window: a point without a report
// says why (off the loaded region, naming the region that holds it; outside
// Chile; at sea), and the status bar never shows another map's or another
// point's texts.
#include <gtest/gtest.h>

#include "tests/viewer/shell/sample_window.h"

namespace atacor {
namespace {

using testing::WhenShown;

const QString kAbroad = QString::fromUtf8("El punto está fuera de la región cargada y fuera de Chile.");

TEST_F(SampleWindow, TypedPointsOffTheRegionSayWhy) {
  form->RegionItems[kRegionV]->trigger();
  ASSERT_TRUE(form->State().RegionLoaded());
  const int views = form->State().Views().count;
  const struct {
    const char* what;
    const char* x;
    const char* y;
    QString said;
  } cases[] = {
      {"0, 0", "0", "0", kAbroad},
      {"a million metres each way", "1e6", "1e6", kAbroad},
      {"Buenos Aires", "-58.38", "-34.60", kAbroad},
      {"Santiago, latitude first", "-33.45", "-70.65",
       QString::fromUtf8("El punto está fuera de la región cargada y fuera de Chile. ¿Escribió la latitud y la "
                         "longitud al revés?")},
      {"La Serena", "-71.25", "-29.90",
       QString::fromUtf8("El punto está fuera de la región cargada; está en la región IV de COQUIMBO (Archivo, "
                         "Seleccionar Region).")},
  };
  for (const auto& c : cases) EXPECT_EQ(TypePoint(c.x, c.y), c.said) << c.what;
  EXPECT_EQ(form->State().Views().count, views) << "the view stays";
  EXPECT_FALSE(watchdog.Fired());
}

// A click on the sea west of Valparaiso, and one on region IV's land north of
// region V (the two maps overlap there): each box says why.
TEST_F(SampleWindow, ClicksWithoutAReportSayWhy) {
  form->RegionItems[kRegionV]->trigger();
  const struct {
    const char* what;
    double X, Y;
    QString said;
  } cases[] = {
      {"at sea", 230000, 6300000,
       QString::fromUtf8("El punto está en el mar o fuera de Chile: allí no hay valor de ETp.")},
      {"in region IV", 300000, 6455000,
       QString::fromUtf8("El punto está fuera de la región cargada; está en la región IV de COQUIMBO (Archivo, "
                         "Seleccionar Region).")},
  };
  for (const auto& c : cases) {
    const Point p = PixelOfUtm(c.X, c.Y);
    ASSERT_TRUE(form->ImageMapa->rect().contains(p.x, p.y)) << c.what;
    QString said;
    AnswerBox(&said);
    QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
    EXPECT_EQ(said, c.said) << c.what;
    EXPECT_FALSE(forms->Report->isVisible());
  }
  EXPECT_FALSE(watchdog.Fired());
}

// The dark pixels of what a status panel paints.
int DarkPixels(QWidget* panel) {
  const QImage shot = panel->grab().toImage();
  int dark = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 3; x < shot.width() - 3; ++x) dark += qGray(shot.pixel(x, y)) < 80;
  return dark;
}

// Region I's texts go with region I, and a typed point's texts show at once,
// without a move of the mouse.
TEST_F(SampleWindow, StatusBarFollowsTheRegionAndTheTypedPoint) {
  form->RegionItems[0]->trigger();
  const Point inland = PixelOfUtm(418541, 7759555);  // Pozo Almonte
  QTest::mouseMove(form->ImageMapa, QPoint(inland.x, inland.y));
  ASSERT_TRUE(Panel(1).startsWith("Zona"));
  ASSERT_GT(DarkPixels(form->StatusPanels[1]), 10);
  form->RegionItems[kRegionV]->trigger();
  for (int i = 0; i < kStatusPanelCount; ++i) EXPECT_EQ(Panel(i), "") << i;
  EXPECT_EQ(DarkPixels(form->StatusPanels[1]), 0) << "the zone panel shows nothing";
  EXPECT_EQ(DarkPixels(form->StatusPanels[2]), 0) << "the comuna panel shows nothing";

  EXPECT_EQ(TypePoint("345000", "6290000"), "");
  EXPECT_EQ(Panel(0), "X= 345.00 , Y= 6290.00");
  EXPECT_EQ(Panel(1), "Zona X, verano dominante");  // the sample palette names the zones
  EXPECT_EQ(Panel(2), "La Cisterna");
  EXPECT_TRUE(Panel(kGeographicPanel).contains("33")) << Panel(kGeographicPanel).toStdString();
  EXPECT_GT(DarkPixels(form->StatusPanels[2]), 10);
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
