// The installer dialog: its controls, the state refresh and the handlers.
#include "installer/forms/ppal_install.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/texttools.h"
#include "installer/dialogrules.h"
#include "platform/qt/latin1.h"
#include "platform/qt/native_name.h"

namespace atacor {

namespace {

constexpr int kPanel1Width = 439;
constexpr int kPanel2Width = 306;
constexpr int kBrowserHeight = 328;
constexpr int kDialogHeight = 390;

QFrame* MakePanel(QWidget* parent, QFrame::Shadow shadow, int border) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | shadow);
  panel->setLineWidth(1);
  panel->setContentsMargins(border, border, border, border);
  return panel;
}

QPushButton* MakeButton(const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  // Enter in the directory edits must never press a button.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

void Colour(QLineEdit* edit, const QColor& colour) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, colour);
  edit->setPalette(palette);
}

}  // namespace

QColor TInstallFRM::WindowColour() { return QApplication::palette().color(QPalette::Base); }
QColor TInstallFRM::Light3DColour() { return QColor(227, 227, 227); }

TInstallFRM::TInstallFRM(const std::string& home, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(this),
      installation_(ReadInstallSettings(kInstallFileName, home), ui_, this, home) {
  setObjectName("InstallFRM");
  setWindowTitle("INSTALACION DE PROGRAMAS Y DATOS");

  Panel1 = MakePanel(this, QFrame::Raised, 5);
  Panel3 = new QFrame(Panel1);
  RadioGroup1 = new QGroupBox("FUNCION DEL EQUIPO (en la red para este sistema)", Panel3);
  RadioButtonCliente = new QRadioButton("Cliente", RadioGroup1);
  RadioButtonServidor = new QRadioButton("Servidor de archivos", RadioGroup1);
  RadioButtonCliente->setChecked(true);
  Panel4 = new QFrame(Panel1);
  RadioGroup2 = new QGroupBox("TIPO DE USUARIO", Panel4);
  RadioButtonOperador = new QRadioButton("Sin privilegios", RadioGroup2);
  RadioButtonAdministrador = new QRadioButton("Con privilegios", RadioGroup2);
  RadioButtonOperador->setChecked(true);
  GroupBox1 = new QGroupBox("DIRECTORIO INSTALACION (para este sistema)", Panel1);
  EditDirectorioRaiz = new QLineEdit(kDirectoryEditDesignText, GroupBox1);
  ButtonBuscarDirectorio = MakeButton("Buscar", GroupBox1);
  GroupBox2 = new QGroupBox("DIRECTORIO RAIZ DE LOS DATOS", Panel1);
  EditDirectorioDatos = new QLineEdit(kDirectoryEditDesignText, GroupBox2);
  ButtonBuscarDatos = MakeButton("Buscar", GroupBox2);
  ButtonContinuar = MakeButton("Continuar Instalacion", Panel1);
  ButtonCancelar = MakeButton("Cancelar Instalacion", Panel1);
  EditAccionActual = new QLineEdit(Panel1);
  EditAccionActual->setFocusPolicy(Qt::NoFocus);
  EditAccionActual->setReadOnly(true);
  {
    QPalette palette = EditAccionActual->palette();
    QColor menu = QApplication::palette().color(QPalette::Window);
    palette.setColor(QPalette::Base, menu);
    palette.setColor(QPalette::Text, QColor(128, 0, 0));
    palette.setColor(QPalette::Disabled, QPalette::Base, menu);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 0, 0));
    EditAccionActual->setPalette(palette);
    QFont font = EditAccionActual->font();
    font.setBold(true);
    font.setItalic(true);
    EditAccionActual->setFont(font);
  }

  Panel2 = MakePanel(this, QFrame::Raised, 5);
  directoryModel_ = new QFileSystemModel(this);
  directoryModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
  directoryModel_->setRootPath(QDir::rootPath());
  DirectoryListBox1 = new QTreeView(Panel2);
  DirectoryListBox1->setModel(directoryModel_);
  for (int column = 1; column < directoryModel_->columnCount(); ++column) DirectoryListBox1->hideColumn(column);
  DirectoryListBox1->header()->hide();
  DirectoryListBox1->setMinimumHeight(kBrowserHeight);
  ButtonSelDirACCEPT = MakeButton("ACEPTAR", Panel2);
  ButtonSelDirCANCEL = MakeButton("CANCELAR", Panel2);

  // Layout.
  auto* group1 = new QVBoxLayout(RadioGroup1);
  group1->addWidget(RadioButtonCliente);
  group1->addWidget(RadioButtonServidor);
  (new QVBoxLayout(Panel3))->addWidget(RadioGroup1);
  Panel3->layout()->setContentsMargins(0, 0, 0, 0);
  auto* group2 = new QVBoxLayout(RadioGroup2);
  group2->addWidget(RadioButtonOperador);
  group2->addWidget(RadioButtonAdministrador);
  (new QVBoxLayout(Panel4))->addWidget(RadioGroup2);
  Panel4->layout()->setContentsMargins(0, 0, 0, 0);
  auto* programRow = new QHBoxLayout(GroupBox1);
  programRow->addWidget(EditDirectorioRaiz, 1);
  programRow->addWidget(ButtonBuscarDirectorio);
  auto* dataRow = new QHBoxLayout(GroupBox2);
  dataRow->addWidget(EditDirectorioDatos, 1);
  dataRow->addWidget(ButtonBuscarDatos);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonContinuar);
  buttons->addWidget(ButtonCancelar);
  auto* left = new QVBoxLayout(Panel1);
  auto* choices = new QHBoxLayout;
  choices->addWidget(Panel3, 3);
  choices->addWidget(Panel4, 2);
  left->addLayout(choices);
  left->addWidget(GroupBox1);
  left->addWidget(GroupBox2);
  left->addStretch(1);
  left->addLayout(buttons);
  left->addWidget(EditAccionActual);
  auto* browserButtons = new QHBoxLayout;
  browserButtons->addWidget(ButtonSelDirACCEPT);
  browserButtons->addWidget(ButtonSelDirCANCEL);
  auto* right = new QVBoxLayout(Panel2);
  right->addWidget(DirectoryListBox1, 1);
  right->addLayout(browserButtons);
  auto* whole = new QHBoxLayout(this);
  whole->setContentsMargins(2, 2, 2, 2);
  whole->setSpacing(0);
  whole->addWidget(Panel1);
  whole->addWidget(Panel2);
  Panel1->setFixedWidth(std::max(kPanel1Width, Panel1->sizeHint().width()));
  Panel2->setFixedWidth(std::max(kPanel2Width, Panel2->sizeHint().width()));

  connect(ButtonBuscarDirectorio, &QPushButton::clicked, this, &TInstallFRM::ButtonBuscarDirectorioClick);
  connect(ButtonBuscarDatos, &QPushButton::clicked, this, &TInstallFRM::ButtonBuscarDatosClick);
  connect(ButtonSelDirACCEPT, &QPushButton::clicked, this, &TInstallFRM::ButtonSelDirACCEPTClick);
  connect(ButtonSelDirCANCEL, &QPushButton::clicked, this, &TInstallFRM::ButtonSelDirCANCELClick);
  connect(RadioButtonServidor, &QRadioButton::clicked, this, &TInstallFRM::RadioButtonServidorClick);
  connect(RadioButtonCliente, &QRadioButton::clicked, this, &TInstallFRM::RadioButtonClienteClick);
  connect(RadioButtonAdministrador, &QRadioButton::clicked, this, &TInstallFRM::RadioButtonAdministradorClick);
  connect(ButtonContinuar, &QPushButton::clicked, this, &TInstallFRM::ButtonContinuarClick);
  connect(ButtonCancelar, &QPushButton::clicked, this, &TInstallFRM::ButtonCancelarClick);
  // The tree fills in as directories are read; keep the chosen one in view.
  connect(directoryModel_, &QFileSystemModel::directoryLoaded, this,
          [this] { DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex()); });
  EditDirectorioRaiz->installEventFilter(this);
  EditDirectorioDatos->installEventFilter(this);

  // The browser is hidden until a "Buscar".
  Panel2->hide();
  Panel2->setEnabled(false);
  FitSize();

  const InstallSettings& s = Settings();
  setWindowTitle(FromLatin1(s.mainFormCaption));
  if (s.systemDefDirectory.size() > 1) EditDirectorioRaiz->setText(FromNativeName(s.systemDefDirectory));
  if (s.dataDefDirectory.size() > 1) EditDirectorioDatos->setText(FromNativeName(s.dataDefDirectory));
  installation_.programDirectory = s.systemDefDirectory;
  RefreshState();
}

