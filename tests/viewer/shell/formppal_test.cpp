// The main window driven as a user would: menu actions, button clicks and mouse
// events on the map image, checked on what the window shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>

#include "common/version.h"
#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/shell/colour_box.h"
#include "tests/viewer/shell/on_screen.h"
#include "tests/viewer/shell/region_fixture.h"
#include "viewer/help/credit.h"
#include "viewer/shell/formppal.h"
#include "tests/viewer/shell/shown_window.h"

using namespace atacor;
using atacor::shelltest::OnScreen;
using atacor::shelltest::RegionFixture;
using atacor::shelltest::kMapSize;
using atacor::shelltest::kOriginX;
using atacor::shelltest::kOriginY;

namespace {

QStringList ActionTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* a : actions)
    if (!a->isSeparator()) texts << a->text();
  return texts;
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TFormPpal>();
    ASSERT_TRUE(shelltest::ShowForTest(*form));
  }
  void TearDown() override { form.reset(); }

  MapController& state() { return form->State(); }
  QImage MapImage() { return form->ImageMapa->Canvas().Image().copy(); }
  QImage OverviewImage() { return form->ImageEsquema->Canvas().Image().copy(); }
  void LoadFirstRegion() { form->RegionItems[0]->trigger(); }
  void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void MapClick(Qt::MouseButton button, int x, int y) { QTest::mousePress(form->ImageMapa, button, {}, QPoint(x, y)); }

  RegionFixture region;
  RecordingUi ui;
  std::unique_ptr<TFormPpal> form;
};

TEST_F(FormTest, StartUpLayoutMenuAndEmptyState) {
  EXPECT_EQ(form->windowTitle(), "Mapa de EvapoTranspiracion de Chile");
  QStringList top = ActionTexts(form->menuBar()->actions());
  EXPECT_EQ(top, (QStringList{"Archivo", "Confirmar Valor", "Herramientas", "Ayuda", "Acerca de..", "Salir"}));
  EXPECT_EQ(ActionTexts(form->Herramientas1->actions()), (QStringList{"Medir distancia"}));
  EXPECT_EQ(ActionTexts(form->Archivo1->actions()), (QStringList{"Seleccionar Region", "Todo Chile", "Salir"}));
  QStringList regions = ActionTexts(form->SeleccionarRegion1->actions());
  ASSERT_EQ(regions.size(), 12);
  EXPECT_EQ(regions[0], "I de TARAPACA");
  EXPECT_EQ(regions[4], "V de VALPARAISO y XIII METROPOLITANA");
  EXPECT_EQ(regions[11], " XII de MAGALLANES");

  // What the user sees of the layout: the status panels shown side by side
  // from the left in their order, none over another, latitude and longitude
  // last; the control column right of the map; the twelve buttons shown in
  // their rows and columns inside their panel, none over another.
  auto inForm = [&](const QWidget* w) { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); };
  const QWidget* panels[] = {form->StatusPanels[0], form->StatusPanels[1], form->StatusPanels[2],
                             form->StatusPanels[kGeographicPanel]};
  for (size_t i = 0; i < std::size(panels); ++i) {
    EXPECT_TRUE(panels[i]->isVisible()) << "status panel " << i;
    EXPECT_GT(panels[i]->width(), 0) << "status panel " << i;
    if (i > 0) {
      EXPECT_LT(inForm(panels[i - 1]).right(), inForm(panels[i]).left()) << "status panel " << i;
    }
  }
  EXPECT_TRUE(form->PanelControles->isVisible());
  EXPECT_LT(inForm(form->PanelMapa).right(), inForm(form->PanelControles).left());
  const QToolButton* buttons[4][3] = {
      {form->BotonPanArriba, form->BotonPanDerecha, form->BotonVistaAnterior},
      {form->BotonPanIzquierda, form->BotonPanAbajo, form->BotonVistaSiguiente},
      {form->BotonFullEditExtent, form->BotonZoomVentana, form->BotonCentrarVista},
      {form->BotonZoomAcercar, form->BotonZoomAlejar, form->BotonRefrescarVista},
  };
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QToolButton* b = buttons[row][column];
      EXPECT_TRUE(b->isVisible()) << row << "," << column;
      EXPECT_TRUE(form->PanelCtrlDespliegue->rect().contains(b->geometry())) << row << "," << column;
      if (column > 0) {
        EXPECT_LT(buttons[row][column - 1]->geometry().right(), b->geometry().left()) << row << "," << column;
      }
      if (row > 0) {
        EXPECT_LT(buttons[row - 1][column]->geometry().bottom(), b->geometry().top()) << row << "," << column;
      }
    }
  }
  // The design's hints stay as the buttons' descriptions beside their Spanish names.
  EXPECT_EQ(form->BotonPanArriba->accessibleDescription(), "Pan Up");
  EXPECT_EQ(form->BotonRefrescarVista->accessibleDescription(), "Refresh Display");
  EXPECT_FALSE(form->BotonCentrarVista->icon().isNull());
  EXPECT_EQ(form->CheckBoxComunas->text(), "Comunas");
  EXPECT_EQ(form->ButtonBuscarLugar->text(), "Buscar Lugar");

  // Nothing is drawn before a region is chosen, even by refresh or full extent.
  QImage before = MapImage();
  Click(form->BotonRefrescarVista);
  Click(form->BotonFullEditExtent);
  Click(form->BotonZoomAcercar);
  EXPECT_EQ(MapImage(), before);
  EXPECT_FALSE(state().RegionLoaded());
  EXPECT_EQ(state().MainJob().scaleX, 0);
}

