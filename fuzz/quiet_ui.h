// The Ui of the fuzz targets: a reader's messages are counted, not shown, and
// every question is answered No or Cancel. Nothing is kept per message, so one
// object can serve a whole fuzzing run.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"

namespace atacor::fuzzing {

class QuietUi : public Ui {
 public:
  void ShowMessage(const std::string&, const std::string&) override { ++messages; }
  void ShowUtf8Message(const std::string&, const std::string&) override { ++messages; }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void PushWaitCursor() override {}
  void PopWaitCursor() override {}
  int AskText(const std::string&, const std::string&, std::string&) override { return -1; }
  int ChooseFromList(const std::string&, const std::vector<std::string>&, int&) override { return -1; }
  long messages = 0;
};

}  // namespace atacor::fuzzing