TInstallFRM::~TInstallFRM() = default;

void TInstallFRM::FitSize() {
  int width = Panel1->width() + 4;
  if (Panel2->isVisible()) width += Panel2->width();
  setFixedWidth(width);
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  adjustSize();
  setFixedHeight(std::max(kDialogHeight, sizeHint().height()));
}

QString TInstallFRM::BrowserDirectory() const {
  return directoryModel_->filePath(DirectoryListBox1->currentIndex());
}

void TInstallFRM::RefreshState() {
  RefreshedState state = RefreshDirectories(ToNativeName(EditDirectorioRaiz->text()),
                                            ToNativeName(EditDirectorioDatos->text()),
                                            installation_.programDirectory,
                                            RadioButtonServidor->isChecked());
  if (RadioButtonServidor->isChecked()) EditDirectorioDatos->setText(FromNativeName(state.dataEdit));
  EditDirectorioDatos->setEnabled(state.dataControlsEnabled);
  ButtonBuscarDatos->setEnabled(state.dataControlsEnabled);
  ButtonContinuar->setEnabled(state.continueEnabled);
  installation_.dataDirectory = state.dataDirectory;
  installation_.programDirectory = state.programDirectory;
}

void TInstallFRM::MarkTarget(int target) {
  Colour(EditDirectorioRaiz, target == 0 ? Light3DColour() : WindowColour());
  Colour(EditDirectorioDatos, target == 1 ? Light3DColour() : WindowColour());
}

