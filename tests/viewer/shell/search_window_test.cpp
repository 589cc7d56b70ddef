// "Buscar Lugar" through the real window, checked on the map it paints: a
// comuna of several rings shows whole, a name that stands at two places
// offers both and shows the one chosen where it is, and the isolines'
// values are not places.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "formats/layer_writer.h"
#include "tests/viewer/shell/query_window.h"

namespace atacor {
namespace {

using testing::WhenShown;

class SearchWindow : public QueryWindow {
 protected:
  // Types the search text and, when the list comes, picks the sorted row
  // that starts with choice.
  void Search(const QString& text, const QString& choice = {}) {
    TFormIngresoTexto* dialog = forms->FormIngresoTexto.get();
    TSeleccion* list = forms->Seleccion.get();
    WhenShown(dialog, [=, this] {
      dialog->EditTexto->setText(text);
      if (!choice.isEmpty())
        WhenShown(list, [=, this] {
          for (int i = 0; i < list->AreaLista->count(); ++i) listed << list->AreaLista->item(i)->text();
          for (int i = 0; i < list->AreaLista->count(); ++i)
            if (list->AreaLista->item(i)->text().startsWith(choice)) {
              QListWidgetItem* item = list->AreaLista->item(i);
              QTest::mouseClick(list->AreaLista->viewport(), Qt::LeftButton, {},
                                list->AreaLista->visualItemRect(item).center());
              QTest::mouseClick(list->SpeedButtonOKl, Qt::LeftButton);
              return;
            }
          QTest::mouseClick(list->SpeedButtonCancel, Qt::LeftButton);
        });
      QTest::mouseClick(dialog->SpeedButtonAceptar, Qt::LeftButton);
    });
    form->ButtonBuscarLugar->click();
    QApplication::processEvents();
  }
  QImage Grabbed() { return form->ImageMapa->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Whether a pixel of colour (0xRRGGBB) lies within radius of p in the picture.
  static bool ColourNear(const QImage& image, Point p, QRgb colour, int radius = 2) {
    for (int y = p.y - radius; y <= p.y + radius; ++y)
      for (int x = p.x - radius; x <= p.x + radius; ++x)
        if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == colour) return true;
    return false;
  }

  QStringList listed;
};

constexpr QRgb kComunaGreen = 0x008000;

// ARICA (comuna 101) is its main ring (x 0..30 km) and an islet 50 km east of
// it: the view holds both, with the comuna's outline painted on each.
TEST_F(SearchWindow, ComunaOfSeveralRingsIsShownWhole) {
  ASSERT_TRUE(querytest::WriteComunasWithAnIslet());
  form->RegionItems[0]->trigger();

  Search("arica", "ARICA                                                (Comuna)");
  EXPECT_FALSE(watchdog.Fired());
  ASSERT_EQ(listed.size(), 2);
  const QImage map = Grabbed();
  EXPECT_TRUE(ColourNear(map, PixelOf(80000, 51000), kComunaGreen)) << "the islet";
  EXPECT_TRUE(ColourNear(map, PixelOf(30000, 30000), kComunaGreen)) << "the main ring's east edge";
  EXPECT_TRUE(ColourNear(map, PixelOf(30000, 5000), kComunaGreen)) << "down to its south";
}

// "Putre" stands in "Toponimo" at (20, 20) km and as "PUTRE" in "Hidro" at
// (60, 30) km: two entries that name their comunas, and the one chosen is
// shown around its own label.
TEST_F(SearchWindow, NameAtTwoPlacesShowsTheChosenOne) {
  formats::AnnotFileRecord label;
  label.type = 10;  // black
  label.text = "PUTRE";
  label.anchor = {60000, 30000};
  label.textHeight = 1500;
  ASSERT_TRUE(formats::WriteAnnotLayer("REGIONES/1ERA", "Hidro", {label}));
  form->RegionItems[0]->trigger();

  Search("putre", "PUTRE                                                (Toponimo) GENERAL LAGOS");
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(listed, (QStringList{"PUTRE                                                (Toponimo) ARICA",
                                 "PUTRE                                                (Toponimo) GENERAL LAGOS"}));
  const WorldRect& w = Context().window;
  EXPECT_NEAR((w.yMin + w.yMax) / 2, 30000, 1.0);
  const QImage map = Grabbed();
  const Point anchor = PixelOf(60000, 30000);
  int dark = 0;
  for (int y = anchor.y; y < anchor.y + 30; ++y)
    for (int x = anchor.x; x < anchor.x + 80; ++x)
      if (map.rect().contains(x, y) && qGray(map.pixel(x, y)) < 60) ++dark;
  EXPECT_GT(dark, 20) << "the label of the chosen place is on the map";
}

// Isoline labels are values: searching one finds nothing and says so.
TEST_F(SearchWindow, IsolineValuesAreNotOffered) {
  formats::AnnotFileRecord value;
  value.text = "1000";
  value.anchor = {50000, 30000};
  ASSERT_TRUE(formats::WriteAnnotLayer("REGIONES/1ERA", "Isolin", {value}));
  form->RegionItems[0]->trigger();
  const QImage before = Grabbed();
  QString caption, text;
  TFormIngresoTexto* dialog = forms->FormIngresoTexto.get();
  WhenShown(dialog, [&] {
    dialog->EditTexto->setText("1000");
    AnswerMessageBox(&caption, &text);
    QTest::mouseClick(dialog->SpeedButtonAceptar, Qt::LeftButton);
  });
  form->ButtonBuscarLugar->click();
  EXPECT_EQ(caption, "TEXTO NO ENCONTRADO");
  EXPECT_EQ(text, "1000");
  EXPECT_EQ(Grabbed(), before) << "the view stays";
}

}  // namespace
}  // namespace atacor
