// Report window. The text box holds the report; every append reads the whole
// text, adds the line and writes it back, as the report operations describe.
#include "viewer/forms/reporte.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui.h"
#include "platform/qt/latin1.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/forms/reportpdf.h"
#include "viewer/report/reportdocument.h"
#include "viewer/report/rtfwriter.h"

namespace atacor {

namespace {
constexpr int kTabStops = 20;
constexpr double kFirstTabPoints = 7.0;
constexpr double kDefaultTabPoints = 36.0;  // the text box's own half-inch stops
const char kJobName[] = "PROJECT QUICK REPORT";

std::unique_ptr<QPrinter> DefaultPrinter() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}
}  // namespace

TReport::TReport(QWidget* parent) : QDialog(parent) {
  setObjectName("Report");
  setWindowTitle("Report");
  resize(583, 448);
  QFont formFont("MS Sans Serif");
  formFont.setPixelSize(13);
  setFont(formFont);

  MainMenu1 = new QMenuBar(this);
  Print1 = MainMenu1->addAction("Print");
  Save1 = MainMenu1->addAction("Save");
  Close1 = MainMenu1->addAction("Close");
  Print1->setObjectName("Print1");
  Save1->setObjectName("Save1");
  Close1->setObjectName("Close1");
  connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });
  connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
  connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });
  Grafico1 = MainMenu1->addAction(QString::fromUtf8("Gr\u00e1fico"));
  ExportarPDF1 = MainMenu1->addAction("Exportar PDF");
  ExportarCSV1 = MainMenu1->addAction("Exportar CSV");
  Grafico1->setObjectName("Grafico1");
  ExportarPDF1->setObjectName("ExportarPDF1");
  ExportarCSV1->setObjectName("ExportarCSV1");
  connect(Grafico1, &QAction::triggered, this, [this] { Grafico1Click(); });
  connect(ExportarPDF1, &QAction::triggered, this, [this] { ExportarPDF1Click(); });
  connect(ExportarCSV1, &QAction::triggered, this, [this] { ExportarCSV1Click(); });

  EdicionReporte = new QTextEdit(this);
  EdicionReporte->setObjectName("EdicionReporte");
  EdicionReporte->setAcceptRichText(false);
  EdicionReporte->setLineWrapMode(QTextEdit::NoWrap);
  EdicionReporte->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EdicionReporte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EdicionReporte->setTabChangesFocus(false);
  QFont textFont("Lucida Console");
  textFont.setStyleHint(QFont::TypeWriter);
  textFont.setFixedPitch(true);
  textFont.setPixelSize(15);
  EdicionReporte->setFont(textFont);
  QPalette palette = EdicionReporte->palette();
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  EdicionReporte->setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(EdicionReporte);

  SaveDialogReporte = new QFileDialog(this);
  SaveDialogReporte->setObjectName("SaveDialogReporte");
  SaveDialogReporte->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialogReporte->setFileMode(QFileDialog::AnyFile);
  SaveDialogReporte->setOption(QFileDialog::DontUseNativeDialog, true);
  // Saving replaces a file of the same name without asking.
  SaveDialogReporte->setOption(QFileDialog::DontConfirmOverwrite, true);

  ExportDialog = new QFileDialog(this);
  ExportDialog->setObjectName("ExportDialog");
  ExportDialog->setAcceptMode(QFileDialog::AcceptSave);
  ExportDialog->setFileMode(QFileDialog::AnyFile);
  ExportDialog->setOption(QFileDialog::DontUseNativeDialog, true);

  printerFactory = DefaultPrinter;
  EdicionReporte->clear();
}

TReport::~TReport() = default;

void TReport::ReportSetCaption(const std::string& caption) { setWindowTitle(FromLatin1(caption)); }

void TReport::ReportClear() {
  hasPoint_ = false;
  EdicionReporte->clear();
  QTextOption option = EdicionReporte->document()->defaultTextOption();
  const double pixelsPerPoint = EdicionReporte->logicalDpiX() / 72.0;
  QList<QTextOption::Tab> tabs;
  tabs.append(QTextOption::Tab(kFirstTabPoints * pixelsPerPoint, QTextOption::LeftTab));
  for (int i = 1; i < kTabStops; ++i)
    tabs.append(QTextOption::Tab(i * kDefaultTabPoints * pixelsPerPoint, QTextOption::LeftTab));
  option.setTabs(tabs);
  EdicionReporte->document()->setDefaultTextOption(option);
}

