// Report window. The text box holds the report; every append reads the whole
// text, adds the line and writes it back, as the report operations describe.
#include "viewer/forms/reporte.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

#include "common/encoding.h"
#include "platform/ui.h"
#include "platform/qt/latin1.h"
#include "platform/qt/native_name.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/forms/reportpdf.h"
#include "viewer/forms/reporttabs.h"
#include "viewer/report/placement.h"
#include "viewer/report/reportdocument.h"
#include "viewer/report/rtfwriter.h"

namespace atacor {

namespace {
const char kJobName[] = "PROJECT QUICK REPORT";
// Where the last crop choice is kept in the settings.
const char kCropKey[] = "cultivo/nombre";
const char kStartKey[] = "cultivo/inicio";
const char kMethodKey[] = "cultivo/riego";
const char kNoCropHint[] =
    "\n    Elija un cultivo para ver, mes a mes, su evapotranspiraci\xF3n (ETc) y el agua\n"
    "    que el m\xE9todo de riego debe aplicar.";

std::string Latin1Of(const QString& text) { return ToLatin1(text.trimmed()); }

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
  Print1 = MainMenu1->addAction("Imprimir");
  Save1 = MainMenu1->addAction("Guardar");
  Close1 = MainMenu1->addAction("Cerrar");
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

  // The crop page: the choice above the section, in the report's font.
  PaginaCultivo = new QWidget(this);
  PaginaCultivo->setObjectName("PaginaCultivo");
  CultivoCombo = new QComboBox(PaginaCultivo);
  CultivoCombo->setObjectName("CultivoCombo");
  InicioEdit = new QLineEdit(PaginaCultivo);
  InicioEdit->setObjectName("InicioEdit");
  InicioEdit->setPlaceholderText("DD/MM");
  InicioEdit->setMaxLength(5);
  RiegoCombo = new QComboBox(PaginaCultivo);
  RiegoCombo->setObjectName("RiegoCombo");
  EdicionCultivo = new QTextEdit(PaginaCultivo);
  EdicionCultivo->setObjectName("EdicionCultivo");
  EdicionCultivo->setReadOnly(true);
  EdicionCultivo->setAcceptRichText(false);
  EdicionCultivo->setLineWrapMode(QTextEdit::NoWrap);
  // A little smaller than the report's: the section's six columns fit the window's width.
  QFont sectionFont = textFont;
  sectionFont.setPixelSize(13);
  EdicionCultivo->setFont(sectionFont);
  auto* choice = new QFormLayout;
  choice->addRow(QString::fromUtf8("Cultivo"), CultivoCombo);
  choice->addRow(QString::fromUtf8("Inicio de temporada (DD/MM)"), InicioEdit);
  choice->addRow(QString::fromUtf8("M\u00e9todo de riego"), RiegoCombo);
  auto* cropLayout = new QVBoxLayout(PaginaCultivo);
  cropLayout->addLayout(choice);
  cropLayout->addWidget(EdicionCultivo);
  connect(CultivoCombo, &QComboBox::currentIndexChanged, this, [this] { CultivoChanged(); });
  connect(RiegoCombo, &QComboBox::currentIndexChanged, this, [this] { UpdateCrop(); });
  connect(InicioEdit, &QLineEdit::editingFinished, this, [this] { UpdateCrop(); });

