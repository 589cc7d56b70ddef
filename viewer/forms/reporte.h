// The report window: a text box that the point query fills through the
// ReportWriter operations, with the menu commands "Imprimir" (to a PDF file
// when the machine has no printer), "Guardar" (as RTF) and "Cerrar", and
// beside them "Gráfico" (the monthly values in the chart window),
// "Exportar PDF" (one A4 page with text, position, map excerpt and chart) and
// "Exportar CSV" (the twelve months in mm and m3/ha). A second page of the
// window, "Cultivo", takes a crop, the start of its season and the
// irrigation method, and shows the crop section for the report's point; the
// chart, the PDF and the CSV then carry the crop's figures too. The last
// choice is kept in the settings the owner gives. The window opens beside the
// point it reports; every save dialog starts where the last file was saved,
// else in the user's documents folder.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "viewer/crop/croptable.h"
#include "viewer/report/cropsection.h"
#include "viewer/report/reportwriter.h"
#include "viewer/report/savefolder.h"

class QAction;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QMenuBar;
class QPoint;
class QPrintDialog;
class QPrinter;
class QSettings;
class QTabWidget;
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

  // The crops to choose from (an empty table hides the crop page) and where
  // the last choice is kept (may be null); the kept choice is taken up.
  void SetCropTable(CropTable table, QSettings* settings);
  // The crop section's figures for the report on show, or null when no crop
  // is chosen, the choice is not in the table or there is no report.
  const CropReport* CropFigures() const { return crop_ ? &*crop_ : nullptr; }
  // The text of the crop page as Latin-1 bytes, lines separated by '\n'.
  std::string CropText() const;

  void Print1Click();
  void Save1Click();
  void Close1Click();
  void Grafico1Click();
  void ExportarPDF1Click();
  void ExportarCSV1Click();

  // Saves the PDF page or the CSV table of the report on show; false when
  // there is none or the file cannot be saved, with why in *error when given
  // (Spanish, Latin-1); an earlier file stays as it was.
  bool ExportPdf(const QString& path, std::string* error = nullptr);
  bool ExportCsv(const QString& path, std::string* error = nullptr);

  // The chart window "Gráfico" fills and shows; set by whoever owns both.
  TGraphForm* graphForm = nullptr;
  // Draws the map around a UTM point (about 40 km across) for the PDF page;
  // false when there is no map to show. Set by the owner of the main window.
  std::function<bool(double X, double Y, QImage& image)> mapExcerpt;

  // Prints the whole text on printer; false when the printer reported an error.
  bool PrintTo(QPrinter& printer);

  // The printer "Imprimir" uses; by default the system's default printer, or
  // none when the machine has no printer. Replaceable so that tests print to PDF.
  std::function<std::unique_ptr<QPrinter>()> printerFactory;
  // Where on screen the reported point is marked (global coordinates), for
  // the window to open beside it; none: where the window system puts it.
  std::function<std::optional<QPoint>()> markedPoint;
  // The folder a save dialog starts in now (see SaveFolder).
  QString StartFolder() const;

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
  QPrintDialog* PrintDialogReporte = nullptr;  // "Imprimir" without a printer: to a PDF file
  QTabWidget* PaginasReporte;  // "Informe" (EdicionReporte) and "Cultivo"
  QWidget* PaginaCultivo;
  QComboBox* CultivoCombo;  // "(sin cultivo)", then the crops of the table
  QLineEdit* InicioEdit;    // the season start, DD/MM
  QComboBox* RiegoCombo;    // the irrigation methods of the table
  QTextEdit* EdicionCultivo;

 private:
  void SetText(const QString& text);
  // A crop chosen in the list: its usual start and method, then the section.
  void CultivoChanged();
  void ShowUsualSeason(const Crop& crop);
  // The section for the choice on the page and the report's point; the
  // choice kept in the settings.
  void UpdateCrop();
  // Asks for the export file; empty when the user cancelled.
  QString AskExportPath(const QString& suffix, const QString& filter);
  // Runs a save dialog from StartFolder: the chosen name, remembered as the
  // next start, or empty when the user cancelled.
  QString AskSaveName(QFileDialog* dialog, const QString& suffix, const QString& filter);
  // "Imprimir" on a machine without a printer: the print dialog, set to
  // print into a PDF file.
  void PrintToFile();
  // Moves the window beside the marked point.
  void PlaceBesideThePoint();
  // The box that says an export failed: the file as named and why.
  void TellExportFailure(const QString& path, const std::string& why);

  ReportPoint point_;
  bool hasPoint_ = false;
  CropTable cropTable_;
  QSettings* settings_ = nullptr;
  std::optional<CropReport> crop_;
  SaveFolder saveFolder_;
  std::unique_ptr<QPrinter> filePrinter_;  // the PDF file of PrintDialogReporte
};

}  // namespace atacor
