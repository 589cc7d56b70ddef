// The main window's tools for users, checked on what the window paints and
// shows: the latitude/longitude panel, the keys, the buttons' names and the
// tab order, the scale bar, distance measuring and the first hint.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdio>

#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/shell/region_fixture.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/query/geographic.h"
#include "viewer/shell/formppal.h"
#include "tests/viewer/shell/shown_window.h"

using namespace atacor;
using atacor::shelltest::RegionFixture;

namespace {

// Map coordinates of a longitude/latitude in the fixture region.
void MapPointOf(double lon, double lat, double& x, double& y) {
  // An ASSERT here ends only this helper, not the test that called it. If the conversion fails, x
  // and y keep the caller's values, so callers set them to 0 first.
  double X = 0, Y = 0;
  ASSERT_TRUE(LonLatToUtm(lon, lat, X, Y));
  // Map coordinates are UTM metres less the fixture's origin, and the checks below keep the point
  // strictly inside the map.
  x = X - shelltest::kOriginX;
  y = Y - shelltest::kOriginY;
  ASSERT_GT(x, 0);
  ASSERT_LT(x, shelltest::kMapSize);
  ASSERT_GT(y, 0);
  ASSERT_LT(y, shelltest::kMapSize);
}

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TFormPpal>();
    ASSERT_TRUE(shelltest::ShowForTest(*form));
    form->activateWindow();
    // Key events are sent to the focus widget, and Qt reports none until a window of the
    // application is active, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override { form.reset(); }

  MapController& state() { return form->State(); }
  const RenderJob& context() { return state().MainJob(); }
  void Load() { form->RegionItems[0]->trigger(); }
  // What the map control paints on screen.
  QImage Painted() { return form->ImageMapa->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QImage Bitmap() { return form->ImageMapa->Canvas().Image().convertToFormat(QImage::Format_RGB32); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  void MoveTo(Point p) { QTest::mouseMove(form->ImageMapa, QPoint(p.x, p.y)); }
  void Press(Qt::MouseButton button, Point p) { QTest::mousePress(form->ImageMapa, button, {}, QPoint(p.x, p.y)); }

  RegionFixture region;
  RecordingUi ui;
  std::unique_ptr<TFormPpal> form;
};

TEST_F(ToolsTest, GeographicPanelShowsTheLatitudeAndLongitudeUnderThePointer) {
  Load();
  const struct {
    double lon, lat;
    const char* text;
  } places[] = {
      {-(70 + 30 / 60.0), -(35 + 40 / 60.0), "35\u00b040'00\" S 70\u00b030'00\" W"},
      {-(70 + 50 / 60.0 + 15 / 3600.0), -(35 + 55 / 60.0 + 5 / 3600.0), "35\u00b055'05\" S 70\u00b050'15\" W"},
  };
  for (const auto& place : places) {
    double x = 0, y = 0;
    MapPointOf(place.lon, place.lat, x, y);
    // Zoomed in so far that one pixel is well under a second of arc.
    state().ZoomTo(WorldRect::Around(x, y, 100));
    ASSERT_GT(context().scaleX, 2.0);
    Point p = WorldToPixel(x, y, context());
    MoveTo(Point{p.x + 3, p.y + 3});  // the panels follow moves to another pixel
    MoveTo(p);
    EXPECT_EQ(form->StatusPanels[kGeographicPanel]->text(), QString::fromUtf8(place.text));
  }
  // Off the window the panel empties, with the kilometre panel.
  state().MouseMove(-5, -5);
  EXPECT_EQ(form->StatusPanels[kGeographicPanel]->text(), "");
  // It is the last panel and wide enough for its text.
  const QLabel* panel = form->StatusPanels[kGeographicPanel];
  EXPECT_GT(panel->x(), form->StatusPanels[2]->x());
  EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(QString::fromUtf8(places[0].text)));
}

// Each key does what its button does: the same window and history afterwards.
TEST_F(ToolsTest, KeysDoWhatTheButtonsDo) {
  const struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QToolButton* TFormPpal::*button;
  } cases[] = {
      {"up", Qt::Key_Up, Qt::NoModifier, &TFormPpal::BotonPanArriba},
      {"down", Qt::Key_Down, Qt::NoModifier, &TFormPpal::BotonPanAbajo},
      {"left", Qt::Key_Left, Qt::NoModifier, &TFormPpal::BotonPanIzquierda},
      {"right", Qt::Key_Right, Qt::NoModifier, &TFormPpal::BotonPanDerecha},
      {"plus", Qt::Key_Plus, Qt::NoModifier, &TFormPpal::BotonZoomAcercar},
      {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, &TFormPpal::BotonZoomAcercar},
      {"shift plus", Qt::Key_Plus, Qt::ShiftModifier, &TFormPpal::BotonZoomAcercar},
      {"equals", Qt::Key_Equal, Qt::NoModifier, &TFormPpal::BotonZoomAcercar},
      {"minus", Qt::Key_Minus, Qt::NoModifier, &TFormPpal::BotonZoomAlejar},
      {"home", Qt::Key_Home, Qt::NoModifier, &TFormPpal::BotonFullEditExtent},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, &TFormPpal::BotonVistaAnterior},
      {"alt left", Qt::Key_Left, Qt::AltModifier, &TFormPpal::BotonVistaAnterior},
      {"alt right", Qt::Key_Right, Qt::AltModifier, &TFormPpal::BotonVistaSiguiente},
  };
  // A view in the middle of the history, zoomed in, so that every command moves it.
  auto prepare = [&] {
    Load();
    form->BotonZoomAcercar->click();
    form->BotonZoomAcercar->click();
    form->BotonPanDerecha->click();
    form->BotonVistaAnterior->click();
  };
  for (const auto& k : cases) {
    prepare();
    const WorldRect start = context().window;
    Key(k.key, k.modifiers);
    const WorldRect byKey = context().window;
    const int keyCurrent = state().Views().current, keyCount = state().Views().count;
    const QImage keyPicture = Painted();
    prepare();
    (form.get()->*k.button)->click();
    EXPECT_FALSE(byKey == start) << k.name << ": the key changed nothing";
    EXPECT_TRUE(byKey == context().window) << k.name;
    EXPECT_EQ(keyCurrent, state().Views().current) << k.name;
    EXPECT_EQ(keyCount, state().Views().count) << k.name;
    EXPECT_EQ(keyPicture, Painted()) << k.name;
  }
}

