// Window tests of the installer dialog on the offscreen platform: start state,
// the server rule, directories, the browser and its colours, and a whole
// installation through "Continuar Instalacion".
#include "installer/forms/ppal_install.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "tests/installer/install_tree.h"
#include "tests/viewer/forms/modal.h"

namespace atacor {
namespace {

// Presses the given button of the next message box, recording its text.
// (The shared helper frees its retry; one that held itself would leak.)
void AnswerNextBox(QMessageBox::StandardButton button, QString* text) {
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                            [=] {
                              auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                              if (text) *text = box->text();
                              box->button(button)->click();
                            });
}

// Answers the message boxes that follow one another (the data question, the
// box at the end), recording their texts.
void AnswerBoxes(std::vector<std::pair<QMessageBox::StandardButton, QString*>> answers) {
  if (answers.empty()) return;
  const QMessageBox::StandardButton button = answers.front().first;
  QString* const text = answers.front().second;
  answers.erase(answers.begin());
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                            [=] {
                              auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                              if (text) *text = box->text();
                              AnswerBoxes(answers);
                              box->button(button)->click();
                            });
}

// The colour that covers most of an edit as painted: its background.
QColor EditColour(QLineEdit* edit) {
  QImage image = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  return QColor(most->first);
}

class InstallDialog : public testing::InstallTree {
 protected:
  void WriteSettings() {
    WriteInstallDat("MAIN_FORM_CAPTION = Instalaci\xF3n de prueba\n"
                    "SYSTEM_DEF_DIRECTORY = " + Target() + "/prog\n"
                    "DATA_DEF_DIRECTORY = " + Target() + "/datos/\n"
                    "THIS_MEDIA = CD1\n");
  }
  std::unique_ptr<TInstallFRM> Show() {
    auto dialog = std::make_unique<TInstallFRM>("");
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }
  // Types into an edit and leaves it, as the user would with Tab.
  static void TypeAndLeave(TInstallFRM& dialog, QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    dialog.ButtonCancelar->setFocus();
  }
};

TEST_F(InstallDialog, StartsWithTheSettingsAndTheBrowserHidden) {
  WriteSettings();
  auto dialog = Show();
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Instalación de prueba"));
  EXPECT_EQ(dialog->EditDirectorioRaiz->text(), QString::fromStdString(Target() + "/prog"));
  EXPECT_EQ(dialog->EditDirectorioDatos->text(), QString::fromStdString(Target() + "/datos/"));
  EXPECT_TRUE(dialog->RadioButtonCliente->isChecked());
  EXPECT_TRUE(dialog->RadioButtonOperador->isChecked());
  EXPECT_FALSE(dialog->Panel2->isVisible());
  EXPECT_FALSE(dialog->Panel2->isEnabled());
  EXPECT_EQ(dialog->width(), dialog->Panel1->width() + 4);
  EXPECT_TRUE(dialog->ButtonContinuar->isEnabled());
  EXPECT_EQ(dialog->Engine().programDirectory, Target() + "/prog");
  EXPECT_EQ(dialog->Engine().dataDirectory, Target() + "/datos");
  EXPECT_EQ(dialog->EditAccionActual->focusPolicy(), Qt::NoFocus);
}

TEST_F(InstallDialog, WithoutSettingsContinuingWaitsForTheProgramDirectory) {
  auto dialog = Show();
  EXPECT_EQ(dialog->windowTitle(), "");
  EXPECT_EQ(dialog->EditDirectorioRaiz->text(), "C:\\");
  EXPECT_EQ(dialog->EditDirectorioDatos->text(), "C:\\");
  EXPECT_FALSE(dialog->ButtonContinuar->isEnabled());
  QImage disabled = dialog->ButtonContinuar->grab().toImage();
  dialog->EditDirectorioRaiz->setFocus();
  dialog->ButtonCancelar->setFocus();
  EXPECT_TRUE(dialog->ButtonContinuar->isEnabled());
  EXPECT_EQ(dialog->Engine().programDirectory, "C:");
  EXPECT_NE(dialog->ButtonContinuar->grab().toImage(), disabled);
}

