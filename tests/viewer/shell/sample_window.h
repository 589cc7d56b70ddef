// The main window with every form of the start-up in the bundled sample
// data directory (skipped when the data have not been built).
#pragma once

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <memory>

#include "platform/qt/qt_ui.h"
#include "tests/fixtures/sample_directory.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/shell/startupforms.h"

namespace atacor {

constexpr int kRegionV = 4;

class SampleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sample_.Enter(ATACOR_SAMPLE_DIR, "Comunas.txt")) GTEST_SKIP() << "sample data not built";
    previousUi_ = &CurrentUi();
    SetCurrentUi(&ui);
    forms = std::make_unique<StartupForms>(&ui);
    form = forms->FormPpal.get();
    ui.SetParent(form);
    forms->FormIngrCoordenadas->locale = QLocale::c();
    form->resize(1000, 750);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void TearDown() override {
    forms.reset();
    if (previousUi_) SetCurrentUi(previousUi_);
  }
  QString Panel(int i) { return form->StatusPanels[i]->text(); }
  // Schedules the answer to the next message box, keeping its text.
  void AnswerBox(QString* text) {
    testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                              [text] {
                                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                                *text = box->text();
                                box->accept();
                              });
  }
  // "Confirmar Valor" with the two boxes; the text of the box it shows, if any.
  QString TypePoint(const QString& x, const QString& y) {
    TFormIngrCoordenadas* dialog = forms->FormIngrCoordenadas.get();
    QString said;
    testing::WhenShown(dialog, [&, x, y] {
      dialog->EditCoorX->setText(x);
      dialog->EditCoorY->setText(y);
      AnswerBox(&said);
      testing::WhenShown(forms->Report.get(), [this] { forms->Report->Close1->trigger(); });
      QTest::mouseClick(dialog->ButtonAceptar, Qt::LeftButton);
    });
    form->ConfirmarValor1->trigger();
    return said;
  }
  Point PixelOfUtm(double X, double Y) {
    const RenderJob& view = form->State().MainJob();
    return WorldToPixel(X - view.originX, Y - view.originY, view);
  }

  fixtures::SampleDirectory sample_;
  Ui* previousUi_ = nullptr;
  QtUi ui;
  std::unique_ptr<StartupForms> forms;
  TFormPpal* form = nullptr;
  testing::ModalWatchdog watchdog{30000};
};

}  // namespace atacor
