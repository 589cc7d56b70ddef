// The report window: a text box that the point query fills through the
// ReportWriter operations, with the menu commands Print, Save (as RTF) and Close.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "viewer/query/reportwriter.h"

class QAction;
class QFileDialog;
class QMenuBar;
class QPrinter;
class QTextEdit;

namespace atacor {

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

  // The report text as Latin-1 bytes, lines separated by '\n'.
  std::string ReportText() const;

  void Print1Click();
  void Save1Click();
  void Close1Click();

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

 private:
  void SetText(const QString& text);
};

}  // namespace atacor
