// The report window's files: the saved RTF in a word processor (converted by
// LibreOffice, where it is installed) keeps a fixed-pitch font and its
// columns; without a printer "Imprimir" prints into a PDF file; every save
// dialog starts in the last folder used, else in the documents folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <set>
#include <cstring>
#include <sstream>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/forms/reporte.h"
#include "viewer/report/reporttext.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenShown;

std::string Output(const std::string& command) { return fixtures::RunCommand(command).out; }

// A report of thirty lines whose months hold numbers of one to four digits.
void WriteThirtyLines(ReportWriter& report) {
  PointValues values;
  values.annual = 1234;
  values.comuna = "Quinta Normal";
  const double mm[12] = {187, 148, 121, 72, 42, 7, 3, 33, 55, 95, 136, 174};
  for (int m = 0; m < 12; ++m) {
    values.millimetres[m] = mm[m];
    values.cubicMetresPerHectare[m] = mm[m] * 10;
    values.monthOrder[m] = m;
  }
  WriteReport(values, 345000, 6300000, report);
}

// Saves the report through its dialog under path.
void SaveThroughTheDialog(TReport& report, const std::string& path) {
  WhenShown(report.SaveDialogReporte, [&report, path] {
    QPushButton* save = testing::TypeFileName(report.SaveDialogReporte, QString::fromStdString(path));
    ASSERT_NE(save, nullptr);
    save->click();
  });
  report.Save1->trigger();
}

// The families fontconfig knows as fixed-pitch, without blanks ("LiberationMono").
std::set<std::string> MonospaceFamilies() {
  std::set<std::string> families;
  std::istringstream list(Output("fc-list :spacing=mono family"));
  for (std::string line; std::getline(list, line);) {
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, ',');) {
      std::erase(name, ' ');
      if (!name.empty()) families.insert(name);
    }
  }
  return families;
}

// The column just after each number of a month line of pdftotext's layout.
std::vector<size_t> NumberEnds(const std::string& line) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < line.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(line[i])) &&
        (i + 1 == line.size() || !std::isdigit(static_cast<unsigned char>(line[i + 1]))))
      ends.push_back(i + 1);
  return ends;
}