TEST_F(ToolsTest, EscapeCancelsArmedToolsAndKeysOpenSearchAndHelp) {
  Load();
  const struct {
    const char* name;
    std::function<void()> arm;
    InteractionMode mode;
  } tools[] = {
      {"zoom window", [&] { form->BotonZoomVentana->click(); }, InteractionMode::kZoomArmed},
      {"centre", [&] { form->BotonCentrarVista->click(); }, InteractionMode::kCentreArmed},
      {"measure", [&] { form->MedirDistancia1->trigger(); }, InteractionMode::kMeasuring},
  };
  for (const auto& tool : tools) {
    tool.arm();
    ASSERT_EQ(state().Mode(), tool.mode) << tool.name;
    Key(Qt::Key_Escape);
    EXPECT_EQ(state().Mode(), InteractionMode::kIdle) << tool.name;
  }
  // Escape while dragging the zoom rectangle removes it from the picture.
  const QImage before = Painted();
  form->BotonZoomVentana->click();
  Point a = WorldToPixel(20000, 70000, context()), b = WorldToPixel(40000, 50000, context());
  Press(Qt::LeftButton, a);
  MoveTo(b);
  if (state().Mode() == InteractionMode::kZoomDragging) {
    EXPECT_NE(Painted(), before);
  }
  Key(Qt::Key_Escape);
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  EXPECT_EQ(Painted(), before);

  int helps = 0;
  // The place search starts by asking for the text: the one scripted reply
  // (cancel) is taken.
  ScriptedDialog cancel;
  cancel.result = 0;
  ui.dialogReplies.push_back(cancel);
  form->showHelp = [&] { ++helps; };
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(ui.dialogReplies.empty());
  Key(Qt::Key_F1);
  EXPECT_EQ(helps, 1);
}

