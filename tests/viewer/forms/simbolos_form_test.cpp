// The symbol selection dialog offscreen: its controls as designed, the file
// list that follows the directory list, the path box that follows the file
// list, the preview by the path's ending, and the result codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "tests/fixtures/simbolos_writer.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/forms/ingrrango_form.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/forms/simbolos_form.h"
#include "platform/qt/timage.h"

namespace atacor {
namespace {

namespace fs = std::filesystem;
using testing::ModalWatchdog;
using testing::WhenShown;

constexpr Colour kSilver = 0xC0C0C0;

// A directory with symbol files in mixed case, another file and a subdirectory.
class SymbolDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("atacor-symdlg-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub");
    const std::string square = fixtures::SymbolFileText(
        {{.colourIndex = 3, .shape = 2, .layer = 0, .width = 0, .points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}}}});
    Write("A.SYM", square);
    Write("b.sym", square);
    Write("D.Sym", "20000 0\n0 0\n");  // rejected by its version
    Write("notes.txt", square);
    Write("sub/INNER.SYM", square);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(fixtures::WriteSymbolFile((root_ / name).string(), bytes));
  }
  QString Root() const { return QString::fromStdString(root_.string()); }
  QString Native(const std::string& relative) const {
    return QDir::toNativeSeparators(QString::fromStdString((root_ / relative).string()));
  }

  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text().trimmed();
    return items;
  }

  fs::path root_;
};

TEST_F(SymbolDialog, ControlsAsDesigned) {
  TFormSeleccionSimb dialog;
  EXPECT_EQ(dialog.windowTitle(), "Seleccion de simbolo");
  EXPECT_EQ(dialog.size(), QSize(670, 334));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // single border: not resizable
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
#ifndef Q_OS_WIN
  EXPECT_EQ(dialog.DriveComboBox, nullptr);  // no drives on this file system
#else
  ASSERT_NE(dialog.DriveComboBox, nullptr);
  EXPECT_LT(dialog.DriveComboBox->geometry().bottom(), dialog.DirectoryListBox->y());
#endif
  // Directory list, then the file list under its header, then the preview.
  EXPECT_EQ(dialog.FileListBox->parentWidget(), dialog.Panel1);
  EXPECT_EQ(dialog.Label->parentWidget(), dialog.Panel1);
  EXPECT_LT(dialog.Label->y(), dialog.FileListBox->y());
  EXPECT_EQ(dialog.Label->frameShadow(), QFrame::Raised);
  EXPECT_LT(dialog.DirectoryListBox->geometry().right(), dialog.Panel1->x());
  EXPECT_LT(dialog.Panel1->geometry().right(), dialog.Panel2->x());
  EXPECT_EQ(dialog.ImgPreview->parentWidget(), dialog.Panel2);
  EXPECT_EQ(dialog.ImgPreview->size(), QSize(241, 241));
  EXPECT_EQ(dialog.ImgPreview->Canvas().Width(), 241);
  // The path row below them, the two buttons along the bottom, half each.
  EXPECT_EQ(dialog.Label1->text(), "Path");
  EXPECT_TRUE(dialog.EditBox->isReadOnly());
  EXPECT_GT(dialog.EditBox->y(), dialog.Panel2->geometry().bottom());
  EXPECT_EQ(dialog.BtnSelect->text(), "OK");
  EXPECT_EQ(dialog.BtnCancel->text(), "Cancel");
  EXPECT_GT(dialog.BtnSelect->y(), dialog.EditBox->geometry().bottom());
  EXPECT_EQ(dialog.BtnSelect->y(), dialog.BtnCancel->y());
  EXPECT_EQ(dialog.BtnSelect->width(), dialog.BtnCancel->width());
  EXPECT_GE(dialog.BtnSelect->width() + dialog.BtnCancel->width(), 670 - 30);
  EXPECT_LT(dialog.BtnSelect->x(), dialog.BtnCancel->x());
  // It starts in the working directory with nothing chosen and a silver preview.
  EXPECT_EQ(dialog.DirectoryListBox->Directory(), QDir::cleanPath(QDir::currentPath()));
  EXPECT_EQ(dialog.FileListBox->Directory(), dialog.DirectoryListBox->Directory());
  EXPECT_TRUE(dialog.EditBox->text().isEmpty());
  EXPECT_EQ(dialog.ImgPreview->Canvas().PixelAt(120, 120), kSilver);
}

