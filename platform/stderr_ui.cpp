#include "platform/stderr_ui.h"

#include <cstdio>

#include "common/encoding.h"

namespace atacor {

void StderrUi::ShowMessage(const std::string& caption, const std::string& text) {
  ShowUtf8Message(Latin1ToUtf8(caption), Latin1ToUtf8(text));
}

void StderrUi::ShowUtf8Message(const std::string& utf8Caption, const std::string& utf8Text) {
  std::string line = utf8Caption + ": " + utf8Text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::fprintf(stderr, "%s\n", line.c_str());
}

bool StderrUi::AskYesNo(const std::string& caption, const std::string& text) {
  ShowMessage(caption, text);
  return false;
}

int StderrUi::AskText(const std::string&, const std::string&, std::string&) { return -1; }

int StderrUi::ChooseFromList(const std::string&, const std::vector<std::string>&, int&) { return -1; }

int StderrUi::AskCoordinates(double&, double&) { return -1; }

}  // namespace atacor
