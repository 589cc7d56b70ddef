// Drives modal dialogs in tests: the steps run inside the dialog's event loop,
// and a watchdog closes any modal window left open so a test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace atacor::testing {

// Schedules steps to run once the next modal dialog is shown.
inline void WhenModal(std::function<void()> steps) {
  auto attempt = std::make_shared<std::function<void(int)>>();
  *attempt = [steps, attempt](int triesLeft) {
    if (QApplication::activeModalWidget() || triesLeft == 0) {
      steps();
      return;
    }
    QTimer::singleShot(10, [attempt, triesLeft] { (*attempt)(triesLeft - 1); });
  };
  QTimer::singleShot(0, [attempt] { (*attempt)(200); });
}

// Closes every modal window still open after the timeout; returns a flag
// that tells whether the watchdog had to act.
class ModalWatchdog {
 public:
  explicit ModalWatchdog(int milliseconds = 5000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      while (QWidget* modal = QApplication::activeModalWidget()) {
        fired_ = true;
        modal->close();
        modal->hide();
      }
    });
    timer_.start(milliseconds);
  }
  bool Fired() const { return fired_; }

 private:
  QTimer timer_;
  bool fired_ = false;
};

}  // namespace atacor::testing

namespace atacor::testing {

// Schedules steps to run once a modal window that isShown accepts is
// active; gives up silently after about three seconds.
inline void WhenModalMatches(std::function<bool(QWidget*)> isShown, std::function<void()> steps) {
  auto attempt = std::make_shared<std::function<void(int)>>();
  *attempt = [isShown, steps, attempt](int triesLeft) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && isShown(modal)) {
      steps();
      return;
    }
    if (triesLeft == 0) return;
    QTimer::singleShot(10, [attempt, triesLeft] { (*attempt)(triesLeft - 1); });
  };
  QTimer::singleShot(0, [attempt] { (*attempt)(300); });
}

// Steps to run once widget is the active modal window.
inline void WhenShown(QWidget* widget, std::function<void()> steps) {
  WhenModalMatches([widget](QWidget* modal) { return modal == widget; }, std::move(steps));
}

}  // namespace atacor::testing