TEST_F(FormTest, LoadingARegionShowsCaptionLegendOverviewAndWholeMap) {
  LoadFirstRegion();
  ASSERT_TRUE(state().RegionLoaded());
  EXPECT_EQ(form->PanelNombreRegion->text(), "I de TARAPACA");
  EXPECT_EQ(state().Data().map.CoverCount, 9);
  EXPECT_EQ(state().Views().count, 1);

  // Whole map shown: the window starts at the map's south-west corner and
  // covers the whole 100 km square.
  const RenderJob& c = state().MainJob();
  EXPECT_EQ(c.window.xMin, 0);
  EXPECT_EQ(c.window.yMin, 0);
  EXPECT_GE(c.window.xMax, 100000);
  EXPECT_GE(c.window.yMax, 100000);

  // Legend swatches: red road zigzag start, the urban-area box filled.
  QtCanvas& legend = form->ImageLeyenda->Canvas();
  EXPECT_EQ(legend.PixelAt(6, 10), 0x0000FF);           // "Red Vial" line starts at (6, 10)
  EXPECT_EQ(legend.PixelAt(12, 110), 0xC080C0);         // "Cascos Urbanos" box (192, 128, 192)
  EXPECT_EQ(legend.PixelAt(6, 50 - 4), 0xFFFFFF);       // white swatch background above the line
  EXPECT_EQ(legend.PixelAt(100, 140), 0xE0E0E0);        // legend background

  // Map: white land inside the extent, grey beyond it; the lake is blue.
  QImage map = MapImage();
  Point lake = WorldToPixel(75000, 25000, c);
  EXPECT_EQ(form->ImageMapa->Canvas().PixelAt(lake.x, lake.y), 0xFF0000);
  if (c.window.xMax > 100500) {
    Point beyond = WorldToPixel(c.window.xMax - 10, 50000, c);
    EXPECT_EQ(form->ImageMapa->Canvas().PixelAt(beyond.x - 1, beyond.y), 0xE0E0E0);
  }
}

