// The box the viewer shows when it finds no data, as the user sees it: where
// it looked, and that the setting file beside the program does not exist
// (not that a line is missing from a file that is not there).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <filesystem>

#include "platform/qt/qt_ui.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/location/datadirectory.h"

namespace atacor {
namespace {

TEST(NoDataBox, SaysTheSettingFileDoesNotExist) {
  fixtures::TempDirectory machine;
  DataSearch search;
  search.workingDirectory = machine.MakeDirectory("trabajo");
  search.programDirectory = machine.MakeDirectory("programas");
  search.home = machine.MakeDirectory("casa");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(search.workingDirectory);
  QtUi ui;
  testing::ModalWatchdog watchdog;
  QString caption, text;
  QImage shot;
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; }, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    caption = box->windowTitle();
    text = box->text();
    shot = box->grab().toImage();
    box->accept();
  });
  EXPECT_FALSE(EnterDataDirectory(search, ui));
  std::filesystem::current_path(previous);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(caption, "DATOS NO ENCONTRADOS");
  EXPECT_TRUE(text.contains(QString::fromStdString(search.programDirectory + "/atacor.conf: no existe")))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QString::fromUtf8("sin línea"))) << text.toStdString();
  EXPECT_FALSE(shot.isNull());
}

}  // namespace
}  // namespace atacor
