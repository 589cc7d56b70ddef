// Ui for programs without windows: messages go to stderr as "CAPTION: text"
// (UTF-8), questions are answered No, dialogs are cancelled.
#pragma once

#include "platform/ui.h"

namespace atacor {

class StderrUi : public Ui {
 public:
  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowUtf8Message(const std::string& utf8Caption, const std::string& utf8Text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  void PushWaitCursor() override {}
  void PopWaitCursor() override {}
  int AskText(const std::string& caption, const std::string& prompt, std::string& text) override;
  int ChooseFromList(const std::string& caption, const std::vector<std::string>& items,
                     int& chosen) override;
  int AskCoordinates(double& x, double& y) override;
};

}  // namespace atacor
