// What the engine asks of the user interface: message boxes, the wait cursor and
// the modal dialogs. The viewer answers with Qt windows, atacor-cli writes to
// stderr, tests use RecordingUi. Texts are Latin-1 bytes, but for the one kind
// of box that names files (ShowUtf8Message).
#pragma once

#include <string>
#include <vector>

namespace atacor {

class Ui {
 public:
  virtual ~Ui() = default;

  // Modal box with one OK button.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // The same box for texts that name files or directories: caption and text
  // are UTF-8, because names are the file system's bytes and may hold any
  // character (fixed texts in them are converted from Latin-1).
  virtual void ShowUtf8Message(const std::string& utf8Caption, const std::string& utf8Text) = 0;
  // Modal box with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;

  // Wait cursor, nested: every push is matched by a pop.
  virtual void PushWaitCursor() = 0;
  virtual void PopWaitCursor() = 0;

  // Dialog results: 1 accept, -1 cancel button, 0 Escape.
  // Text entry: text holds the initial value and receives the answer.
  virtual int AskText(const std::string& caption, const std::string& prompt, std::string& text) = 0;
  // List choice: chosen receives the index of the selected item.
  virtual int ChooseFromList(const std::string& caption, const std::vector<std::string>& items,
                             int& chosen) = 0;
  // Coordinate entry (UTM metres): on 1, x and y hold the typed numbers;
  // on any other result they are left as they were. Cancels unless overridden.
  virtual int AskCoordinates(double& x, double& y) {
    (void)x;
    (void)y;
    return -1;
  }
};

// Keeps the wait cursor for the lifetime of a scope.
class WaitCursor {
 public:
  explicit WaitCursor(Ui& ui) : ui_(ui) { ui_.PushWaitCursor(); }
  ~WaitCursor() { ui_.PopWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Ui& ui_;
};

// The process-wide user interface the engine reports through. Programs install
// theirs at start-up; until then messages go to a quiet stderr implementation.
Ui& CurrentUi();
void SetCurrentUi(Ui* ui);

}  // namespace atacor