  PaginasReporte = new QTabWidget(this);
  PaginasReporte->setObjectName("PaginasReporte");
  PaginasReporte->setDocumentMode(true);
  PaginasReporte->addTab(EdicionReporte, "Informe");
  PaginasReporte->addTab(PaginaCultivo, "Cultivo");
  PaginasReporte->setTabVisible(1, false);  // until a crop table is given

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(PaginasReporte);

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
  crop_.reset();
  EdicionReporte->clear();
  QTextOption option = EdicionReporte->document()->defaultTextOption();
  const double pixelsPerPoint = EdicionReporte->logicalDpiX() / 72.0;
  option.setTabs(ReportTabs(pixelsPerPoint));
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

void TReport::ReportShow() {
  PlaceBesideThePoint();
  exec();
}

void TReport::PlaceBesideThePoint() {
  const std::optional<QPoint> point = markedPoint ? markedPoint() : std::nullopt;
  if (!point) return;
  QScreen* screen = QGuiApplication::screenAt(*point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // With its title bar once it has been shown; its own size before.
  const QSize frame = frameGeometry().size();
  const ScreenRect placed = PlaceBeside({free.x(), free.y(), free.width(), free.height()}, frame.width(),
                                        frame.height(), point->x(), point->y());
  move(placed.x, placed.y);
}

std::string TReport::ReportText() const { return ToLatin1(EdicionReporte->toPlainText()); }

bool TReport::PrintTo(QPrinter& printer) {
  printer.setDocName(kJobName);
  EdicionReporte->print(&printer);
  return printer.printerState() != QPrinter::Error;
}

void TReport::Print1Click() {
  std::unique_ptr<QPrinter> printer = printerFactory ? printerFactory() : nullptr;
  if (!printer) return PrintToFile();
  if (!PrintTo(*printer))
    CurrentUi().ShowMessage("ERROR DE IMPRESI\xD3N", "La impresora no pudo imprimir el informe.");
}

void TReport::PrintToFile() {
  if (!filePrinter_) filePrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  filePrinter_->setOutputFormat(QPrinter::PdfFormat);
  filePrinter_->setOutputFileName(QDir(StartFolder()).filePath("informe.pdf"));
  if (!PrintDialogReporte) PrintDialogReporte = new QPrintDialog(filePrinter_.get(), this);
  PrintDialogReporte->setWindowTitle(QString::fromUtf8("Imprimir en un archivo PDF: no hay impresora instalada"));
  if (PrintDialogReporte->exec() != QDialog::Accepted) return;
  if (filePrinter_->outputFileName().isEmpty()) return;
  saveFolder_.Remember(ToNativeName(filePrinter_->outputFileName()));
  if (!PrintTo(*filePrinter_))
    CurrentUi().ShowUtf8Message("ERROR DE IMPRESI\xD3N",
                                "No se pudo imprimir el informe en " + ToNativeName(filePrinter_->outputFileName()));
}

QString TReport::StartFolder() const {
  return FromNativeName(saveFolder_.Start(ToNativeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                                          ToNativeName(QDir::homePath())));
}

QString TReport::AskSaveName(QFileDialog* dialog, const QString& suffix, const QString& filter) {
  dialog->setDefaultSuffix(suffix);
  dialog->setNameFilter(filter);
  const QString start = StartFolder();
  if (!start.isEmpty()) dialog->setDirectory(start);
  if (dialog->exec() != QDialog::Accepted) return {};
  const QStringList files = dialog->selectedFiles();
  if (files.isEmpty()) return {};
  saveFolder_.Remember(ToNativeName(files.first()));
  return files.first();
}

void TReport::Save1Click() {
  const QString file = AskSaveName(SaveDialogReporte, "RTF", "Archivos RTF (*.rtf *.RTF)");
  if (file.isEmpty()) return;
  // The chosen path exactly as the dialog gives it: not a data file, so no
  // letter-case lookup. A name is the file system's bytes, also in the message.
  const std::string nativePath = ToNativeName(file);
  std::string why;
  if (!SaveTextAsRtf(nativePath, ReportText(), {}, &why))
    CurrentUi().ShowUtf8Message("ERROR", "No se pudo guardar el informe en " + nativePath + " (" + Latin1ToUtf8(why) +
                                             "); un archivo anterior de ese nombre queda como estaba.");
}

void TReport::Close1Click() { accept(); }

void TReport::ReportSetPoint(const ReportPoint& point) {
  point_ = point;
  hasPoint_ = true;
  UpdateCrop();
}

void TReport::SetCropTable(CropTable table, QSettings* settings) {
  cropTable_ = std::move(table);
  settings_ = settings;
  const QSignalBlocker blockCrops(CultivoCombo), blockStart(InicioEdit), blockMethods(RiegoCombo);
  CultivoCombo->clear();
  CultivoCombo->addItem("(sin cultivo)");
  for (const Crop& crop : cropTable_.crops) CultivoCombo->addItem(FromLatin1(crop.name));
  RiegoCombo->clear();
  for (const IrrigationMethod& method : cropTable_.methods) RiegoCombo->addItem(FromLatin1(method.name));
  PaginasReporte->setTabVisible(1, !cropTable_.Empty());
  // The kept choice, as far as the table still holds it.
  const Crop* kept = settings ? cropTable_.FindCrop(ToLatin1(settings->value(kCropKey).toString())) : nullptr;
  CultivoCombo->setCurrentIndex(kept ? static_cast<int>(kept - cropTable_.crops.data()) + 1 : 0);
  if (kept) {
    ShowUsualSeason(*kept);
    const QString start = settings->value(kStartKey).toString();
    if (!start.isEmpty()) InicioEdit->setText(start);
    if (const IrrigationMethod* method = cropTable_.FindMethod(ToLatin1(settings->value(kMethodKey).toString())))
      RiegoCombo->setCurrentIndex(static_cast<int>(method - cropTable_.methods.data()));
  }
  UpdateCrop();
}

void TReport::ShowUsualSeason(const Crop& crop) {
  const QSignalBlocker block(RiegoCombo);
  InicioEdit->setText(FromLatin1(FormatDayMonth(crop.seasonStart)));
  if (const IrrigationMethod* method = cropTable_.FindMethod(crop.method))
    RiegoCombo->setCurrentIndex(static_cast<int>(method - cropTable_.methods.data()));
}

void TReport::CultivoChanged() {
  const int index = CultivoCombo->currentIndex() - 1;
  if (index >= 0 && static_cast<size_t>(index) < cropTable_.crops.size())
    ShowUsualSeason(cropTable_.crops[static_cast<size_t>(index)]);
  UpdateCrop();
}

void TReport::UpdateCrop() {
  crop_.reset();
  const bool chosen = CultivoCombo->currentIndex() > 0;
  InicioEdit->setEnabled(chosen);
  RiegoCombo->setEnabled(chosen);
  if (settings_) {
    settings_->setValue(kCropKey, chosen ? CultivoCombo->currentText() : QString());
    settings_->setValue(kStartKey, chosen ? InicioEdit->text() : QString());
    settings_->setValue(kMethodKey, chosen ? RiegoCombo->currentText() : QString());
  }
  if (!chosen) {
    EdicionCultivo->setPlainText(FromLatin1(kNoCropHint));
    return;
  }
  const CropRequest request{Latin1Of(CultivoCombo->currentText()), Latin1Of(InicioEdit->text()),
                            Latin1Of(RiegoCombo->currentText())};
  CropChoice choice;
  const CropRequestProblem problem = ResolveCropRequest(cropTable_, request, choice);
  if (problem != CropRequestProblem::kNone) {
    EdicionCultivo->setPlainText(FromLatin1("\n    " + CropRequestMessage(problem, request)));
    return;
  }
  if (!hasPoint_) {
    EdicionCultivo->clear();
    return;
  }
  crop_ = MakeCropReport(choice, point_);
  QStringList lines;
  for (const std::string& line : CropSectionLines(*crop_)) lines.append(FromLatin1(line));
  EdicionCultivo->setPlainText(lines.join('\n'));
}

std::string TReport::CropText() const { return ToLatin1(EdicionCultivo->toPlainText()); }

void TReport::Grafico1Click() {
  if (!hasPoint_ || !graphForm) return;
  FillMonthlyChart(point_, graphForm->Chart(), CropFigures());
  // Drawn once the window is laid out at its size (a resize draws as well).
  TGraphForm* chart = graphForm;
  QTimer::singleShot(0, chart, [chart] { chart->FormResize(); });
  chart->exec();
}

QString TReport::AskExportPath(const QString& suffix, const QString& filter) {
  return AskSaveName(ExportDialog, suffix, filter);
}

bool TReport::ExportPdf(const QString& path, std::string* error) {
  if (!hasPoint_) return false;
  QImage excerpt;
  if (mapExcerpt && !mapExcerpt(point_.X, point_.Y, excerpt)) excerpt = QImage();
  return WriteReportPdf(ToNativeName(path), ReportText(), point_, excerpt, CropFigures(), error);
}

bool TReport::ExportCsv(const QString& path, std::string* error) {
  if (!hasPoint_) return false;
  return SaveMonthlyCsv(ToNativeName(path), point_, CropFigures(), error);
}

void TReport::ExportarPDF1Click() {
  if (!hasPoint_) return;
  QString path = AskExportPath("pdf", "PDF (*.pdf *.PDF)");
  std::string why;
  if (!path.isEmpty() && !ExportPdf(path, &why)) TellExportFailure(path, why);
}

void TReport::ExportarCSV1Click() {
  if (!hasPoint_) return;
  QString path = AskExportPath("csv", "CSV (*.csv *.CSV)");
  std::string why;
  if (!path.isEmpty() && !ExportCsv(path, &why)) TellExportFailure(path, why);
}

void TReport::TellExportFailure(const QString& path, const std::string& why) {
  CurrentUi().ShowUtf8Message("ERROR", "No se pudo escribir el archivo " + ToNativeName(path) + " (" + Latin1ToUtf8(why) +
                                           "); un archivo anterior de ese nombre queda como estaba.");
}

}  // namespace atacor