TEST_F(InstallDialog, ServerCopiesTheProgramDirectoryAndDisablesTheDataEdit) {
  WriteSettings();
  auto dialog = Show();
  QImage enabled = dialog->EditDirectorioDatos->grab().toImage();
  QTest::mouseClick(dialog->RadioButtonServidor, Qt::LeftButton, {}, QPoint(8, dialog->RadioButtonServidor->height() / 2));
  EXPECT_TRUE(dialog->RadioButtonServidor->isChecked());
  EXPECT_EQ(dialog->EditDirectorioDatos->text(), dialog->EditDirectorioRaiz->text());
  EXPECT_FALSE(dialog->EditDirectorioDatos->isEnabled());
  EXPECT_FALSE(dialog->ButtonBuscarDatos->isEnabled());
  EXPECT_NE(dialog->EditDirectorioDatos->grab().toImage(), enabled);
  EXPECT_EQ(dialog->Engine().dataDirectory, Target() + "/prog");
  QTest::mouseClick(dialog->RadioButtonCliente, Qt::LeftButton, {}, QPoint(8, dialog->RadioButtonCliente->height() / 2));
  EXPECT_TRUE(dialog->EditDirectorioDatos->isEnabled());
  EXPECT_TRUE(dialog->ButtonBuscarDatos->isEnabled());
  EXPECT_EQ(dialog->EditDirectorioDatos->text(), QString::fromStdString(Target() + "/prog"));
}