void TInstallFRM::SetBrowserDirectory(const std::string& directory) {
  // The nearest directory that exists, as an absolute native path.
  auto native = installation_.NativePath(BrowserDirectoryFor(directory));
  QString path = native ? FromNativeName(*native) : QDir::currentPath();
  QFileInfo info(path);
  while (!info.isDir() && !info.absoluteFilePath().isEmpty() && info.absoluteFilePath() != QDir::rootPath()) {
    info = QFileInfo(info.absolutePath());
  }
  QString absolute = info.isDir() ? info.absoluteFilePath() : QDir::rootPath();
  QModelIndex index = directoryModel_->index(absolute);
  DirectoryListBox1->setCurrentIndex(index);
  DirectoryListBox1->expand(index);
  DirectoryListBox1->scrollTo(index);
}

void TInstallFRM::OpenBrowser(int target, const std::string& directory) {
  Panel2->show();
  Panel2->setEnabled(true);
  FitSize();
  SetBrowserDirectory(directory);
  browseTarget_ = target;
  MarkTarget(target);
  RefreshState();
}

void TInstallFRM::CloseBrowser() {
  Panel2->hide();
  Panel2->setEnabled(false);
  FitSize();
  MarkTarget(-1);
  RefreshState();
}

void TInstallFRM::ButtonBuscarDirectorioClick() { OpenBrowser(0, installation_.programDirectory); }

void TInstallFRM::ButtonBuscarDatosClick() { OpenBrowser(1, installation_.dataDirectory); }

