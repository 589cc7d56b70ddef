// The main window with every form of the start-up over the query fixture's
// data root, its first region loaded, for the window tests of the queries.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>

#include "platform/qt/qt_ui.h"
#include "tests/viewer/forms/modal.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/query/querydata.h"
#include "viewer/report/reporttext.h"
#include "viewer/shell/startupforms.h"

namespace atacor {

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

  const RenderJob& Context() { return form->State().MainJob(); }
  // The pixel of a map point (metres from the map's corner).
  Point PixelOf(double x, double y) { return WorldToPixel(x, y, Context()); }
  void Move(Point p) { QTest::mouseMove(form->ImageMapa, QPoint(p.x, p.y)); }
  QString Panel(int i) { return form->StatusPanels[i]->text(); }
  std::string ReportText() { return forms->Report->ReportText(); }
  // The report the engine writes for a UTM point.
  std::string ExpectedReport(double X, double Y) {
    QueryData data;
    data.LoadRegion(querytest::kRegion);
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

  querytest::QueryFixture fixture;
  QtUi ui;
  Ui* previousUi = nullptr;
  std::unique_ptr<StartupForms> forms;
  TFormPpal* form = nullptr;
  testing::ModalWatchdog watchdog{20000};
};

}  // namespace atacor