TEST_F(ToolsTest, ButtonsHaveSpanishNamesAndTabReachesEveryControl) {
  // The order of the rows matters: it is also the expected tab order, to which the two check boxes
  // and the search button are added below.
  const struct {
    QToolButton* TFormPpal::*button;
    const char* name;
  } names[] = {
      {&TFormPpal::BotonPanArriba, "Desplazar arriba"},
      {&TFormPpal::BotonPanDerecha, "Desplazar a la derecha"},
      {&TFormPpal::BotonVistaAnterior, "Vista anterior"},
      {&TFormPpal::BotonPanIzquierda, "Desplazar a la izquierda"},
      {&TFormPpal::BotonPanAbajo, "Desplazar abajo"},
      {&TFormPpal::BotonVistaSiguiente, "Vista siguiente"},
      {&TFormPpal::BotonFullEditExtent, "Ver toda la regi\u00f3n"},
      {&TFormPpal::BotonZoomVentana, "Acercar a un rect\u00e1ngulo"},
      {&TFormPpal::BotonCentrarVista, "Centrar la vista"},
      {&TFormPpal::BotonZoomAcercar, "Acercar"},
      {&TFormPpal::BotonZoomAlejar, "Alejar"},
      {&TFormPpal::BotonRefrescarVista, "Refrescar la vista"},
  };
  std::vector<QWidget*> expected;
  for (const auto& n : names) {
    QToolButton* button = form.get()->*n.button;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(n.name));
    EXPECT_EQ(button->accessibleName(), QString::fromUtf8(n.name));
    expected.push_back(button);
  }
  expected.push_back(form->CheckBoxComunas);
  expected.push_back(form->CheckBoxZonas);
  expected.push_back(form->ButtonBuscarLugar);

  form->BotonPanArriba->setFocus(Qt::TabFocusReason);
  // Records the widget that really got the focus, not the one asked for, so a button that refuses
  // focus shows up in the comparison.
  std::vector<QWidget*> reached{QApplication::focusWidget()};
  // The starting widget is already in the list, so 15 controls take 14 Tabs.
  for (size_t i = 1; i < expected.size(); ++i) {
    Key(Qt::Key_Tab);
    reached.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(reached, expected);
  // Shift+Tab walks back.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form->CheckBoxZonas);
}

