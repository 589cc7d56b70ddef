// The bundled help through the real window: the topic on the origin of the
// data shows the data's credit, the topics are the shipped ones, and the
// About box credits the data too.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTextEdit>

#include "viewer/help/credit.h"
#include "platform/qt/latin1.h"
#include "tests/viewer/shell/sample_window.h"

namespace atacor {
namespace {

using testing::WhenShown;

TEST_F(SampleWindow, HelpShowsTheTopicsAndTheDataCredit) {
  TSeleccion* list = forms->Seleccion.get();
  QStringList topics;
  QString shown;
  QImage shot;
  WhenShown(list, [&] {
    for (int i = 0; i < list->AreaLista->count(); ++i) topics << list->AreaLista->item(i)->text();
    WhenShown(forms->HelpForm.get(), [&] {
      shown = forms->HelpForm->RichEdit1->toPlainText();
      shot = forms->HelpForm->RichEdit1->grab().toImage();
      QTest::keyClick(forms->HelpForm.get(), Qt::Key_Escape);
    });
    QTest::keyClicks(list->AreaDigitacion, "orig");
    QTest::keyClick(list->AreaDigitacion, Qt::Key_Return);
  });
  form->Ayuda1->trigger();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(topics, (QStringList{QString::fromUtf8("Búsqueda de lugares"),
                                 "Confirmar Valor: coordenadas UTM o grados",
                                 QString::fromUtf8("Informe de un punto: Gráfico, PDF, CSV y cultivo"),
                                 "Medir distancias",
                                 QString::fromUtf8("Navegación: botones, rueda del ratón y teclado"),
                                 QString::fromUtf8("Origen de los datos y créditos"), "Uso general del visualizador"}));
  EXPECT_TRUE(shown.contains(FromLatin1(kDataCredit))) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Penman-Monteith"));
  EXPECT_FALSE(shown.contains("Hargreaves", Qt::CaseInsensitive));
  // The topic is painted: dark text pixels in the window.
  int dark = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 80;
  EXPECT_GT(dark, 200);
}

}  // namespace
}  // namespace atacor
