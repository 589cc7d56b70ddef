#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "platform/qt/latin1.h"

namespace atacor {

namespace {
constexpr int kTitleBarExtra = 128;  // icon, three buttons and the margins of a title bar
}  // namespace

int CaptionWidth(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarExtra;
}

void FitCaption(QWidget* window) {
  const int width = CaptionWidth(window->windowTitle());
  if (window->minimumWidth() < width) window->setMinimumWidth(width);
  if (window->width() < width) window->resize(width, window->height());
}

void FitCaption(QMessageBox& box) {
  // The box fixes its own size from its layout when shown: a spacer as wide
  // as the caption needs (less the box's margins) widens that layout.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QMargins margins = grid->contentsMargins();
  const int width = CaptionWidth(box.windowTitle()) - margins.left() - margins.right();
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

namespace {
void ShowBox(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
  FitCaption(box);
  box.exec();
}
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

void QtUi::ShowMessage(const std::string& caption, const std::string& text) {
  ShowBox(parent_, FromLatin1(caption), FromLatin1(text));
}

void QtUi::ShowUtf8Message(const std::string& utf8Caption, const std::string& utf8Text) {
  ShowBox(parent_, FromUtf8(utf8Caption), FromUtf8(utf8Text));
}

bool QtUi::AskYesNo(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Question, FromLatin1(caption), FromLatin1(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  FitCaption(box);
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