// The longest run of black pixels along one row of the lower-left corner: the
// scale bar's top edge.
int PaintedBarLength(const QImage& image, int& row) {
  int best = 0;
  for (int y = image.height() - 1; y >= image.height() - 60 && y >= 0; --y) {
    int run = 0;
    for (int x = 0; x < image.width() / 2; ++x) {
      // The mask drops the alpha byte, which is 0xFF in an RGB32 image; with it black would never
      // compare equal to 0.
      run = (image.pixel(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
      if (run > best) {
        best = run;
        row = y;
      }
    }
  }
  return best;
}

TEST_F(ToolsTest, ScaleBarShowsARoundLengthAtEveryZoom) {
  Load();
  std::vector<double> lengths;
  for (int zoom = 0; zoom < 2; ++zoom) {
    if (zoom == 1) {
      form->BotonZoomAcercar->click();
      form->BotonZoomAcercar->click();
    }
    const ScaleBar& bar = state().LastScaleBar();
    ASSERT_GT(bar.metres, 0);
    // 1, 2 or 5 times a power of ten.
    double power = std::pow(10.0, std::floor(std::log10(bar.metres) + 1e-9));
    double leading = bar.metres / power;
    EXPECT_TRUE(std::abs(leading - 1) < 1e-9 || std::abs(leading - 2) < 1e-9 || std::abs(leading - 5) < 1e-9)
        << bar.metres;
    // Its length on screen is its ground length at the view's scale.
    int row = 0;
    int painted = PaintedBarLength(Painted(), row);
    EXPECT_NEAR(painted, bar.metres * context().scaleX, 1.0) << bar.metres;
    EXPECT_LE(painted, state().MainJob().pixelWidth / 4);
    EXPECT_GT(row, state().MainJob().pixelHeight - 40) << "at the lower left";
    char label[32];
    if (bar.metres >= 1000)
      std::snprintf(label, sizeof label, "%g km", bar.metres / 1000);
    else
      std::snprintf(label, sizeof label, "%g m", bar.metres);
    EXPECT_EQ(bar.label, label);
    lengths.push_back(bar.metres);
  }
  EXPECT_LT(lengths[1], lengths[0]) << "zoomed in four times, the round length shrinks";
}

// Reads the number back from the status text. Text of another form leaves km at -1, which no
// measured distance can match.
double StatusKilometres(const QString& text) {
  double km = -1;
  std::sscanf(text.toLatin1().constData(), "Distancia: %lf km", &km);
  return km;
}

TEST_F(ToolsTest, MeasuredDistanceIsGeodesicAndTheLineLeavesNoTrace) {
  Load();
  const double lonA = -70.9, latA = -35.9, lonB = -70.2, latB = -35.3;
  double xa = 0, ya = 0, xb = 0, yb = 0;
  MapPointOf(lonA, latA, xa, ya);
  MapPointOf(lonB, latB, xb, yb);
  const double geodesicKm = GeodesicDistance(lonA, latA, lonB, latB) / 1000;
  const Point a = WorldToPixel(xa, ya, context()), b = WorldToPixel(xb, yb, context());
  const QImage before = Painted();
  const QImage beforeBitmap = Bitmap();

  form->MedirDistancia1->trigger();
  EXPECT_EQ(state().Mode(), InteractionMode::kMeasuring);
  EXPECT_EQ(form->StatusPanels[2]->text(), "Distancia: 0.00 km");
  Press(Qt::LeftButton, a);
  MoveTo(Point{(a.x + b.x) / 2, (a.y + b.y) / 2});
  EXPECT_NEAR(StatusKilometres(form->StatusPanels[2]->text()), geodesicKm / 2, geodesicKm * 0.01);
  const QImage rubber = Painted();
  EXPECT_NE(rubber, before) << "the line to the pointer is shown";
  MoveTo(b);
  Press(Qt::LeftButton, b);
  const double measured = StatusKilometres(form->StatusPanels[2]->text());
  EXPECT_NEAR(measured, geodesicKm, geodesicKm * 0.005);
  // The line runs between the two points on screen.
  const QImage drawn = Painted();
  Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
  bool lineNearMiddle = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (drawn.pixel(middle.x + dx, middle.y + dy) != before.pixel(middle.x + dx, middle.y + dy))
        lineNearMiddle = true;
  EXPECT_TRUE(lineNearMiddle);

  // A redraw while measuring keeps the line; the right click ends it and
  // leaves the picture as it was, with the final length in the status bar.
  form->BotonRefrescarVista->click();
  EXPECT_EQ(Painted(), drawn);
  Press(Qt::RightButton, b);
  EXPECT_EQ(state().Mode(), InteractionMode::kIdle);
  EXPECT_EQ(Painted(), before);
  EXPECT_EQ(Bitmap(), beforeBitmap);
  EXPECT_NEAR(StatusKilometres(form->StatusPanels[2]->text()), measured, 0.005);

  // A second measure, ended by Escape, also leaves no trace.
  form->MedirDistancia1->trigger();
  Press(Qt::LeftButton, b);
  MoveTo(a);
  Press(Qt::LeftButton, a);
  MoveTo(Point{a.x + 30, a.y - 20});
  Key(Qt::Key_Escape);
  EXPECT_EQ(Painted(), before);
  EXPECT_NEAR(StatusKilometres(form->StatusPanels[2]->text()), geodesicKm, geodesicKm * 0.005);

  // The length stays on screen while the pointer moves on, until a click.
  const QImage measuredPanel = form->StatusPanels[2]->grab().toImage();
  MoveTo(Point{a.x + 40, a.y + 10});
  MoveTo(Point{b.x - 10, b.y + 25});
  EXPECT_NEAR(StatusKilometres(form->StatusPanels[2]->text()), geodesicKm, geodesicKm * 0.005);
  EXPECT_EQ(form->StatusPanels[2]->grab().toImage(), measuredPanel);
  EXPECT_EQ(form->StatusPanels[1]->text(), "Zona V") << "the zone still follows the pointer";
  Press(Qt::LeftButton, b);
  EXPECT_EQ(form->StatusPanels[2]->text(), "Segunda");
  EXPECT_NE(form->StatusPanels[2]->grab().toImage(), measuredPanel);
}

TEST_F(ToolsTest, EmptyMapShowsTheFirstHintUntilARegionIsLoaded) {
  const QImage empty = Painted();
  // Dark text pixels around the middle; the bitmap itself is plain grey.
  int dark = 0;
  for (int y = empty.height() / 2 - 20; y < empty.height() / 2 + 20; ++y)
    for (int x = 0; x < empty.width(); ++x)
      if (qGray(empty.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 50);
  int darkAtTop = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < empty.width(); ++x)
      if (qGray(empty.pixel(x, y)) < 128) ++darkAtTop;
  // The same threshold finds nothing here, which also shows that the background is not being
  // counted as text in the middle.
  EXPECT_EQ(darkAtTop, 0) << "centred, not at the top";
  EXPECT_EQ(form->ImageMapa->hint, QString::fromUtf8("Elija una regi\u00f3n en Archivo \u2192 Seleccionar Region"));
  Load();
  // With no hint to add, the control paints exactly its bitmap.
  EXPECT_EQ(Painted(), Bitmap()) << "the hint is gone with the first region";
}

}  // namespace