TEST_F(FormTest, TheLegendKeysTheZonesWhileTheyFillTheMap) {
  // The fixture's palette has zones 3 (200, 230, 255) and 5 (255, 200, 0).
  LoadFirstRegion();
  const auto shot = [&] { return form->ImageLeyenda->grab().toImage(); };
  // Dark (text) pixels right of the swatches in the key row of zone k.
  const auto textInRow = [](const QImage& image, int k) {
    int dark = 0;
    const int y0 = 136 + 4 + 16 * k - 7;
    for (int y = std::max(0, y0); y < std::min(image.height(), y0 + 14); ++y)
      for (int x = 24; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 96;
    return dark;
  };
  const QImage without = shot();
  EXPECT_EQ(without.height(), 144);
  QTest::mouseClick(form->CheckBoxZonas, Qt::LeftButton);
  ASSERT_TRUE(form->CheckBoxZonas->isChecked());
  const QImage with = shot();
  ASSERT_EQ(with.height(), 136 + 2 * 16 + 4) << "a row for each class";
  EXPECT_GT(with.width(), without.width()) << "room for the names";
  EXPECT_EQ(with.copy(0, 0, without.width(), 130), without.copy(0, 0, without.width(), 130)) << "the entries stay";
  // The panel shows the key whole: its view is as wide as the key, nothing
  // to scroll sideways, and the map gave up the room.
  QApplication::processEvents();
  EXPECT_GE(form->ScrollBox1->viewport()->width(), with.width());
  EXPECT_FALSE(form->ScrollBox1->horizontalScrollBar()->isVisible());
  const struct {
    int red, green, blue;
  } classes[] = {{200, 230, 255}, {255, 200, 0}};
  for (int k = 0; k < 2; ++k) {
    const QColor box = with.pixelColor(12, 136 + 4 + 16 * k);
    EXPECT_EQ(box, QColor(classes[k].red, classes[k].green, classes[k].blue)) << k;
    EXPECT_GT(textInRow(with, k), 10) << "the numeral beside box " << k;
  }
  // Comunas instead of zones, or no fill: the legend alone again. (The box
  // is clicked on its mark: the widened panel stretches the widget past it.)
  const QPoint mark(8, form->CheckBoxComunas->height() / 2);
  QTest::mouseClick(form->CheckBoxComunas, Qt::LeftButton, {}, mark);
  EXPECT_EQ(shot(), without);
  QApplication::processEvents();
  EXPECT_EQ(form->PanelControles->width(), 115);
  QTest::mouseClick(form->CheckBoxComunas, Qt::LeftButton, {}, mark);
  EXPECT_EQ(shot(), without);
}

TEST_F(FormTest, OverviewFrameIsExclusiveOr) {
  LoadFirstRegion();
  QImage withFrame = OverviewImage();
  state().ToggleOverviewFrame();
  QImage withoutFrame = OverviewImage();
  EXPECT_NE(withFrame, withoutFrame);
  state().ToggleOverviewFrame();
  EXPECT_EQ(OverviewImage(), withFrame);
}

TEST_F(FormTest, NavigationChangesTheWindowAndRedraws) {
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  WorldRect whole = c.window;
  QImage wholeImage = MapImage();

  Click(form->BotonZoomAcercar);
  WorldRect zoomed = c.window;
  EXPECT_NEAR(zoomed.xMax - zoomed.xMin, (whole.xMax - whole.xMin) / 2, 1e-6);
  EXPECT_NE(MapImage(), wholeImage);
  EXPECT_EQ(state().Views().count, 2);

  Click(form->BotonPanDerecha);
  WorldRect panned = c.window;
  double w = zoomed.xMax - zoomed.xMin;
  EXPECT_NEAR(panned.xMin, std::min(zoomed.xMin + 0.9 * w, 100000 - w), 1e-6);
  Click(form->BotonPanArriba);
  EXPECT_GT(c.window.yMin, panned.yMin);
  EXPECT_EQ(state().Views().count, 4);

  Click(form->BotonVistaAnterior);
  EXPECT_TRUE(c.window == panned);
  Click(form->BotonVistaAnterior);
  EXPECT_TRUE(c.window == zoomed);
  Click(form->BotonVistaSiguiente);
  EXPECT_TRUE(c.window == panned);

  Click(form->BotonFullEditExtent);
  EXPECT_TRUE(c.window == whole);
  EXPECT_EQ(MapImage(), wholeImage);

  Click(form->BotonZoomAlejar);  // already the whole map: nothing changes
  EXPECT_TRUE(c.window == whole);
}

TEST_F(FormTest, ZoomWindowDragAndCentre) {
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  Point a = WorldToPixel(20000, 70000, c);
  Point b = WorldToPixel(40000, 50000, c);

  Click(form->BotonZoomVentana);
  EXPECT_EQ(state().Mode(), InteractionMode::kZoomArmed);
  MapClick(Qt::LeftButton, b.x, b.y);  // drag from bottom-right to top-left
  EXPECT_EQ(state().Mode(), InteractionMode::kZoomDragging);
  QTest::mouseMove(form->ImageMapa, QPoint(a.x, a.y));
  double oldScale = c.scaleX;
  MapClick(Qt::LeftButton, a.x, a.y);
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  // The dragged 20 km rectangle (to within the pixel it was drawn at) is shown
  // in full, one axis exactly.
  double pixel = 1 / oldScale;
  EXPECT_NEAR(c.window.xMin, 20000, pixel);
  EXPECT_NEAR(c.window.yMin, 50000, pixel);
  EXPECT_GE(c.window.xMax, 40000 - pixel);
  EXPECT_GE(c.window.yMax, 70000 - pixel);
  EXPECT_TRUE(std::abs(c.window.xMax - 40000) < pixel || std::abs(c.window.yMax - 70000) < pixel);
  EXPECT_EQ(c.scaleX, c.scaleY);
  EXPECT_EQ(state().Views().count, 2);

  // Centre on a point: that point moves to the middle of the image.
  Point p = WorldToPixel(30000, 60000, c);
  Click(form->BotonCentrarVista);
  EXPECT_EQ(state().Mode(), InteractionMode::kCentreArmed);
  double wx = 0, wy = 0;
  PixelToWorld(p.x + 10, p.y, c, wx, wy);
  MapClick(Qt::LeftButton, p.x + 10, p.y);
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  EXPECT_NEAR((c.window.xMin + c.window.xMax) / 2, wx, 1e-6);
  EXPECT_NEAR((c.window.yMin + c.window.yMax) / 2, wy, 1e-6);
}

TEST_F(FormTest, ArmedToolIgnoresTheMapButtonsUntilRightClick) {
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  Click(form->BotonZoomAcercar);
  WorldRect before = c.window;

  Click(form->BotonZoomVentana);
  Click(form->BotonPanDerecha);
  Click(form->BotonZoomAcercar);
  EXPECT_TRUE(c.window == before);

  // Status panels 1 and 2 stay empty while the tool is armed.
  QTest::mouseMove(form->ImageMapa, QPoint(30, 30));
  EXPECT_EQ(form->StatusPanels[1]->text(), "");

  MapClick(Qt::RightButton, 10, 10);
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  Click(form->BotonPanDerecha);
  EXPECT_FALSE(c.window == before);

  // A right click while dragging removes the rubber band and cancels.
  QImage image = MapImage();
  Click(form->BotonZoomVentana);
  MapClick(Qt::LeftButton, 20, 20);
  QTest::mouseMove(form->ImageMapa, QPoint(80, 70));
  EXPECT_NE(MapImage(), image);
  MapClick(Qt::RightButton, 80, 70);
  EXPECT_EQ(MapImage(), image);
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
}

// The menu's commands and the place search do what was asked while a tool is
// armed: the tool ends (its rubber band leaves the screen) and the command
// goes ahead, as the window's close box always did.
TEST_F(FormTest, MenuCommandsEndAnArmedToolAndGoAhead) {
  LoadFirstRegion();
  auto grabbed = [&] { return form->ImageMapa->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage whole = grabbed();
  auto dragBand = [&] {
    Click(form->BotonZoomVentana);
    MapClick(Qt::LeftButton, 20, 20);
    QTest::mouseMove(form->ImageMapa, QPoint(120, 90));
    ASSERT_EQ(state().Mode(), InteractionMode::kZoomDragging);
    ASSERT_NE(grabbed(), whole) << "the rubber band is on screen";
  };

  dragBand();
  form->RegionItems[0]->trigger();
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  EXPECT_FALSE(form->BotonZoomVentana->isChecked());
  EXPECT_EQ(grabbed(), whole) << "the region drawn anew, without the band";

  dragBand();
  ui.dialogReplies.push_back({1, "pueblo"});
  form->ButtonBuscarLugar->click();
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  EXPECT_TRUE(ui.dialogReplies.empty()) << "the search asked for its text";
  EXPECT_NEAR(state().MainJob().window.yMin, 60000, 1.0) << "and showed the place";
  EXPECT_NE(grabbed(), whole);

  dragBand();
  form->Salir1->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
}

TEST_F(FormTest, LoadingAndRedrawingShowTheWaitCursor) {
  LoadFirstRegion();
  EXPECT_GT(ui.waitPushes, 0);
  EXPECT_EQ(ui.waitDepth, 0);  // restored afterwards
  int before = ui.waitPushes;
  Click(form->BotonRefrescarVista);
  EXPECT_GT(ui.waitPushes, before);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(FormTest, WheelZoomsAroundThePointerThroughTheHistory) {
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  Click(form->BotonZoomAcercar);
  WorldRect before = c.window;
  Point p = WorldToPixel(30000, 40000, c);
  double wx = 0, wy = 0;
  PixelToWorld(p.x, p.y, c, wx, wy);
  QPoint global = form->ImageMapa->mapTo(form.get(), QPoint(p.x, p.y));
  QWheelEvent wheel(global, form->mapToGlobal(global), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(form.get(), &wheel);
  EXPECT_NEAR(c.window.xMax - c.window.xMin, (before.xMax - before.xMin) / 2, 1e-6);
  // The ground under the pointer stays under it (to within a pixel).
  double ax = 0, ay = 0;
  PixelToWorld(p.x, p.y, c, ax, ay);
  EXPECT_NEAR(ax, wx, 2 / c.scaleX);
  EXPECT_NEAR(ay, wy, 2 / c.scaleY);
  EXPECT_EQ(state().Views().count, 3);
  Click(form->BotonVistaAnterior);
  EXPECT_TRUE(c.window == before);
}

// From the whole-region view, whose window reaches past the map's east edge
// (the picture is wider than the square map), one wheel step over the lake
// doubles it about the pointer: the ground under the pointer stays there.
TEST_F(FormTest, WheelFromTheWholeRegionKeepsTheGroundUnderThePointer) {
  form->resize(1300, 520);  // a wide picture, as a tall region (V, Chile) gives in any window
  QCoreApplication::processEvents();
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  ASSERT_GT(c.window.Width(), 2.2 * kMapSize) << "the picture is much wider than the map";
  const Point p = WorldToPixel(74000, 26000, c);
  auto grabbed = [&] { return form->ImageMapa->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QRect before = shelltest::ColourBox(grabbed(), 0x0000FF);  // the lake, 70..80 km by 20..30 km
  ASSERT_TRUE(before.contains(p.x, p.y));
  for (int step = 1; step <= 2; ++step) {
    QPoint at = form->ImageMapa->mapTo(form.get(), QPoint(p.x, p.y));
    QWheelEvent wheel(at, form->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form.get(), &wheel);
    const QRect after = shelltest::ColourBox(grabbed(), 0x0000FF);
    EXPECT_TRUE(shelltest::ScaledAbout(before, after, QPoint(p.x, p.y), 1 << step, 2 * step))
        << "step " << step << ": " << after.x() << "," << after.y() << " " << after.width() << "x" << after.height();
  }
  // Back through the history the same views come again.
  const WorldRect second = c.window;
  Click(form->BotonVistaAnterior);
  Click(form->BotonVistaSiguiente);
  EXPECT_TRUE(c.window == second);
}

TEST_F(FormTest, CoordinatePanelShowsKilometres) {
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  Point p = WorldToPixel(25000, 40000, c);
  QTest::mouseMove(form->ImageMapa, QPoint(p.x, p.y));
  double X = 0, Y = 0;
  ASSERT_TRUE(PixelToUtm(p.x, p.y, c, X, Y));
  char expected[64];
  std::snprintf(expected, sizeof expected, "X= %.2lf , Y= %.2lf", X * 0.001, Y * 0.001);
  EXPECT_EQ(form->StatusPanels[0]->text().toStdString(), expected);
  // Within one pixel of the point in kilometres.
  double kmX = 0, kmY = 0;
  ASSERT_EQ(std::sscanf(form->StatusPanels[0]->text().toLatin1().constData(), "X= %lf , Y= %lf", &kmX, &kmY), 2);
  EXPECT_NEAR(kmX, 325.0, 0.001 / c.scaleX + 0.01);
  EXPECT_NEAR(kmY, 6040.0, 0.001 / c.scaleY + 0.01);
  // Outside the world window: five blanks.
  QTest::mouseMove(form->ImageMapa, QPoint(p.x + 1, p.y));
  state().MouseMove(-5, -5);
  EXPECT_EQ(form->StatusPanels[0]->text(), "     ");
}

TEST_F(FormTest, CheckBoxesAreExclusiveAndRedraw) {
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  Point inZone3 = WorldToPixel(30000, 20000, c);  // away from the road
  auto pixel = [&] { return form->ImageMapa->Canvas().PixelAt(inZone3.x, inZone3.y); };
  EXPECT_EQ(pixel(), 0xFFFFFF);
  form->CheckBoxZonas->click();
  EXPECT_EQ(pixel(), 0xFFE6C8);  // zone 3 of the palette: RGB 200 230 255
  form->CheckBoxComunas->click();
  EXPECT_TRUE(form->CheckBoxComunas->isChecked());
  EXPECT_FALSE(form->CheckBoxZonas->isChecked());
  EXPECT_NE(pixel(), 0xFFE6C8);
  form->CheckBoxComunas->click();
  EXPECT_EQ(pixel(), 0xFFFFFF);
}

TEST_F(FormTest, MissingRegionLeavesTheMapBlankForNavigation) {
  LoadFirstRegion();
  QImage picture = MapImage();
  form->RegionItems[1]->trigger();  // REGIONES\2DA does not exist
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, "REGIONES\\2DA");
  EXPECT_EQ(ui.messages.back().text, "IMPOSIBLE ABRIR MAPA REGIONES\\2DA\n");
  // The caption keeps naming the picture that stays on screen.
  EXPECT_EQ(form->PanelNombreRegion->text(), "I de TARAPACA");
  EXPECT_FALSE(state().RegionLoaded());
  Click(form->BotonZoomAcercar);
  Click(form->BotonPanArriba);
  MapClick(Qt::LeftButton, 40, 40);
  EXPECT_EQ(MapImage(), picture);
}

TEST_F(FormTest, RegionWithoutAReadableDescriptionSaysSo) {
  // The folder of the second region exists, but its map description is
  // empty or a directory.
  for (bool asDirectory : {false, true}) {
    std::filesystem::remove_all(region.root() + "/REGIONES/2DA");
    std::filesystem::create_directories(region.root() + "/REGIONES/2DA");
    if (asDirectory) {
      std::filesystem::create_directory(region.root() + "/REGIONES/2DA/MAPA.DAT");
    } else {
      std::FILE* f = std::fopen((region.root() + "/REGIONES/2DA/MAPA.DAT").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
    }
    LoadFirstRegion();
    ui.messages.clear();
    form->RegionItems[1]->trigger();
    ASSERT_EQ(ui.messages.size(), 1u) << asDirectory;
    EXPECT_EQ(ui.messages.back().caption, "REGIONES\\2DA");
    EXPECT_EQ(ui.messages.back().text.rfind("IMPOSIBLE ABRIR MAPA REGIONES\\2DA\n", 0), 0u) << ui.messages.back().text;
    EXPECT_FALSE(state().RegionLoaded());
  }
}

// While the report of a clicked point is open, the screen shows the purple
// cross: the map image is painted before the modal window takes over.
TEST_F(FormTest, TheCrossIsOnScreenWhileTheReportIsOpen) {
  // A raster under the region, read at start-up, so that the point has a
  // value and its report opens.
  formats::TiffRaster raster;
  raster.width = 451;    // columns of the viewer's grid up to the region's east edge
  raster.length = 2076;  // rows down to its south edge
  raster.samples.assign(static_cast<size_t>(raster.width) * raster.length, 100);
  ASSERT_TRUE(formats::WriteBytes(region.root() + "/MODETP.tif", formats::BuildTiff(raster)));
  form = std::make_unique<TFormPpal>();
  ASSERT_TRUE(shelltest::ShowForTest(*form));
  LoadFirstRegion();
  QCoreApplication::processEvents();
  const QImage before = OnScreen(form->ImageMapa);
  ASSERT_EQ(before, MapImage().convertToFormat(QImage::Format_RGB32)) << "the loaded map is on screen";
  QImage onScreenDuringReport, bitmapDuringReport;
  // The report is a modal window; this writer looks at the screen when it would open.
  struct LookingReport : TextReport {
    std::function<void()> look;
    void ReportShow() override { look(); }
  } report;
  report.look = [&] {
    onScreenDuringReport = OnScreen(form->ImageMapa);
    bitmapDuringReport = MapImage().convertToFormat(QImage::Format_RGB32);
  };
  state().SetReportWriter(&report);
  MapClick(Qt::LeftButton, 200, 150);
  state().SetReportWriter(nullptr);
  ASSERT_FALSE(onScreenDuringReport.isNull());
  EXPECT_NE(bitmapDuringReport, before) << "the cross is drawn";
  EXPECT_EQ(onScreenDuringReport, bitmapDuringReport) << "and shown";
  int changedNearTheClick = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -12; dx <= 12; ++dx)
      changedNearTheClick += onScreenDuringReport.pixel(200 + dx, 150 + dy) != before.pixel(200 + dx, 150 + dy);
  EXPECT_GT(changedNearTheClick, 10) << "the cross around the clicked pixel";
  QCoreApplication::processEvents();
  EXPECT_EQ(OnScreen(form->ImageMapa), before) << "the cross is gone afterwards";
}

// An armed tool shows: its button stays down and the pointer over the map is
// a cross, until the tool is used or cancelled.
TEST_F(FormTest, ArmedToolKeepsItsButtonDownAndACrossCursor) {
  LoadFirstRegion();
  EXPECT_FALSE(form->BotonZoomVentana->isChecked());
  EXPECT_EQ(form->ImageMapa->cursor().shape(), Qt::ArrowCursor);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool zoomDown, centreDown;
    Qt::CursorShape cursor;
  };
  const Step steps[] = {
      {"arm zoom window", [&] { Click(form->BotonZoomVentana); }, true, false, Qt::CrossCursor},
      {"pan while armed: ignored", [&] { Click(form->BotonPanDerecha); }, true, false, Qt::CrossCursor},
      {"first corner", [&] { MapClick(Qt::LeftButton, 40, 40); }, true, false, Qt::CrossCursor},
      {"second corner", [&] { MapClick(Qt::LeftButton, 120, 100); }, false, false, Qt::ArrowCursor},
      {"arm centre", [&] { Click(form->BotonCentrarVista); }, false, true, Qt::CrossCursor},
      {"clicking the button again while armed", [&] { Click(form->BotonCentrarVista); }, false, true,
       Qt::CrossCursor},
      {"right click cancels", [&] { MapClick(Qt::RightButton, 40, 40); }, false, false, Qt::ArrowCursor},
      {"arm zoom window again", [&] { Click(form->BotonZoomVentana); }, true, false, Qt::CrossCursor},
      {"right click cancels it", [&] { MapClick(Qt::RightButton, 40, 40); }, false, false, Qt::ArrowCursor},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(form->BotonZoomVentana->isChecked(), step.zoomDown) << step.what;
    EXPECT_EQ(form->BotonCentrarVista->isChecked(), step.centreDown) << step.what;
    EXPECT_EQ(form->ImageMapa->cursor().shape(), step.cursor) << step.what;
  }
}

// Press, drag and release zooms to the dragged rectangle as the two clicks
// do; a release at the press keeps the rubber band for the second click.
TEST_F(FormTest, ZoomWindowByPressDragRelease) {
  LoadFirstRegion();
  const RenderJob& c = state().MainJob();
  const Point a = WorldToPixel(20000, 70000, c), b = WorldToPixel(40000, 50000, c);
  const QImage whole = MapImage();

  Click(form->BotonZoomVentana);
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(a.x, a.y));
  QTest::mouseRelease(form->ImageMapa, Qt::LeftButton, {}, QPoint(a.x + 1, a.y));  // a click, not a drag
  EXPECT_EQ(state().Mode(), InteractionMode::kZoomDragging);
  QTest::mouseClick(form->ImageMapa, Qt::RightButton, {}, QPoint(a.x, a.y));
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  EXPECT_EQ(MapImage(), whole) << "cancelled without a trace";

  Click(form->BotonZoomVentana);
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(a.x, a.y));
  QTest::mouseMove(form->ImageMapa, QPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
  QTest::mouseMove(form->ImageMapa, QPoint(b.x, b.y));
  const double oldScale = c.scaleX;
  QTest::mouseRelease(form->ImageMapa, Qt::LeftButton, {}, QPoint(b.x, b.y));
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  const double pixel = 1 / oldScale;
  EXPECT_NEAR(c.window.xMin, 20000, pixel);
  EXPECT_NEAR(c.window.yMin, 50000, pixel);
  EXPECT_GE(c.window.xMax, 40000 - pixel);
  EXPECT_GE(c.window.yMax, 70000 - pixel);
  EXPECT_EQ(state().Views().count, 2);
  EXPECT_FALSE(form->BotonZoomVentana->isChecked());
}

// The coordinate panel follows the pointer after a region change or a view
// change even when the pointer is back on the pixel it last reported; a
// region choice that is refused or fails leaves the caption as it was.
TEST_F(FormTest, CoordinatePanelAfterRegionAndViewChanges) {
  namespace fs = std::filesystem;
  fs::copy(region.root() + "/REGIONES/1ERA", region.root() + "/REGIONES/3RA", fs::copy_options::recursive);
  formats::WriteMapDescription(region.root() + "/REGIONES/3RA",
                                {kOriginX + 200000, kOriginY - 1000000, kOriginX + 200000 + kMapSize,
                                 kOriginY - 1000000 + kMapSize});
  auto expected = [&](int x, int y) {
    double X = 0, Y = 0;
    EXPECT_TRUE(PixelToUtm(x, y, state().MainJob(), X, Y));
    char text[96];
    std::snprintf(text, sizeof text, "X= %.2lf , Y= %.2lf", X * 0.001, Y * 0.001);
    return QString(text);
  };
  LoadFirstRegion();
  form->ImageMapaMouseMove(60, 50);
  const QString first = form->StatusPanels[0]->text();
  EXPECT_EQ(first, expected(60, 50));

  form->RegionItems[2]->trigger();  // "III de ATACAMA": REGIONES\3RA, a map 200 km east, 1000 km south
  ASSERT_TRUE(state().RegionLoaded());
  EXPECT_EQ(form->PanelNombreRegion->text(), "III de ATACAMA");
  form->ImageMapaMouseMove(60, 50);
  EXPECT_EQ(form->StatusPanels[0]->text(), expected(60, 50));
  EXPECT_NE(form->StatusPanels[0]->text(), first);

  const QString beforeZoom = form->StatusPanels[0]->text();
  state().DispatchCommand(CommandSource::kButton, Command::kZoomIn, 0, 0);
  form->ImageMapaMouseMove(60, 50);
  EXPECT_EQ(form->StatusPanels[0]->text(), expected(60, 50));
  EXPECT_NE(form->StatusPanels[0]->text(), beforeZoom);

  // Chosen while a tool is armed: the tool ends and the region loads.
  Click(form->BotonZoomVentana);
  form->RegionItems[0]->trigger();
  EXPECT_EQ(form->PanelNombreRegion->text(), "I de TARAPACA");
  EXPECT_EQ(state().Data().map.OriginX, kOriginX);
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  // Failed: the caption stays with the picture.
  form->RegionItems[1]->trigger();
  EXPECT_FALSE(state().RegionLoaded());
  EXPECT_EQ(form->PanelNombreRegion->text(), "I de TARAPACA");
}

TEST_F(FormTest, AboutBoxText) {
  form->Acercade1->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Acerca de ...");
  EXPECT_EQ(ui.messages[0].text,
            "\t\t   Mapa de\n   EVAPOTRANSPIRACION POTENCIAL\n\t\t   de Chile       \n\n       \n\n\n\n"
            "\t     Rep\xFA" "blica de Chile\n\n\t     Versi\xF3n " + std::string(kVersion) + "\n\n" +
                kDataCredit);
  // The comunas' licence asks for the credit wherever they are shown.
  EXPECT_NE(ui.messages[0].text.find("Biblioteca del Congreso Nacional de Chile (BCN), CC BY 3.0 IGO"),
            std::string::npos);
}

// The scale bar is part of the picture render writes; --no-scale-bar leaves
// exactly the bar's corner out and gives the map the window draws without it.
TEST(RenderTest, ScaleBarUnlessLeftOut) {
  RegionFixture region;
  RecordingUi ui;
  TFormPpal form;
  ASSERT_TRUE(shelltest::ShowForTest(form));
  form.RegionItems[0]->trigger();
  const QImage withBar = form.ImageMapa->Canvas().Image().copy();
  form.State().SetScaleBarShown(false);
  form.State().DrawMap();
  const QImage withoutBar = form.ImageMapa->Canvas().Image().copy();
  const std::string size = std::to_string(withBar.width()) + "x" + std::to_string(withBar.height());

  auto render = [&](const std::string& name, const std::string& options) {
    std::string out = region.root() + "/" + name;
    std::string command = std::string(ATACOR_CLI) + " --data " + region.root() + " render REGIONES/1ERA -o " + out +
                          " --size " + size + options;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
  };
  const QImage a = render("bar.png", ""), b = render("nobar.png", " --no-scale-bar");
  EXPECT_EQ(a, withBar);
  EXPECT_EQ(b, withoutBar);
  QRect differing;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) differing |= QRect(x, y, 1, 1);
  ASSERT_FALSE(differing.isEmpty());
  EXPECT_LE(differing.right(), a.width() / 4 + 20);
  EXPECT_GE(differing.top(), a.height() - 60);
  EXPECT_GE(differing.width(), 20);
}

}  // namespace