void TReport::SetText(const QString& text) {
  EdicionReporte->setPlainText(text);
  // The text box lays out tabs by each paragraph's own tab positions, so the
  // stops set by ReportClear go onto every paragraph of the new text.
  QTextCursor all(EdicionReporte->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setTabPositions(EdicionReporte->document()->defaultTextOption().tabs());
  all.mergeBlockFormat(format);
}

void TReport::ReportAddLine(const std::string& line) {
  SetText(EdicionReporte->toPlainText() + '\n' + FromLatin1(line));
}

void TReport::ReportAddBlank() { SetText(EdicionReporte->toPlainText() + '\n'); }

void TReport::ReportShow() { exec(); }

std::string TReport::ReportText() const { return ToLatin1(EdicionReporte->toPlainText()); }

bool TReport::PrintTo(QPrinter& printer) {
  printer.setDocName(kJobName);
  EdicionReporte->print(&printer);
  return printer.printerState() != QPrinter::Error;
}

void TReport::Print1Click() {
  std::unique_ptr<QPrinter> printer = printerFactory ? printerFactory() : nullptr;
  if (!printer) {
    CurrentUi().ShowMessage("ERROR DE IMPRESI\xD3N", "No hay impresora instalada; el informe no se imprimi\xF3.");
    return;
  }
  if (!PrintTo(*printer))
    CurrentUi().ShowMessage("ERROR DE IMPRESI\xD3N", "La impresora no pudo imprimir el informe.");
}

void TReport::Save1Click() {
  SaveDialogReporte->setDefaultSuffix("RTF");
  SaveDialogReporte->setNameFilter("RTF Files (*.rtf *.RTF)");
  if (SaveDialogReporte->exec() != QDialog::Accepted) return;
  const QStringList files = SaveDialogReporte->selectedFiles();
  if (files.isEmpty()) return;
  // The chosen path exactly as the dialog gives it: not a data file, so no
  // letter-case lookup.
  QByteArray path = QFile::encodeName(files.first());
  std::string nativePath(path.constData(), static_cast<size_t>(path.size()));
  std::string why;
  if (!SaveTextAsRtf(nativePath, ReportText(), {}, &why))
    CurrentUi().ShowMessage("ERROR", "No se pudo guardar el informe en " + ToLatin1(files.first()) + " (" + why +
                                         "); un archivo anterior de ese nombre queda como estaba.");
}

void TReport::Close1Click() { accept(); }

void TReport::ReportSetPoint(const ReportPoint& point) {
  point_ = point;
  hasPoint_ = true;
}

void TReport::Grafico1Click() {
  if (!hasPoint_ || !graphForm) return;
  FillMonthlyChart(point_, graphForm->Chart());
  // Drawn once the window is laid out at its size (a resize draws as well).
  TGraphForm* chart = graphForm;
  QTimer::singleShot(0, chart, [chart] { chart->FormResize(); });
  chart->exec();
}

QString TReport::AskExportPath(const QString& suffix, const QString& filter) {
  ExportDialog->setDefaultSuffix(suffix);
  ExportDialog->setNameFilter(filter);
  if (ExportDialog->exec() != QDialog::Accepted) return {};
  const QStringList files = ExportDialog->selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

bool TReport::ExportPdf(const QString& path) {
  if (!hasPoint_) return false;
  QImage excerpt;
  if (mapExcerpt && !mapExcerpt(point_.X, point_.Y, excerpt)) excerpt = QImage();
  return WriteReportPdf(path, ReportText(), point_, excerpt);
}

bool TReport::ExportCsv(const QString& path) {
  if (!hasPoint_) return false;
  QByteArray native = QFile::encodeName(path);
  return SaveMonthlyCsv(std::string(native.constData(), static_cast<size_t>(native.size())), point_);
}

void TReport::ExportarPDF1Click() {
  if (!hasPoint_) return;
  QString path = AskExportPath("pdf", "PDF (*.pdf *.PDF)");
  if (path.isEmpty()) return;
  if (!ExportPdf(path)) CurrentUi().ShowMessage("ERROR", "No se pudo escribir el archivo " + ToLatin1(path));
}

void TReport::ExportarCSV1Click() {
  if (!hasPoint_) return;
  QString path = AskExportPath("csv", "CSV (*.csv *.CSV)");
  if (path.isEmpty()) return;
  if (!ExportCsv(path)) CurrentUi().ShowMessage("ERROR", "No se pudo escribir el archivo " + ToLatin1(path));
}

}  // namespace atacor
