// The help window: a read-only rich-text box showing one help topic; Escape closes it.
#pragma once

#include <QDialog>

#include "viewer/help/helpindex.h"

class QTextEdit;

namespace atacor {

class THelpForm : public QDialog, public HelpViewer {
  Q_OBJECT
 public:
  explicit THelpForm(QWidget* parent = nullptr);

  // Puts the topic into RichEdit1 (paragraphs, tabs, bold and italic).
  void LoadTopic(const RtfDocument& document);
  // LoadTopic, then shows the window modally.
  void ShowHelpTopic(const RtfDocument& document) override;

  QTextEdit* RichEdit1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress
  bool eventFilter(QObject* watched, QEvent* event) override;  // RichEdit1KeyPress
};

}  // namespace atacor
