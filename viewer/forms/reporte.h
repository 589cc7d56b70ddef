// The report window: a text box that the point query fills through the
// ReportWriter operations, with the menu commands Print, Save (as RTF) and
// Close, and beside them "Gráfico" (the monthly values in the chart window),
// "Exportar PDF" (one A4 page with text, position, map excerpt and chart) and
// "Exportar CSV" (the twelve months in mm and m3/ha).
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "viewer/report/reportwriter.h"

class QAction;
class QFileDialog;
class QMenuBar;
class QPrinter;
class QTextEdit;

namespace atacor {

class TGraphForm;

class TReport : public QDialog, public ReportWriter {
  Q_OBJECT
 public:
  explicit TReport(QWidget* parent = nullptr);
  ~TReport() override;

  void ReportSetCaption(const std::string& caption) override;
  void ReportClear() override;
  void ReportAddLine(const std::string& line) override;
  void ReportAddBlank() override;
  void ReportShow() override;
  void ReportSetPoint(const ReportPoint& point) override;

  // The numbers of the report on show; none before the first report and
  // after ReportClear until the next one is written.
  bool HasPoint() const { return hasPoint_; }
  const ReportPoint& Point() const { return point_; }

  // The report text as Latin-1 bytes, lines separated by '\n'.
  std::string ReportText() const;

  void Print1Click();
  void Save1Click();
  void Close1Click();
  void Grafico1Click();
  void ExportarPDF1Click();
  void ExportarCSV1Click();

  // Writes the PDF page or the CSV table of the report on show; false when
  // there is none or the file cannot be written.
  bool ExportPdf(const QString& path);
  bool ExportCsv(const QString& path);

  // The chart window "Gráfico" fills and shows; set by whoever owns both.
  TGraphForm* graphForm = nullptr;
  // Draws the map around a UTM point (about 40 km across) for the PDF page;
  // false when there is no map to show. Set by the owner of the main window.
  std::function<bool(double X, double Y, QImage& image)> mapExcerpt;

  // Prints the whole text on printer; false when the printer reported an error.
  bool PrintTo(QPrinter& printer);

  // The printer "Print" uses; by default the system's default printer, or
  // none when the machine has no printer. Replaceable so that tests print to PDF.
  std::function<std::unique_ptr<QPrinter>()> printerFactory;

  QMenuBar* MainMenu1;
  QAction* Print1;
  QAction* Save1;
  QAction* Close1;
  QTextEdit* EdicionReporte;
  QFileDialog* SaveDialogReporte;
  QAction* Grafico1;
  QAction* ExportarPDF1;
  QAction* ExportarCSV1;
  QFileDialog* ExportDialog;  // the file of "Exportar PDF" and "Exportar CSV"

 private:
  void SetText(const QString& text);
  // Asks for the export file; empty when the user cancelled.
  QString AskExportPath(const QString& suffix, const QString& filter);

  ReportPoint point_;
  bool hasPoint_ = false;
};

}  // namespace atacor
