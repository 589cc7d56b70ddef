// Help window. The topic arrives parsed (helpindex.h); this form only lays
// its runs into the text box.
#include "viewer/forms/help_form.h"

#include <QFont>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/qt/latin1.h"

namespace atacor {

THelpForm::THelpForm(QWidget* parent) : QDialog(parent) {
  setObjectName("HelpForm");
  setWindowTitle("AYUDA");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowTitleHint);
  resize(444, 316);
  QFont font("Arial");
  font.setPixelSize(13);
  setFont(font);

  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  // Display only: no caret, no editing; the window keeps the keyboard.
  RichEdit1->setTextInteractionFlags(Qt::NoTextInteraction);
  RichEdit1->setFocusPolicy(Qt::NoFocus);
  RichEdit1->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(RichEdit1);
}

void THelpForm::LoadTopic(const RtfDocument& document) {
  RichEdit1->clear();
  QTextCursor cursor(RichEdit1->document());
  bool first = true;
  for (const RtfParagraph& paragraph : document.paragraphs) {
    if (!first) cursor.insertBlock();
    first = false;
    for (const RtfRun& run : paragraph.runs) {
      QTextCharFormat format;
      format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
      format.setFontItalic(run.italic);
      cursor.insertText(FromLatin1(run.text), format);
    }
  }
  RichEdit1->moveCursor(QTextCursor::Start);
}

void THelpForm::ShowHelpTopic(const RtfDocument& document) {
  LoadTopic(document);
  exec();
}

void THelpForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool THelpForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichEdit1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace atacor
