// The report window: writer operations, Save as RTF through its dialog,
// Print to a PDF file read back with pdftotext, the print dialog without a printer,
// and the crop page's choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QLineEdit>
#include <QPrintDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QSettings>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "formats/layer_writer.h"
#include "tests/fixtures/small_filesystem.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/program_run.h"
#include "tests/viewer/forms/modal.h"
#include "viewer/forms/reporte.h"
#include "viewer/report/rtfreader.h"
#include "viewer/report/rtfwriter.h"

namespace atacor {
namespace {

using testing::ModalWatchdog;
using testing::WhenModal;
using testing::WhenShown;

void WriteSampleReport(ReportWriter& report, const std::string& comuna) {
  report.ReportSetCaption("Evapotranspiraci\xF3n potencial");
  report.ReportClear();
  report.ReportAddTitle("INFORME DE EVAPOTRANSPIRACI\xD6N POTENCIAL\n");
  report.ReportAddBlank();
  report.ReportAddFormatted("Comuna:  %s", comuna.c_str());
  report.ReportAddLine("Mes            [mm]            [m3/h\xE1]");
  report.ReportAddFormatted("%-13s %5.0f             %6.0f", "Septiembre", 102.4, 1024.2);
}

const char kExpectedText[] =
    "\n\t\tINFORME DE EVAPOTRANSPIRACI\xD6N POTENCIAL\n\n\nComuna:  ARICA\n"
    "Mes            [mm]            [m3/h\xE1]\nSeptiembre      102               1024";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string RunCommand(const std::string& command) { return fixtures::RunCommand(command).out; }

using fixtures::Words;

TEST(ReportWindow, WriterOperationsBuildTheText) {
  TReport report;
  EXPECT_EQ(report.windowTitle(), "Report");
  EXPECT_EQ(report.ReportText(), "");
  WriteSampleReport(report, "ARICA");
  EXPECT_EQ(report.ReportText(), kExpectedText);
  EXPECT_EQ(report.windowTitle(), QString::fromUtf8("Evapotranspiración potencial"));

  // A second report replaces the first completely.
  report.ReportClear();
  report.ReportAddLine("otra");
  EXPECT_EQ(report.ReportText(), "\notra");
  // The first tab stop is at 7 points.
  QList<QTextOption::Tab> tabs = report.EdicionReporte->document()->defaultTextOption().tabs();
  ASSERT_EQ(tabs.size(), 20);
  EXPECT_NEAR(tabs[0].position, 7.0 * report.EdicionReporte->logicalDpiX() / 72.0, 0.01);
}

TEST(ReportWindow, ShowIsModalUntilClose) {
  RecordingUi ui;
  TReport report;
  WriteSampleReport(report, "ARICA");
  ModalWatchdog watchdog;
  bool wasModal = false;
  WhenModal([&] {
    wasModal = QApplication::activeModalWidget() == &report;
    report.Close1->trigger();
  });
  report.ReportShow();
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_FALSE(report.isVisible());
  EXPECT_EQ(report.ReportText(), kExpectedText) << "closing keeps the text";
}

// Answers the save dialog with a file name, or cancels it; beforeSave runs
// just before the Save button is pressed.
void AnswerSaveDialog(TReport& report, const QString& fileName, std::function<void()> beforeSave = {}) {
  WhenModal([&report, fileName, beforeSave] {
    QFileDialog* dialog = report.SaveDialogReporte;
    if (fileName.isEmpty()) {
      dialog->reject();
      return;
    }
    QPushButton* save = testing::TypeFileName(dialog, fileName);
    ASSERT_NE(save, nullptr);
    if (beforeSave) beforeSave();
    save->click();
  });
}

TEST(ReportWindow, SaveWritesRtfAndCancelWritesNothing) {
  RecordingUi ui;
  fixtures::TempDirectory dir;
  TReport report;
  WriteSampleReport(report, "ARICA");
  ModalWatchdog watchdog;

  std::string cancelled = dir.File("nada.rtf");
  AnswerSaveDialog(report, QString());
  report.Save1->trigger();
  EXPECT_FALSE(std::filesystem::exists(cancelled));

  // Without an extension the default "RTF" is added.
  AnswerSaveDialog(report, QString::fromStdString(dir.File("informe")));
  report.Save1->trigger();
  std::string saved = dir.File("informe.RTF");
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(report.SaveDialogReporte->defaultSuffix(), "RTF");
  std::string rtf = ReadFile(saved);
  EXPECT_EQ(rtf, RtfFromText(kExpectedText));
  EXPECT_EQ(ReadRtf(rtf).Text(), kExpectedText);

  // Saving again over the file replaces it.
  report.ReportClear();
  report.ReportAddLine("corto");
  AnswerSaveDialog(report, QString::fromStdString(saved));
  report.Save1->trigger();
  EXPECT_EQ(ReadRtf(ReadFile(saved)).Text(), "\ncorto");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(watchdog.Fired());
}

TEST(ReportWindow, SaveToUnwritablePlaceReportsIt) {
  RecordingUi ui;
  fixtures::TempDirectory dir;
  TReport report;
  WriteSampleReport(report, "ARICA");
  ModalWatchdog watchdog;
  std::string folder = dir.MakeDirectory("borrada");
  // The folder disappears between choosing the name and writing the file.
  AnswerSaveDialog(report, QString::fromStdString(folder + "/informe.rtf"),
                   [folder] { std::filesystem::remove_all(folder); });
  report.Save1->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "ERROR");
}

// The name typed in the save dialog is used exactly: with "INFORME.RTF"
// present, "informe.rtf" is a new file and the other stays as it was.
TEST(ReportWindow, SaveUsesTheChosenNameExactly) {
  RecordingUi ui;
  fixtures::TempDirectory dir;
  {
    std::ofstream(dir.File("INFORME.RTF"), std::ios::binary) << "anterior";
  }
  TReport report;
  WriteSampleReport(report, "ARICA");
  ModalWatchdog watchdog;
  AnswerSaveDialog(report, QString::fromStdString(dir.File("informe.rtf")));
  report.Save1->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  EXPECT_EQ(ReadFile(dir.File("INFORME.RTF")), "anterior");
  EXPECT_EQ(ReadRtf(ReadFile(dir.File("informe.rtf"))).Text(), kExpectedText);
  EXPECT_FALSE(watchdog.Fired());
}

// On screen the first tab stop lies at 7 points, as in the saved file, and
// the next ones every half inch: a line "\tX" shows X 7 points from the
// left edge of the text, the title after its two tabs at 36 points.
TEST(ReportWindow, FirstTabStopAtSevenPointsOnScreen) {
  TReport report;
  report.ReportClear();
  report.ReportAddLine("\tX");
  report.ReportAddTitle("T");
  report.show();
  QApplication::processEvents();
  QTextEdit* edit = report.EdicionReporte;
  const double pixelsPerPoint = edit->logicalDpiX() / 72.0;
  auto leftOf = [&](int block, int column) {
    QTextCursor cursor(edit->document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    QTextCursor lineStart(edit->document()->findBlockByNumber(block));
    return edit->cursorRect(cursor).left() - edit->cursorRect(lineStart).left();
  };
  EXPECT_NEAR(leftOf(1, 1), 7 * pixelsPerPoint, 1.5);
  EXPECT_NEAR(leftOf(2, 2), 36 * pixelsPerPoint, 1.5);
}

TEST(ReportWindow, PrintsTheTextWithTheJobName) {
  if (RunCommand("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  RecordingUi ui;
  fixtures::TempDirectory dir;
  std::string pdf = dir.File("informe.pdf");
  TReport report;
  WriteSampleReport(report, "ARICA");
  report.printerFactory = [pdf] {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    return printer;
  };
  report.Print1->trigger();
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_TRUE(std::filesystem::exists(pdf));

  // pdftotext lays out by glyph positions, so blanks are compared as word gaps.
  std::vector<std::string> lines;
  std::istringstream text(RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
  for (std::string line; std::getline(text, line);)
    if (!Words(line).empty()) lines.push_back(Words(line));
  const std::vector<std::string> expected = {"INFORME DE EVAPOTRANSPIRACIÖN POTENCIAL", "Comuna: ARICA",
                                             "Mes [mm] [m3/há]", "Septiembre 102 1024"};
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
  std::string info = RunCommand("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("PROJECT QUICK REPORT"), std::string::npos) << info;
}

// Without a printer "Imprimir" asks where to print (a PDF file): cancelling
// prints nothing and says nothing.
TEST(ReportWindow, NoPrinterOffersAFileAndCancelPrintsNothing) {
  RecordingUi ui;
  TReport report;
  WriteSampleReport(report, "ARICA");
  report.printerFactory = [] { return std::unique_ptr<QPrinter>(); };
  ModalWatchdog watchdog;
  QWidget* shown = nullptr;
  WhenModal([&] {
    shown = QApplication::activeModalWidget();
    if (shown) shown->close();
  });
  report.Print1->trigger();
  EXPECT_EQ(shown, static_cast<QWidget*>(report.PrintDialogReporte));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(watchdog.Fired());
}

// --- the crop page ---------------------------------------------------------------

const char kCrops[] =
    "cultivo; vid de mesa; 0.30; 0.85; 0.45; 20; 50; 75; 60; 01/09; 0.15; goteo\n"
    "cultivo; tomate; 0.60; 1.15; 0.80; 30; 40; 45; 30; 15/10; 0; surcos\n"
    "riego; goteo; 0.90\n"
    "riego; surcos; 0.45\n";

CropTable Crops() {
  CropTable table;
  EXPECT_TRUE(ParseCropTable(kCrops, table).empty());
  return table;
}

// A report with its numbers, as the point query writes one.
void WriteReportWithNumbers(TReport& report) {
  WriteSampleReport(report, "ARICA");
  ReportPoint point;
  for (int m = 0; m < 12; ++m) point.millimetres[m] = 100 + m;
  report.ReportSetPoint(point);
}

TEST(ReportWindow, WithoutACropTableThereIsNoCropPage) {
  TReport report;
  WriteReportWithNumbers(report);
  EXPECT_FALSE(report.PaginasReporte->isTabVisible(1));
  report.SetCropTable(CropTable{}, nullptr);
  EXPECT_FALSE(report.PaginasReporte->isTabVisible(1));
  EXPECT_EQ(report.CropFigures(), nullptr);
  report.SetCropTable(Crops(), nullptr);
  EXPECT_TRUE(report.PaginasReporte->isTabVisible(1));
  EXPECT_EQ(report.CropFigures(), nullptr) << "no crop is chosen at first";
}

TEST(ReportWindow, ACropTakesItsUsualSeasonAndABadStartSaysSo) {
  TReport report;
  report.SetCropTable(Crops(), nullptr);
  WriteReportWithNumbers(report);
  report.CultivoCombo->setCurrentIndex(2);
  EXPECT_EQ(report.InicioEdit->text(), "15/10");
  EXPECT_EQ(report.RiegoCombo->currentText(), "surcos");
  ASSERT_NE(report.CropFigures(), nullptr);
  EXPECT_EQ(report.CropFigures()->crop, "tomate");
  EXPECT_NE(report.CropText().find("Demanda de agua del cultivo: tomate"), std::string::npos);
  const std::string text = report.ReportText();

  report.InicioEdit->setText("31/02");
  emit report.InicioEdit->editingFinished();
  EXPECT_EQ(report.CropFigures(), nullptr);
  EXPECT_NE(report.CropText().find("\xAB" "31/02\xBB no es un d\xED" "a del a\xF1o"), std::string::npos)
      << report.CropText();
  // A new report keeps the choice and answers it for its own numbers.
  report.InicioEdit->setText("01/11");
  emit report.InicioEdit->editingFinished();
  ASSERT_NE(report.CropFigures(), nullptr);
  EXPECT_EQ(report.CropFigures()->start.month, 11);
  WriteReportWithNumbers(report);
  ASSERT_NE(report.CropFigures(), nullptr);
  EXPECT_EQ(report.CropFigures()->start.month, 11);
  EXPECT_EQ(report.ReportText(), text) << "the report's own lines do not change";

  report.CultivoCombo->setCurrentIndex(0);
  EXPECT_EQ(report.CropFigures(), nullptr);
  EXPECT_FALSE(report.InicioEdit->isEnabled());
}

TEST(ReportWindow, TheLastCropChoiceIsKeptAsFarAsTheTableStillHoldsIt) {
  fixtures::TempDirectory dir;
  QSettings settings(QString::fromStdString(dir.File("eleccion.ini")), QSettings::IniFormat);
  {
    TReport report;
    report.SetCropTable(Crops(), &settings);
    report.CultivoCombo->setCurrentIndex(1);
    report.RiegoCombo->setCurrentIndex(report.RiegoCombo->findText("surcos"));
  }
  TReport again;
  again.SetCropTable(Crops(), &settings);
  EXPECT_EQ(again.CultivoCombo->currentText(), "vid de mesa");
  EXPECT_EQ(again.InicioEdit->text(), "01/09");
  EXPECT_EQ(again.RiegoCombo->currentText(), "surcos");
  // A table without that crop starts with none.
  CropTable other;
  ASSERT_TRUE(ParseCropTable("cultivo; papa; 0.5; 1.15; 0.75; 30; 35; 50; 30; 01/10; 0; goteo\nriego; goteo; 0.9\n",
                             other).empty());
  TReport third;
  third.SetCropTable(other, &settings);
  EXPECT_EQ(third.CultivoCombo->currentIndex(), 0);
}

// Names with accents, a CJK name and an emoji, as the file system holds them.
TEST(ReportWindow, SavesAndExportsUnderAnyNameAndNamesItInAFailure) {
  RecordingUi ui;
  fixtures::TempDirectory dir;
  TReport report;
  WriteReportWithNumbers(report);
  ModalWatchdog watchdog;
  const std::vector<std::pair<std::string, std::string>> places = {
      {"Informes de riego", "evaluaci\xC3\xB3n"}, {"A\xC3\xB1o 2026", "\xE8\xAF\x84\xE4\xBC\xB0"},
      {"\xF0\x9F\x8C\xB5", "\xF0\x9F\x92\xA7 riego"}};
  for (const auto& [folder, name] : places) {
    const std::string base = dir.MakeDirectory(folder) + "/" + name;
    AnswerSaveDialog(report, QString::fromUtf8(base + ".rtf"));
    report.Save1->trigger();
    EXPECT_EQ(ReadRtf(ReadFile(base + ".rtf")).Text(), kExpectedText) << base;
    WhenShown(report.ExportDialog, [&report, base] {
      QPushButton* save = testing::TypeFileName(report.ExportDialog, QString::fromUtf8(base + ".csv"));
      ASSERT_NE(save, nullptr);
      save->click();
    });
    report.ExportarCSV1->trigger();
    EXPECT_EQ(ReadFile(base + ".csv").rfind("Mes,", 0), 0u) << base;
    WhenShown(report.ExportDialog, [&report, base] {
      QPushButton* save = testing::TypeFileName(report.ExportDialog, QString::fromUtf8(base + ".pdf"));
      ASSERT_NE(save, nullptr);
      save->click();
    });
    report.ExportarPDF1->trigger();
    EXPECT_EQ(ReadFile(base + ".pdf").rfind("%PDF", 0), 0u) << base;
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  // A folder that disappears before the file is written: the message names
  // it as it was, in UTF-8.
  const std::string gone = dir.MakeDirectory("\xE6\x95\xB0\xE6\x8D\xAE borrado");
  AnswerSaveDialog(report, QString::fromUtf8(gone + "/evaluaci\xC3\xB3n.rtf"), [gone] { std::filesystem::remove_all(gone); });
  report.Save1->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].utf8);
  EXPECT_NE(ui.messages[0].text.find("No se pudo guardar el informe en " + gone + "/evaluaci\xC3\xB3n.rtf ("),
            std::string::npos)
      << ui.messages[0].text;
  // The CSV takes the chosen name exactly too: with "INFORME.CSV" present,
  // "informe.csv" is a new file and the other stays as it was.
  { std::ofstream(dir.File("INFORME.CSV"), std::ios::binary) << "anterior"; }
  WhenShown(report.ExportDialog, [&report, &dir] {
    QPushButton* save = testing::TypeFileName(report.ExportDialog, QString::fromStdString(dir.File("informe.csv")));
    ASSERT_NE(save, nullptr);
    save->click();
  });
  report.ExportarCSV1->trigger();
  EXPECT_EQ(ReadFile(dir.File("INFORME.CSV")), "anterior");
  EXPECT_EQ(ReadFile(dir.File("informe.csv")).rfind("Mes,", 0), 0u);
  EXPECT_FALSE(watchdog.Fired());
}

// Exports and saves are whole or nothing: on a full disk (a small tmpfs,
// where mounting is allowed) and under a file size limit (which stands in for
// a full disk for any user), Exportar PDF, Exportar CSV and Save leave the
// earlier file as it was and nothing beside it, and the box says why. The PDF
// writer's painter ends "successfully" on a full disk; the save does not.
TEST(ReportWindow, ExportsThatCannotBeWrittenKeepTheEarlierFile) {
  RecordingUi ui;
  TReport report;
  WriteReportWithNumbers(report);
  ModalWatchdog watchdog;
  auto names = [](const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  };
  auto exportThroughMenu = [&report](QAction* action, const std::string& path) {
    WhenShown(report.ExportDialog, [&report, path] {
      QPushButton* save = testing::TypeFileName(report.ExportDialog, QString::fromStdString(path));
      ASSERT_NE(save, nullptr);
      // The dialog asks before an existing file is replaced: yes.
      testing::WhenModalMatches([](QWidget* shown) { return qobject_cast<QMessageBox*>(shown) != nullptr; },
                                [] {
                                  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                                  box->button(QMessageBox::Yes)->click();
                                });
      save->click();
    });
    action->trigger();
  };
  // Every file first holds "anterior"; then each is written while writing fails.
  auto tryAll = [&](const std::string& directory, const char* reason, const std::vector<std::string>& others) {
    for (const char* name : {"informe.pdf", "meses.csv", "informe.rtf"})
      std::ofstream(directory + "/" + name, std::ios::binary) << "anterior";
    return [&, directory, reason, others] {
      ui.messages.clear();
      exportThroughMenu(report.ExportarPDF1, directory + "/informe.pdf");
      exportThroughMenu(report.ExportarCSV1, directory + "/meses.csv");
      AnswerSaveDialog(report, QString::fromStdString(directory + "/informe.rtf"));
      report.Save1->trigger();
      ASSERT_EQ(ui.messages.size(), 3u);
      EXPECT_EQ(ui.messages[0].text, "No se pudo escribir el archivo " + directory + "/informe.pdf (" + reason +
                                         "); un archivo anterior de ese nombre queda como estaba.");
      EXPECT_EQ(ui.messages[1].text, "No se pudo escribir el archivo " + directory + "/meses.csv (" + reason +
                                         "); un archivo anterior de ese nombre queda como estaba.");
      EXPECT_NE(ui.messages[2].text.find(std::string("(") + reason + ")"), std::string::npos) << ui.messages[2].text;
      for (const char* name : {"informe.pdf", "meses.csv", "informe.rtf"})
        EXPECT_EQ(ReadFile(directory + "/" + name), "anterior") << name;
      std::vector<std::string> expected = others;
      for (const char* name : {"informe.pdf", "informe.rtf", "meses.csv"}) expected.push_back(name);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names(directory), expected);
    };
  };
  {
    fixtures::TempDirectory dir;
    auto check = tryAll(dir.path(), "El archivo es demasiado grande", {});
    ASSERT_TRUE(fixtures::WithFileSizeLimit(16, check));  // less than any of the three
  }
  fixtures::SmallFileSystem disk;
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  auto check = tryAll(disk.path(), "No queda espacio en el dispositivo", {"filler"});
  ASSERT_TRUE(disk.Fill());
  check();
  // With room again every file is written.
  disk.Unfill();
  ui.messages.clear();
  std::string why;
  EXPECT_TRUE(report.ExportPdf(QString::fromStdString(disk.File("informe.pdf")), &why)) << why;
  EXPECT_EQ(ReadFile(disk.File("informe.pdf")).rfind("%PDF", 0), 0u);
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