namespace {

TEST(FormStartUpTest, MissingTablesGiveTwoMessagesInOrder) {
  RegionFixture region(/*withTables=*/false);
  RecordingUi ui;
  TFormPpal form;
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0], (RecordedMessage{"", "Error al Leer tabla de zonas"}));
  EXPECT_EQ(ui.messages[1], (RecordedMessage{"", "Error al Leer tabla de comunas"}));
  EXPECT_EQ(form.State().Data().comunas.Count(), 0);
  EXPECT_EQ(form.State().Data().zones[0][0], 0.0f);
}

TEST(FormStartUpTest, TablesAreReadAtStartUp) {
  RegionFixture region;
  RecordingUi ui;
  TFormPpal form;
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(form.State().Data().comunas.Count(), 2);
  EXPECT_EQ(form.State().Data().comunas.entries[1].name, "Segunda");
  EXPECT_FLOAT_EQ(form.State().Data().zones[10][0], 12.0f);
}

}  // namespace

namespace {

// atacor-cli render draws with the window's own code: after the same load, the
// picture it writes equals what the map image holds, pixel for pixel.
TEST(RenderTest, CommandLinePictureMatchesTheMapImage) {
  RegionFixture region;
  RecordingUi ui;
  TFormPpal form;
  ASSERT_TRUE(shelltest::ShowForTest(form));
  form.RegionItems[0]->trigger();
  form.CheckBoxZonas->click();
  QImage shown = form.ImageMapa->Canvas().Image().copy();

  std::string out = region.root() + "/render.png";
  std::string command = std::string(ATACOR_CLI) + " --data " + region.root() + " render REGIONES/1ERA -o " + out +
                        " --fill zonas --size " + std::to_string(shown.width()) + "x" +
                        std::to_string(shown.height());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  QImage written(QString::fromStdString(out));
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), shown);

  // A region that cannot be opened is a bad argument.
  std::string bad = std::string(ATACOR_CLI) + " --data " + region.root() + " render REGIONES/9NA -o " + out +
                    " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}

// A relative -o names a file in the directory the command was started in, not
// in the --data directory; stderr holds nothing of Qt's own (no runtime
// directory note even when XDG_RUNTIME_DIR is unset).
TEST(RenderTest, RelativeOutputGoesToTheStartingDirectoryAndStderrStaysQuiet) {
  RegionFixture region;
  fixtures::TempDirectory caller;
  const std::string err = caller.path() + "/err.txt";
  std::string command = "cd " + caller.path() + " && env -u XDG_RUNTIME_DIR " + std::string(ATACOR_CLI) +
                        " --data " + region.root() + " render REGIONES/1ERA -o sub.png --size 120x90 2>" + err;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(std::filesystem::exists(caller.path() + "/sub.png"));
  EXPECT_FALSE(std::filesystem::exists(region.root() + "/sub.png"));
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "");
}

}  // namespace