TEST_F(SymbolDialog, FileListFollowsTheDirectoryListAndShowsOnlySymbolFiles) {
  TFormSeleccionSimb dialog;
  dialog.DirectoryListBox->SetDirectory(Root());
  EXPECT_EQ(dialog.FileListBox->Directory(), QDir::cleanPath(Root()));
  EXPECT_EQ(Items(dialog.FileListBox), (QStringList{"A.SYM", "b.sym", "D.Sym"}));
  EXPECT_TRUE(dialog.EditBox->text().isEmpty());
  EXPECT_EQ(dialog.Label->text(), QDir::toNativeSeparators(QDir::cleanPath(Root())));
  // The directory list holds the path's levels, the current one chosen, then "sub".
  QStringList dirs = Items(dialog.DirectoryListBox);
  ASSERT_FALSE(dirs.isEmpty());
  EXPECT_EQ(dirs.last(), "sub");
  EXPECT_EQ(dialog.DirectoryListBox->currentItem()->text().trimmed(), QDir(Root()).dirName());

  // Choosing a file puts its full path in the box.
  dialog.FileListBox->setCurrentRow(1);
  EXPECT_EQ(dialog.EditBox->text(), Native("b.sym"));

  // Opening "sub" (activation is handled once the event loop runs).
  QListWidgetItem* sub = dialog.DirectoryListBox->item(dialog.DirectoryListBox->count() - 1);
  emit dialog.DirectoryListBox->itemActivated(sub);
  QApplication::processEvents();
  EXPECT_EQ(dialog.DirectoryListBox->Directory(), QDir::cleanPath(Root() + "/sub"));
  EXPECT_EQ(Items(dialog.FileListBox), QStringList{"INNER.SYM"});
  EXPECT_TRUE(dialog.EditBox->text().isEmpty());  // no file chosen in the new directory
  // And back up through the parent's level.
  QStringList levels = Items(dialog.DirectoryListBox);
  int parentRow = static_cast<int>(levels.indexOf(QDir(Root()).dirName()));
  ASSERT_GE(parentRow, 0);
  emit dialog.DirectoryListBox->itemActivated(dialog.DirectoryListBox->item(parentRow));
  QApplication::processEvents();
  EXPECT_EQ(dialog.DirectoryListBox->Directory(), QDir::cleanPath(Root()));
}

TEST_F(SymbolDialog, PreviewFollowsThePathEnding) {
  TFormSeleccionSimb dialog;
  dialog.DirectoryListBox->SetDirectory(Root());
  QtCanvas& preview = dialog.ImgPreview->Canvas();
  struct Case {
    const char* name;
    std::string relative;
    bool drawn;
  } cases[] = {
      {"upper-case ending", "A.SYM", true},
      {"lower-case ending", "b.sym", true},
      {"a symbol file that fails to load", "D.Sym", false},
      {"another ending, though it holds a symbol", "notes.txt", false},
      {"missing file", "none.sym", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.EditBox->clear();
    dialog.EditBox->setText(Native(c.relative));
    // A drawn preview: white around the green square, red axes at its lower left.
    EXPECT_EQ(preview.PixelAt(5, 5), c.drawn ? 0xFFFFFF : kSilver);
    EXPECT_EQ(preview.PixelAt(120, 120), c.drawn ? 0x008000 : kSilver);
    EXPECT_EQ(preview.PixelAt(120, 216), c.drawn ? 0x0000FF : kSilver);
  }
}

TEST_F(SymbolDialog, ResultCodeByHowTheDialogCloses) {
  enum class Close { Select, Cancel, DoubleClickFile, Escape };
  struct Case {
    const char* name;
    Close how;
    int code;
  } cases[] = {{"OK", Close::Select, 1},
               {"Cancel", Close::Cancel, 2},
               {"double click on a file", Close::DoubleClickFile, 1},
               {"Escape", Close::Escape, 2}};
  TFormSeleccionSimb dialog;
  dialog.DirectoryListBox->SetDirectory(Root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalWatchdog watchdog;
    QString chosen;
    WhenShown(&dialog, [&] {
      switch (c.how) {
        case Close::Select: QTest::mouseClick(dialog.BtnSelect, Qt::LeftButton); break;
        case Close::Cancel: QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton); break;
        case Close::DoubleClickFile: {
          QListWidgetItem* item = dialog.FileListBox->item(0);
          QPoint at = dialog.FileListBox->visualItemRect(item).center();
          QTest::mouseClick(dialog.FileListBox->viewport(), Qt::LeftButton, {}, at);
          QTest::mouseDClick(dialog.FileListBox->viewport(), Qt::LeftButton, {}, at);
          break;
        }
        case Close::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
      }
      chosen = dialog.EditBox->text();
    });
    dialog.exec();
    EXPECT_EQ(dialog.ResultCode, c.code);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(watchdog.Fired());
    if (c.how == Close::DoubleClickFile) {
      EXPECT_EQ(chosen, Native("A.SYM"));
    }
  }
}

}  // namespace
}  // namespace atacor
