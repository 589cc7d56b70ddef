// Drives modal dialogs in tests: the steps run inside the dialog's event loop,
// and a watchdog closes any modal window left open so a test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace atacor::testing {

// The pending retries of WhenModal and WhenModalMatches. Each timer holds
// the only reference to its retry, so the retry is freed once it has run its
// steps or given up (a retry that kept itself alive would never be freed).
struct ModalRetry {
  std::function<bool(QWidget*)> isShown;  // empty: any modal window, or none once tries run out
  std::function<void()> steps;
};

inline void AttemptModal(std::shared_ptr<ModalRetry> retry, int triesLeft) {
  QWidget* modal = QApplication::activeModalWidget();
  bool matches = retry->isShown ? modal && retry->isShown(modal) : modal || triesLeft == 0;
  if (matches) {
    retry->steps();
    return;
  }
  if (triesLeft == 0) return;
  QTimer::singleShot(10, [retry = std::move(retry), triesLeft]() mutable {
    AttemptModal(std::move(retry), triesLeft - 1);
  });
}

// Schedules steps to run once the next modal dialog is shown (or after about
// two seconds without one).
inline void WhenModal(std::function<void()> steps) {
  auto retry = std::make_shared<ModalRetry>(ModalRetry{{}, std::move(steps)});
  QTimer::singleShot(0, [retry]() mutable { AttemptModal(std::move(retry), 200); });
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
  auto retry = std::make_shared<ModalRetry>(ModalRetry{std::move(isShown), std::move(steps)});
  QTimer::singleShot(0, [retry]() mutable { AttemptModal(std::move(retry), 300); });
}

// Steps to run once widget is the active modal window.
inline void WhenShown(QWidget* widget, std::function<void()> steps) {
  WhenModalMatches([widget](QWidget* modal) { return modal == widget; }, std::move(steps));
}

// Fills in a file dialog as a user would: its directory, then the name typed
// into the name box. The button that accepts the dialog, or nullptr when the
// dialog lacks either control.
inline QPushButton* TypeFileName(QFileDialog* dialog, const QString& path,
                                 QDialogButtonBox::StandardButton accept = QDialogButtonBox::Save) {
  const QFileInfo info(path);
  dialog->setDirectory(info.absolutePath());
  auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  if (!nameEdit || !buttons) return nullptr;
  nameEdit->setText(info.fileName());
  return buttons->button(accept);
}

}  // namespace atacor::testing
