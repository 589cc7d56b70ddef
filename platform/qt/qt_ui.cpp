#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "platform/qt/latin1.h"

namespace atacor {

void QtUi::ShowMessage(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, FromLatin1(caption), FromLatin1(text), QMessageBox::Ok, parent_);
  box.exec();
}

bool QtUi::AskYesNo(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Question, FromLatin1(caption), FromLatin1(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  return box.exec() == QMessageBox::Yes;
}

void QtUi::PushWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtUi::PopWaitCursor() { QApplication::restoreOverrideCursor(); }

int QtUi::AskText(const std::string& caption, const std::string& prompt, std::string& text) {
  if (textDialog) return textDialog(caption, prompt, text);
  bool ok = false;
  QString answer = QInputDialog::getText(parent_, FromLatin1(caption), FromLatin1(prompt), QLineEdit::Normal,
                                         FromLatin1(text), &ok);
  if (!ok) return -1;
  text = ToLatin1(answer);
  return 1;
}

int QtUi::ChooseFromList(const std::string& caption, const std::vector<std::string>& items, int& chosen) {
  if (listDialog) return listDialog(caption, items, chosen);
  QStringList list;
  for (const auto& item : items) list << FromLatin1(item);
  bool ok = false;
  QString answer = QInputDialog::getItem(parent_, FromLatin1(caption), QString(), list, 0, false, &ok);
  if (!ok) return -1;
  chosen = static_cast<int>(list.indexOf(answer));
  return 1;
}

int QtUi::AskCoordinates(double& x, double& y) {
  if (coordinatesDialog) return coordinatesDialog(x, y);
  return -1;
}

}  // namespace atacor
