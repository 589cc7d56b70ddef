// The modal-dialog helpers of the window tests: they run their steps inside
// the dialog and free what the steps hold once they have run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <memory>

#include "tests/viewer/forms/modal.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenModal;
using testing::WhenModalMatches;

// Processes events until the token is freed or a second has passed.
bool FreedSoon(const std::weak_ptr<int>& token) {
  QElapsedTimer clock;
  clock.start();
  while (!token.expired() && clock.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return token.expired();
}

TEST(ModalHelpers, RunStepsInTheDialogAndFreeThem) {
  struct Case {
    const char* name;
    bool matching;  // WhenModalMatches instead of WhenModal
  };
  for (const Case& k : {Case{"any modal", false}, Case{"matching modal", true}}) {
    ModalWatchdog watchdog;
    QDialog dialog;
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    bool ranInside = false;
    std::function<void()> steps = [&dialog, &ranInside, token] {
      ranInside = QApplication::activeModalWidget() == &dialog && *token == 7;
      dialog.accept();
    };
    token.reset();
    if (k.matching) {
      WhenModalMatches([&dialog](QWidget* modal) { return modal == &dialog; }, std::move(steps));
    } else {
      WhenModal(std::move(steps));
    }
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << k.name;
    EXPECT_TRUE(ranInside) << k.name;
    EXPECT_FALSE(watchdog.Fired()) << k.name;
    EXPECT_TRUE(FreedSoon(watch)) << k.name << ": the retry still holds its steps";
  }
}

}  // namespace
}  // namespace atacor