void TInstallFRM::ButtonSelDirACCEPTClick() {
  std::string chosen = ToNativeName(BrowserDirectory());
  if (browseTarget_ == 0) {
    installation_.programDirectory = chosen;
    EditDirectorioRaiz->setText(FromNativeName(chosen));
  } else if (browseTarget_ == 1) {
    installation_.dataDirectory = chosen;
    EditDirectorioDatos->setText(FromNativeName(chosen));
  }
  CloseBrowser();
}

void TInstallFRM::ButtonSelDirCANCELClick() { CloseBrowser(); }

void TInstallFRM::EditDirectorioRaizExit() {
  installation_.programDirectory = ToNativeName(EditDirectorioRaiz->text());
  RefreshState();
}

void TInstallFRM::EditDirectorioDatosExit() { RefreshState(); }

bool TInstallFRM::EditDirectorioRaizKeyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  installation_.programDirectory = ToNativeName(EditDirectorioRaiz->text());
  if (Panel2->isVisible()) {
    MarkTarget(0);
    browseTarget_ = 0;
    SetBrowserDirectory(installation_.programDirectory);
  }
  RefreshState();
  return true;
}

bool TInstallFRM::EditDirectorioDatosKeyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  installation_.dataDirectory = ToNativeName(EditDirectorioDatos->text());
  if (Panel2->isVisible()) {
    MarkTarget(1);
    browseTarget_ = 1;
    SetBrowserDirectory(installation_.dataDirectory);
  }
  RefreshState();
  return true;
}

bool TInstallFRM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == EditDirectorioRaiz) EditDirectorioRaizExit();
    if (watched == EditDirectorioDatos) EditDirectorioDatosExit();
  } else if (event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == EditDirectorioRaiz && EditDirectorioRaizKeyPress(key)) return true;
    if (watched == EditDirectorioDatos && EditDirectorioDatosKeyPress(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TInstallFRM::RadioButtonServidorClick() { RefreshState(); }
void TInstallFRM::RadioButtonClienteClick() { RefreshState(); }
void TInstallFRM::RadioButtonAdministradorClick() { RefreshState(); }

void TInstallFRM::ButtonContinuarClick() {
  if (installing_ || !isVisible()) return;
  MarkTarget(-1);
  installation_.server = RadioButtonServidor->isChecked();
  installation_.privileged = RadioButtonAdministrador->isChecked();
  // Clicks and keys wait while the installation runs (they are delivered
  // afterwards): the buttons are disabled so that none starts it again.
  installing_ = true;
  ButtonContinuar->setEnabled(false);
  ButtonCancelar->setEnabled(false);
  bool started = installation_.RunInstallation();
  installing_ = false;
  if (!started) {
    ButtonCancelar->setEnabled(true);
    RefreshState();
  }
}

void TInstallFRM::ButtonCancelarClick() {
  const std::string& thisMedia = Settings().thisMedia;
  if (!EqualsIgnoringCase(thisMedia, "CD1") && !EqualsIgnoringCase(installation_.currentMedium, thisMedia) &&
      IsDisketteMedium(thisMedia)) {
    ui_.ShowMessage("SALIR DE INSTALACION", "COLOQUE EL DISKETTE DE INSTALACION N\xBA" "1 EN EL DRIVE A:");
  }
  close();
}

void TInstallFRM::ShowAction(const std::string& description) {
  EditAccionActual->setEnabled(true);
  EditAccionActual->clear();
  EditAccionActual->setText(FromLatin1(description));
  EditAccionActual->repaint();
}

void TInstallFRM::EndAction() {
  EditAccionActual->setText(EditAccionActual->text() + " ");
  EditAccionActual->setEnabled(false);
  EditAccionActual->repaint();
}

void TInstallFRM::CloseDialog() {
  installing_ = false;
  close();
}

void TInstallFRM::KeepResponsive() {
  // Paints and timers, but no clicks or keys: the installation runs on.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TInstallFRM::closeEvent(QCloseEvent* event) {
  if (installing_) {
    event->ignore();
    return;
  }
  event->accept();
  emit dialogClosed();
}

}  // namespace atacor
