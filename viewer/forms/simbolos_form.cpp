// Symbol selection dialog. The directory list drives the file list, the file
// list fills the path box, and the path box decides the preview; the symbol
// itself is read and drawn by the engine.
#include "viewer/forms/simbolos_form.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/texttools.h"
#include "platform/qt/timage.h"
#include "viewer/drawing/simbolos.h"

namespace atacor {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr Colour kSilver = 0xC0C0C0;

QString Clean(const QString& directory) { return QDir::cleanPath(QDir(directory).absolutePath()); }

}  // namespace

// --- directory list -------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  // The list is rebuilt after the activation has been handled, not while the
  // view still works with the activated item.
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    QString path = item->data(kPathRole).toString();
    QMetaObject::invokeMethod(this, [this, path] { SetDirectory(path); }, Qt::QueuedConnection);
  });
}

void TDirectoryListBox::SetDirectory(const QString& directory) {
  QString path = Clean(directory);
  if (!QDir(path).exists()) return;
  directory_ = path;
  clear();
  // The levels from the root down to the directory itself.
  QStringList levels;
  for (QDir dir(path);; ) {
    levels.prepend(dir.absolutePath());
    if (dir.isRoot() || !dir.cdUp()) break;
  }
  int depth = 0;
  for (const QString& level : levels) {
    QString name = QDir(level).isRoot() ? QDir::toNativeSeparators(level) : QDir(level).dirName();
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, this);
    item->setData(kPathRole, level);
    ++depth;
  }
  setCurrentRow(count() - 1);
  const QStringList subdirectories =
      QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : subdirectories) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, this);
    item->setData(kPathRole, QDir(path).filePath(name));
  }
  emit Change();
}

// --- file list --------------------------------------------------------------------

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::currentRowChanged, this, [this] { emit Change(); });
}

void TFileListBox::SetDirectory(const QString& directory) {
  directory_ = Clean(directory);
  blockSignals(true);
  clear();
  // Name filters of QDir ignore letter case unless asked otherwise.
  addItems(QDir(directory_).entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase));
  setCurrentRow(-1);
  blockSignals(false);
  emit Change();
}

QString TFileListBox::FileName() const {
  QListWidgetItem* item = currentItem();
  if (!item) return {};
  return QDir::toNativeSeparators(QDir(directory_).filePath(item->text()));
}

// --- the dialog -------------------------------------------------------------------

