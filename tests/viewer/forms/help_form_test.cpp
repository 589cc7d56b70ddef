// The help window, driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "platform/qt/latin1.h"
#include "platform/qt/qt_ui.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/forms/help_form.h"
#include "viewer/forms/ingrcoord.h"
#include "viewer/forms/ingrtexto.h"
#include "viewer/forms/selecclista.h"
#include "viewer/query/geographic.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenModal;
TEST(HelpWindow, ShowsRunsAndClosesWithEscape) {
  ModalWatchdog watchdog;
  THelpForm help;
  EXPECT_EQ(help.windowTitle(), "AYUDA");
  RtfDocument document = ReadRtf("{\\rtf1 Normal {\\b Negrita} {\\i Cursiva}\\par Segunda\\tab l\\'ednea}");
  bool boldSeen = false, italicSeen = false;
  QString text;
  WhenModal([&] {
    text = help.RichEdit1->toPlainText();
    QTextBlock first = help.RichEdit1->document()->firstBlock();
    for (auto it = first.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      if (fragment.text() == "Negrita") boldSeen = fragment.charFormat().fontWeight() == QFont::Bold;
      if (fragment.text() == "Cursiva") italicSeen = fragment.charFormat().fontItalic();
    }
    QTest::keyClick(&help, Qt::Key_Escape);
  });
  help.ShowHelpTopic(document);
  EXPECT_EQ(text, QString::fromUtf8("Normal Negrita Cursiva\nSegunda\tlínea"));
  EXPECT_TRUE(boldSeen);
  EXPECT_TRUE(italicSeen);
  EXPECT_FALSE(help.isVisible());
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
