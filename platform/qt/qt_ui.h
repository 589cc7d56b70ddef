// Ui through Qt widgets: message boxes, the override wait cursor, and the
// dialogs, which the viewer's forms provide through the hooks below.
#pragma once

#include <functional>

#include "platform/ui.h"

class QWidget;

namespace atacor {

class QtUi : public Ui {
 public:
  explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}

  void ShowMessage(const std::string& caption, const std::string& text) override;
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