TFormSeleccionSimb::TFormSeleccionSimb(QWidget* parent) : QDialog(parent) {
  setObjectName("FormSeleccionSimb");
  setWindowTitle("Seleccion de simbolo");
  // Single border, no title-bar icons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(670, 334);
  setModal(true);

  int listTop = 8;
  const QFileInfoList drives = QDir::drives();
  const bool hasDrives = drives.size() > 1 || (drives.size() == 1 && drives[0].absoluteFilePath() != "/");
  if (hasDrives) {
    DriveComboBox = new QComboBox(this);
    DriveComboBox->setObjectName("DriveComboBox");
    const QString current = QDir::currentPath();
    for (const QFileInfo& drive : drives) {
      DriveComboBox->addItem(QDir::toNativeSeparators(drive.absolutePath()));
      if (current.startsWith(drive.absolutePath(), Qt::CaseInsensitive)) {
        DriveComboBox->setCurrentIndex(DriveComboBox->count() - 1);  // the working directory's drive
      }
    }
    DriveComboBox->setGeometry(8, 8, 200, 24);
    listTop = 40;
  }
  DirectoryListBox = new TDirectoryListBox(this);
  DirectoryListBox->setObjectName("DirectoryListBox");
  DirectoryListBox->setGeometry(8, listTop, 200, 249 - listTop);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(216, 8, 197, 241);
  Label = new QLabel(Panel1);
  Label->setObjectName("Label");
  Label->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Label->setGeometry(0, 0, 197, 22);
  FileListBox = new TFileListBox(Panel1);
  FileListBox->setObjectName("FileListBox");
  FileListBox->setGeometry(0, 22, 197, 219);

  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setLineWidth(2);
  Panel2->setGeometry(421, 8, 245, 245);
  ImgPreview = new TImage(Panel2);
  ImgPreview->setObjectName("ImgPreview");
  ImgPreview->SetFixedImageSize(241, 241);
  ImgPreview->move(2, 2);

  Label1 = new QLabel("Path", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 262, 40, 22);
  EditBox = new QLineEdit(this);
  EditBox->setObjectName("EditBox");
  EditBox->setReadOnly(true);
  EditBox->setGeometry(50, 261, 612, 24);

  BtnSelect = new QPushButton("OK", this);
  BtnSelect->setObjectName("BtnSelect");
  BtnSelect->setGeometry(8, 294, 323, 32);
  BtnCancel = new QPushButton("Cancel", this);
  BtnCancel->setObjectName("BtnCancel");
  BtnCancel->setGeometry(339, 294, 323, 32);

  ImgPreview->Canvas().SetBrushStyle(BrushStyle::Solid);
  ImgPreview->Canvas().SetBrushColour(kSilver);
  ImgPreview->Canvas().FillRect({0, 0, 241, 241});

  if (DriveComboBox) {
    connect(DriveComboBox, &QComboBox::currentIndexChanged, this, [this] { DriveComboBoxChange(); });
  }
  // The directory list is linked to the file list.
  connect(DirectoryListBox, &TDirectoryListBox::Change, this, [this] { DirectoryListBoxChange(); });
  connect(FileListBox, &TFileListBox::Change, this, [this] { FileListBoxChange(); });
  connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this] { FileListBoxDblClick(); });
  connect(BtnSelect, &QPushButton::clicked, this, [this] { BtnSelectClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  connect(EditBox, &QLineEdit::textChanged, this, [this] { EditBoxChange(); });

  DirectoryListBox->SetDirectory(QDir::currentPath());
}

void TFormSeleccionSimb::showEvent(QShowEvent* event) {
  ResultCode = kCancelled;
  QDialog::showEvent(event);
}

void TFormSeleccionSimb::DriveComboBoxChange() {
  DirectoryListBox->SetDirectory(DriveComboBox->currentText());
  FileListBox->SetDirectory(DirectoryListBox->Directory());
  EditBox->setText(FileListBox->FileName());
}

void TFormSeleccionSimb::DirectoryListBoxChange() {
  FileListBox->SetDirectory(DirectoryListBox->Directory());
  Label->setText(QDir::toNativeSeparators(DirectoryListBox->Directory()));
  EditBox->setText(FileListBox->FileName());
}

void TFormSeleccionSimb::FileListBoxChange() { EditBox->setText(FileListBox->FileName()); }

void TFormSeleccionSimb::FileListBoxDblClick() {
  ResultCode = kSelected;
  done(Accepted);
}

void TFormSeleccionSimb::BtnSelectClick() {
  ResultCode = kSelected;
  done(Accepted);
}

void TFormSeleccionSimb::BtnCancelClick() {
  ResultCode = kCancelled;
  done(Rejected);
}

void TFormSeleccionSimb::EditBoxChange() {
  // The path in the encoding of the file system, not as Latin-1 text.
  const QByteArray path = QFile::encodeName(EditBox->text());
  const std::string name(path.constData(), static_cast<size_t>(path.size()));
  if (EndsWithIgnoringCase(name, ".SYM")) {
    DrawSymbolPreview(name, ImgPreview->Canvas());
  } else {
    ImgPreview->Canvas().SetBrushStyle(BrushStyle::Solid);
    ImgPreview->Canvas().SetBrushColour(kSilver);
    ImgPreview->Canvas().FillRect({0, 0, ImgPreview->Canvas().Width(), ImgPreview->Canvas().Height()});
  }
  ImgPreview->update();
}

void TFormSeleccionSimb::reject() {
  ResultCode = kCancelled;
  QDialog::reject();
}

}  // namespace atacor