TEST(ReportInAWordProcessor, SavedRtfKeepsAFixedPitchFontAndItsColumns) {
  if (Output("command -v soffice").empty()) GTEST_SKIP() << "soffice is not installed";
  RecordingUi ui;
  fixtures::TempDirectory dir;
  TReport report;
  WriteThirtyLines(report);
  ModalWatchdog watchdog(20000);
  SaveThroughTheDialog(report, dir.File("informe.rtf"));
  ASSERT_TRUE(std::filesystem::exists(dir.File("informe.rtf")));
  EXPECT_TRUE(ui.messages.empty());

  // The window keeps its own fixed-pitch font.
  EXPECT_TRUE(QFontInfo(report.EdicionReporte->font()).fixedPitch());

  const std::string convert = "cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" + dir.path() +
                              "/perfil --headless --convert-to pdf informe.rtf >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
  const std::string pdf = dir.File("informe.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));

  // Every font of the page is one that fontconfig calls fixed-pitch.
  const std::set<std::string> monospace = MonospaceFamilies();
  ASSERT_FALSE(monospace.empty());
  std::istringstream fonts(Output("pdffonts '" + pdf + "'"));
  int fontsSeen = 0;
  for (std::string line; std::getline(fonts, line);) {
    if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0 || line.empty()) continue;
    std::string name = line.substr(0, line.find(' '));
    if (size_t plus = name.find('+'); plus != std::string::npos) name.erase(0, plus + 1);
    for (const char* style : {"-Regular", "-Bold", "-Italic", "-BoldItalic"})
      if (name.size() > std::strlen(style) && name.ends_with(style)) name.resize(name.size() - std::strlen(style));
    ++fontsSeen;
    EXPECT_TRUE(monospace.count(name)) << name << " is not a fixed-pitch font";
  }
  EXPECT_GT(fontsSeen, 0);

  // The month lines' numbers end in the same columns, the three highest
  // months and the twelve alike.
  std::istringstream text(Output("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
  std::vector<std::vector<size_t>> rows;
  for (std::string line; std::getline(text, line);)
    for (const char* month : kMonthNames)
      if (line.find(month) != std::string::npos && NumberEnds(line).size() == 2) rows.push_back(NumberEnds(line));
  ASSERT_EQ(rows.size(), 15u);
  for (const auto& row : rows) EXPECT_EQ(row, rows[0]);
  EXPECT_FALSE(watchdog.Fired());
}

// A home of the test's own with its documents folder ("Documents", as the
// tests' standard paths name it), for as long as the object lives.
struct UserFolders {
  explicit UserFolders(fixtures::TempDirectory& dir)
      : previousHome(qgetenv("HOME")), documents(dir.MakeDirectory("Documents")) {
    qputenv("HOME", QByteArray::fromStdString(dir.path()));
  }
  ~UserFolders() { qputenv("HOME", previousHome); }
  QByteArray previousHome;
  std::string documents;
};

// Without a printer, "Imprimir" offers the print dialog set to a PDF file in
// the documents folder, and prints the report into the file chosen there.
TEST(ReportPrint, WithoutAPrinterPrintsIntoAPdfFile) {
  if (Output("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  RecordingUi ui;
  fixtures::TempDirectory dir;
  UserFolders user(dir);
  const std::string documents = user.documents;
  TReport report;
  WriteThirtyLines(report);
  report.printerFactory = [] { return std::unique_ptr<QPrinter>(); };
  ModalWatchdog watchdog(20000);
  QString offered, printerShown;
  QImage shot;
  const std::string pdf = dir.File("impreso.pdf");
  testing::WhenModalMatches([](QWidget* modal) { return qobject_cast<QPrintDialog*>(modal) != nullptr; }, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    offered = dialog->printer()->outputFileName();
    for (QComboBox* printers : dialog->findChildren<QComboBox*>())
      if (printers->objectName() == "printers") printerShown = printers->currentText();
    shot = dialog->grab().toImage();
    // The file name box of the dialog, which it reads on accepting.
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->text() == offered) edit->setText(QString::fromStdString(pdf));
    dialog->accept();
  });
  report.Print1->trigger();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(offered.toStdString(), documents + "/informe.pdf");
  EXPECT_FALSE(printerShown.isEmpty()) << "the dialog names where it prints";
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = Output("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
  EXPECT_NE(text.find("INFORME DE EVAPOTRANSPIRACI\u00d6N POTENCIAL"), std::string::npos) << text;
  EXPECT_NE(text.find("Quinta Normal"), std::string::npos);
  // The folder printed into is where the next save starts.
  EXPECT_EQ(report.StartFolder().toStdString(), dir.path());
}

// Saving starts in the documents folder (not the data directory the viewer
// runs in), then wherever the last file of any kind was saved.
TEST(ReportSave, StartsInTheDocumentsFolderThenInTheLastFolderUsed) {
  RecordingUi ui;
  fixtures::TempDirectory dir;
  UserFolders user(dir);
  const std::string documents = user.documents, other = dir.MakeDirectory("informes");
  TReport report;
  WriteThirtyLines(report);
  ModalWatchdog watchdog(20000);
  std::vector<std::string> started;
  auto answer = [&](QFileDialog* dialog, const std::string& path) {
    WhenShown(dialog, [&started, dialog, path] {
      started.push_back(dialog->directory().absolutePath().toStdString());
      QPushButton* save = testing::TypeFileName(dialog, QString::fromStdString(path));
      ASSERT_NE(save, nullptr);
      save->click();
    });
  };
  answer(report.SaveDialogReporte, other + "/informe.rtf");
  report.Save1->trigger();
  answer(report.ExportDialog, other + "/meses.csv");
  report.ExportarCSV1->trigger();
  answer(report.ExportDialog, documents + "/pagina.pdf");
  report.ExportarPDF1->trigger();
  answer(report.SaveDialogReporte, documents + "/otra.rtf");
  report.Save1->trigger();
  EXPECT_EQ(started, (std::vector<std::string>{documents, other, other, documents}));
  for (const std::string& file : {other + "/informe.rtf", other + "/meses.csv", documents + "/pagina.pdf"})
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