TEST_F(InstallDialog, LeavingTheProgramEditRemovesOneTrailingBackslash) {
  WriteSettings();
  auto dialog = Show();
  TypeAndLeave(*dialog, dialog->EditDirectorioRaiz, "C:\\SISTEMA\\");
  EXPECT_EQ(dialog->Engine().programDirectory, "C:\\SISTEMA");
  EXPECT_EQ(dialog->EditDirectorioRaiz->text(), "C:\\SISTEMA\\");
  // Enter takes the text as well, and presses no button.
  dialog->EditDirectorioRaiz->setFocus();
  dialog->EditDirectorioRaiz->selectAll();
  QTest::keyClicks(dialog->EditDirectorioRaiz, "/opt/x/");
  QTest::keyClick(dialog->EditDirectorioRaiz, Qt::Key_Return);
  EXPECT_EQ(dialog->Engine().programDirectory, "/opt/x");
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(InstallDialog, AnEmptyDataDirectoryDisablesContinuing) {
  WriteSettings();
  auto dialog = Show();
  ASSERT_TRUE(dialog->ButtonContinuar->isEnabled());
  QImage enabled = dialog->ButtonContinuar->grab().toImage();
  dialog->EditDirectorioDatos->setFocus();
  dialog->EditDirectorioDatos->selectAll();
  QTest::keyClick(dialog->EditDirectorioDatos, Qt::Key_Delete);
  dialog->ButtonCancelar->setFocus();
  EXPECT_FALSE(dialog->ButtonContinuar->isEnabled());
  EXPECT_NE(dialog->ButtonContinuar->grab().toImage(), enabled);
}

TEST_F(InstallDialog, BrowserOpensAtTheParentAndFollowsEnter) {
  WriteSettings();
  std::filesystem::create_directories(At("target/prog"));
  std::filesystem::create_directories(At("target/datos/sub"));
  auto dialog = Show();
  const QColor window = TInstallFRM::WindowColour();
  const QColor light = TInstallFRM::Light3DColour();
  ASSERT_NE(window, light);

  QTest::mouseClick(dialog->ButtonBuscarDirectorio, Qt::LeftButton);
  EXPECT_TRUE(dialog->Panel2->isVisible());
  EXPECT_TRUE(dialog->Panel2->isEnabled());
  EXPECT_EQ(dialog->width(), dialog->Panel1->width() + dialog->Panel2->width() + 4);
  EXPECT_EQ(dialog->BrowseTarget(), 0);
  EXPECT_EQ(dialog->BrowserDirectory(), QString::fromStdString(Target()));
  EXPECT_EQ(EditColour(dialog->EditDirectorioRaiz), light);
  EXPECT_EQ(EditColour(dialog->EditDirectorioDatos), window);

  // Enter in the data edit while the browser shows the program directory.
  dialog->EditDirectorioDatos->setFocus();
  dialog->EditDirectorioDatos->selectAll();
  QTest::keyClicks(dialog->EditDirectorioDatos, QString::fromStdString(Target() + "/datos/sub"));
  QTest::keyClick(dialog->EditDirectorioDatos, Qt::Key_Return);
  EXPECT_EQ(dialog->BrowseTarget(), 1);
  EXPECT_EQ(dialog->BrowserDirectory(), QString::fromStdString(Target() + "/datos"));
  EXPECT_EQ(EditColour(dialog->EditDirectorioRaiz), window);
  EXPECT_EQ(EditColour(dialog->EditDirectorioDatos), light);

  // Accepting fills the data edit with the browser's directory.
  auto* model = qobject_cast<QFileSystemModel*>(dialog->DirectoryListBox1->model());
  dialog->DirectoryListBox1->setCurrentIndex(model->index(QString::fromStdString(Target() + "/datos/sub")));
  QTest::mouseClick(dialog->ButtonSelDirACCEPT, Qt::LeftButton);
  EXPECT_FALSE(dialog->Panel2->isVisible());
  EXPECT_EQ(dialog->width(), dialog->Panel1->width() + 4);
  EXPECT_EQ(dialog->EditDirectorioDatos->text(), QString::fromStdString(Target() + "/datos/sub"));
  EXPECT_EQ(dialog->Engine().dataDirectory, Target() + "/datos/sub");
  EXPECT_EQ(EditColour(dialog->EditDirectorioDatos), window);

  // Cancelling the browser for the program directory changes nothing.
  QTest::mouseClick(dialog->ButtonBuscarDirectorio, Qt::LeftButton);
  dialog->DirectoryListBox1->setCurrentIndex(model->index(QString::fromStdString(Target() + "/datos")));
  QTest::mouseClick(dialog->ButtonSelDirCANCEL, Qt::LeftButton);
  EXPECT_EQ(dialog->Engine().programDirectory, Target() + "/prog");
  EXPECT_FALSE(dialog->Panel2->isVisible());
  EXPECT_EQ(EditColour(dialog->EditDirectorioRaiz), window);
}

TEST_F(InstallDialog, ContinuingInstallsAndClosesTheDialog) {
  Write("medium/P/prog.bin", "p");
  Write("medium/D/data.dat", "d");
  WriteSettings();
  Write("medium/INSTALL.DAT",
        Read("medium/INSTALL.DAT") +
            "PFC [CL-WP] [1] [CD1] [Copiando programas] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n"
            "DFC [CL-WP] [1] [CD1] [Copiando datos] [D\\*.*;@DATA_DIRECTORY\\]\n"
            "PFC [CL-NP] [1] [CD1] [otro rol] [D\\*.*;@PROGRAMM_DIRECTORY\\]\n");
  auto dialog = Show();
  QSignalSpy closed(dialog.get(), &TInstallFRM::dialogClosed);
  QTest::mouseClick(dialog->RadioButtonAdministrador, Qt::LeftButton, {},
                    QPoint(8, dialog->RadioButtonAdministrador->height() / 2));
  QString question, summary;
  AnswerBoxes({{QMessageBox::No, &question}, {QMessageBox::Ok, &summary}});
  QTest::mouseClick(dialog->ButtonContinuar, Qt::LeftButton);
  EXPECT_EQ(question, QString::fromUtf8("¿Desea instalar datos?"));
  // The box at the end says where the programs are.
  EXPECT_EQ(summary, QString::fromStdString("Programas instalados en " + Target() + "/prog\n"));
  EXPECT_EQ(Read("target/prog/prog.bin"), "p");
  EXPECT_FALSE(Exists("target/prog/data.dat"));
  EXPECT_FALSE(Exists("target/datos"));
  EXPECT_EQ(dialog->EditAccionActual->text(), "Copiando programas ");
  EXPECT_FALSE(dialog->EditAccionActual->isEnabled());
  // The action field writes in maroon.
  QImage action = dialog->EditAccionActual->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int maroon = 0;
  for (int y = 0; y < action.height(); ++y) {
    for (int x = 0; x < action.width(); ++x) {
      QColor c = action.pixelColor(x, y);
      if (c.red() > 90 && c.red() < 170 && c.green() < 40 && c.blue() < 40) ++maroon;
    }
  }
  EXPECT_GT(maroon, 20);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(closed.count(), 1);
}

TEST_F(InstallDialog, DirectoriesWithAnyCharactersAreInstalledAsTyped) {
  Write("medium/P/prog.bin", "p");
  Write("medium/D/data.dat", "d");
  WriteInstallDat("SYSTEM_DEF_DIRECTORY = ~/atacor\n"
                  "DATA_DEF_DIRECTORY = ~/atacor/datos\n"
                  "PFC [CL-NP] [1] [CD1] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n"
                  "DFC [CL-NP] [1] [CD1] [d] [D\\*.*;@DATA_DIRECTORY\\]\n"
                  "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  // A home with an accent: the proposed directories read as the user's.
  const std::string home = At("Jos\xC3\xA9");
  {
    TInstallFRM proposed(home);
    EXPECT_EQ(proposed.EditDirectorioRaiz->text(), QString::fromUtf8(home + "/atacor"));
    EXPECT_EQ(proposed.EditDirectorioDatos->text(), QString::fromUtf8(home + "/atacor/datos"));
    EXPECT_EQ(proposed.Engine().programDirectory, home + "/atacor");
  }
  auto dialog = Show();
  const QString program = QString::fromStdString(Target()) + QString::fromUtf8("/Programa a\xC3\xB1o \xE7\xA8\x8B\xE5\xBA\x8F");
  const QString data = QString::fromStdString(Target()) + QString::fromUtf8("/\xF0\x9F\x8C\xB5 evapotranspiraci\xC3\xB3n");
  // Typed (the test's keyboard has no such keys, so the text is set) and left.
  for (auto [edit, text] : {std::pair{dialog->EditDirectorioRaiz, program}, std::pair{dialog->EditDirectorioDatos, data}}) {
    edit->setFocus();
    edit->setText(text);
    dialog->ButtonCancelar->setFocus();
  }
  QString summary;
  AnswerBoxes({{QMessageBox::Yes, nullptr}, {QMessageBox::Ok, &summary}});
  QTest::mouseClick(dialog->ButtonContinuar, Qt::LeftButton);
  EXPECT_TRUE(summary.startsWith("Programas instalados en " + program + "\n")) << summary.toStdString();
  const std::string programBytes = program.toStdString(), dataBytes = data.toStdString();
  EXPECT_EQ(Read(programBytes.substr(root_.string().size() + 1) + "/prog.bin"), "p");
  EXPECT_EQ(Read(dataBytes.substr(root_.string().size() + 1) + "/data.dat"), "d");
  EXPECT_EQ(Read(programBytes.substr(root_.string().size() + 1) + "/atacor.conf"),
            "DATA_DIRECTORY=" + dataBytes + "\n");
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(InstallDialog, DirectoriesThatCannotBeMadeKeepTheDialogOpenWithNothingCopied) {
  Write("medium/D/data.dat", "d");
  WriteSettings();
  Write("medium/INSTALL.DAT", Read("medium/INSTALL.DAT") + "DFC [CL-NP] [1] [CD1] [d] [D\\*.*;@DATA_DIRECTORY\\]\n");
  auto dialog = Show();
  QSignalSpy closed(dialog.get(), &TInstallFRM::dialogClosed);
  TypeAndLeave(*dialog, dialog->EditDirectorioDatos, QString::fromStdString(Target() + "/falta/datos"));
  QString refusal;
  AnswerBoxes({{QMessageBox::Yes, nullptr}, {QMessageBox::Ok, &refusal}});
  QTest::mouseClick(dialog->ButtonContinuar, Qt::LeftButton);
  EXPECT_TRUE(refusal.contains(QString::fromStdString("no existe el directorio " + Target() + "/falta")))
      << refusal.toStdString();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(Files("target").empty());
}

TEST_F(InstallDialog, CancellingFromADisketteAsksForTheFirstOne) {
  WriteInstallDat("THIS_MEDIA = A1\nSYSTEM_DEF_DIRECTORY = /x\n");
  auto dialog = Show();
  QSignalSpy closed(dialog.get(), &TInstallFRM::dialogClosed);
  // The current medium is still the first diskette: no prompt.
  QTest::mouseClick(dialog->ButtonCancelar, Qt::LeftButton);
  EXPECT_EQ(closed.count(), 1);
  auto again = Show();
  again->Engine().currentMedium = "A2";
  QString prompt;
  AnswerNextBox(QMessageBox::Ok, &prompt);
  QTest::mouseClick(again->ButtonCancelar, Qt::LeftButton);
  EXPECT_EQ(prompt, QString::fromUtf8("COLOQUE EL DISKETTE DE INSTALACION Nº1 EN EL DRIVE A:"));
  EXPECT_FALSE(again->isVisible());
}

TEST_F(InstallDialog, HasTheSystemMenuOnlyAndAFixedSize) {
  WriteSettings();
  auto dialog = Show();
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_GE(dialog->height(), 390);
  // With the browser open too.
  QTest::mouseClick(dialog->ButtonBuscarDirectorio, Qt::LeftButton);
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_EQ(dialog->width(), dialog->Panel1->width() + dialog->Panel2->width() + 4);
}

TEST_F(InstallDialog, TheWindowStaysAliveWhileALongCopyRuns) {
  for (int i = 0; i < 40; ++i) Write("medium/D/f" + std::to_string(i), "d");
  WriteSettings();
  Write("medium/INSTALL.DAT", Read("medium/INSTALL.DAT") + "DFC [CL-NP] [1] [CD1] [Copiando los datos] [D\\*.*;@DATA_DIRECTORY\\]\n");
  auto dialog = Show();
  QSignalSpy closed(dialog.get(), &TInstallFRM::dialogClosed);
  // Timers run while the files are copied, not only once they are all
  // copied: one set as the question closes sees the first copies with the
  // record's description in the action field. A close from the window system
  // then waits for the end.
  int copiedWhenFired = -1;
  QString actionWhenFired;
  bool visibleAfterClose = false;
  std::function<void()> look = [&] {
    int copied = std::filesystem::exists(At("target/datos")) ? static_cast<int>(Files("target/datos").size()) : 0;
    if (copied == 0) {
      QTimer::singleShot(0, dialog.get(), look);
      return;
    }
    copiedWhenFired = copied;
    actionWhenFired = dialog->EditAccionActual->text();
    dialog->close();
    visibleAfterClose = dialog->isVisible();
  };
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; }, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QTimer::singleShot(0, dialog.get(), look);
    AnswerBoxes({{QMessageBox::Ok, nullptr}});
    box->button(QMessageBox::Yes)->click();
  });
  QTest::mouseClick(dialog->ButtonContinuar, Qt::LeftButton);
  EXPECT_GT(copiedWhenFired, 0);
  EXPECT_LT(copiedWhenFired, 40);
  EXPECT_EQ(actionWhenFired, "Copiando los datos");
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_EQ(Files("target/datos").size(), 40u);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(closed.count(), 1);
}

TEST_F(InstallDialog, StaysReadableWhenScaled) {
  WriteSettings();
  auto dialog = Show();
  // Every caption fits its control.
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
  }
  for (QRadioButton* r : dialog->findChildren<QRadioButton*>()) {
    EXPECT_GE(r->width(), r->fontMetrics().horizontalAdvance(r->text())) << r->text().toStdString();
  }
  EXPECT_GE(dialog->Panel1->width(), 439);
}

}  // namespace
}  // namespace atacor
