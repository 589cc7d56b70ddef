// Ui through Qt widgets: message boxes, the override wait cursor, and the
// dialogs, which the viewer's forms provide through the hooks below.
#pragma once

#include <functional>

#include "platform/ui.h"

class QMessageBox;
class QString;
class QWidget;

namespace atacor {

// The width a window needs for its caption to show whole in the title bar:
// the caption in a bold form of the application font, plus room for the
// title bar's icon and buttons. Window managers draw the bar themselves, so
// this errs on the generous side.
int CaptionWidth(const QString& caption);
// Makes a dialog at least as wide as its caption needs (its minimum width).
void FitCaption(QWidget* window);
// A message box at least as wide as its caption needs: its own sizing looks
// at the text only, so "ADVERTENCIA" over "Zona no definida" showed "A...A".
void FitCaption(QMessageBox& box);

class QtUi : public Ui {
 public:
  explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowUtf8Message(const std::string& utf8Caption, const std::string& utf8Text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  int AskText(const std::string& caption, const std::string& prompt, std::string& text) override;
  int ChooseFromList(const std::string& caption, const std::vector<std::string>& items,
                     int& chosen) override;
  int AskCoordinates(double& x, double& y) override;

  void SetParent(QWidget* parent) { parent_ = parent; }

  // The forms that answer the dialogs; until set, simple Qt dialogs are used.
  std::function<int(const std::string&, const std::string&, std::string&)> textDialog;
  std::function<int(const std::string&, const std::vector<std::string>&, int&)> listDialog;
  // The coordinate entry form; until set, coordinate entry is cancelled.
  std::function<int(double&, double&)> coordinatesDialog;

 private:
  QWidget* parent_;
};

}  // namespace atacor
