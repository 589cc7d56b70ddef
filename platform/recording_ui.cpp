/*
 * Installs itself as the current Ui for its lifetime, so nested instances must be destroyed in
 * reverse order. The three dialog methods draw on one shared queue, dialogReplies, so a script
 * lists its answers in the order of the calls, whatever their kind; yes/no questions have a queue
 * of their own.
 */
#include "platform/recording_ui.h"

namespace atacor {

// The previous Ui is read before this one replaces it; with none installed, it is the static
// stderr fallback.
RecordingUi::RecordingUi() : previous_(&CurrentUi()) { SetCurrentUi(this); }

RecordingUi::~RecordingUi() { SetCurrentUi(previous_); }

void RecordingUi::ShowMessage(const std::string& caption, const std::string& text) {
  messages.push_back({caption, text});
}

bool RecordingUi::AskYesNo(const std::string& caption, const std::string& text) {
  // Questions land in the same list as plain messages, in call order.
  messages.push_back({caption, text});
  if (yesNoReplies.empty()) return false;
  bool reply = yesNoReplies.front();
  yesNoReplies.pop_front();
  return reply;
}

void RecordingUi::PushWaitCursor() {
  ++waitPushes;
  ++waitDepth;
  if (waitDepth > maxWaitDepth) maxWaitDepth = waitDepth;
}

void RecordingUi::PopWaitCursor() { --waitDepth; }

int RecordingUi::AskText(const std::string&, const std::string&, std::string& text) {
  if (dialogReplies.empty()) return -1;
  ScriptedDialog reply = dialogReplies.front();
  dialogReplies.pop_front();
  // A reply other than 1 is still used up but leaves the caller's text as it was.
  if (reply.result == 1) text = reply.text;
  return reply.result;
}

int RecordingUi::ChooseFromList(const std::string&, const std::vector<std::string>& items, int& chosen) {
  listsShown.push_back(items);
  if (dialogReplies.empty()) return -1;
  ScriptedDialog reply = dialogReplies.front();
  dialogReplies.pop_front();
  if (reply.result == 1) chosen = reply.chosen;
  return reply.result;
}

int RecordingUi::AskCoordinates(double& x, double& y) {
  ++coordinateDialogs;
  if (dialogReplies.empty()) return -1;
  ScriptedDialog reply = dialogReplies.front();
  dialogReplies.pop_front();
  if (reply.result == 1) {
    x = reply.x;
    y = reply.y;
  }
  return reply.result;
}

}  // namespace atacor
