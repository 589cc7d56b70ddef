// Ui for tests: keeps every message and wait-cursor call, answers questions and
// dialogs from scripted replies (in order), cancelling when the script runs out.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace atacor {

struct RecordedMessage {
  std::string caption;
  std::string text;
  bool operator==(const RecordedMessage&) const = default;
};

struct ScriptedDialog {
  int result = 1;
  std::string text;  // answer of a text dialog
  int chosen = 0;    // answer of a list choice
  double x = 0;      // answer of a coordinate entry
  double y = 0;
};

class RecordingUi : public Ui {
 public:
  RecordingUi();
  ~RecordingUi() override;  // restores the Ui that was current before

  void ShowMessage(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  int AskText(const std::string& caption, const std::string& prompt, std::string& text) override;
  int ChooseFromList(const std::string& caption, const std::vector<std::string>& items,
                     int& chosen) override;
  int AskCoordinates(double& x, double& y) override;

  std::vector<RecordedMessage> messages;
  std::deque<bool> yesNoReplies;
  std::deque<ScriptedDialog> dialogReplies;
  std::vector<std::vector<std::string>> listsShown;
  int coordinateDialogs = 0;  // AskCoordinates calls
  int waitDepth = 0;
  int maxWaitDepth = 0;
  int waitPushes = 0;

 private:
  Ui* previous_;
};

}  // namespace atacor
