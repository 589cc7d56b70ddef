// The symbol selection dialog: a directory list, a list of the directory's
// symbol files (*.SYM) and a preview of the chosen file's symbol. A drive
// picker is added on systems that have drives. Nothing in the viewer shows the
// dialog; it is created at start-up and kept until the end.
#pragma once

#include <QDialog>
#include <QListWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace atacor {

class TImage;

// A directory list: the levels of the current path from the root, then the
// current directory's subdirectories. Activating an entry (double click or
// Enter) makes it the current directory.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);
  QString Directory() const { return directory_; }
  void SetDirectory(const QString& directory);

 signals:
  void Change();

 private:
  QString directory_;
};

// The files of one directory that match the mask, without regard to letter
// case; FileName is the full path of the selected file or empty.
class TFileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TFileListBox(QWidget* parent = nullptr);
  QString Directory() const { return directory_; }
  void SetDirectory(const QString& directory);
  QString FileName() const;
  QString mask = "*.SYM";

 signals:
  void Change();

 private:
  QString directory_;
};

class TFormSeleccionSimb : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSeleccionSimb(QWidget* parent = nullptr);

  // Result codes kept by the dialog.
  static constexpr int kSelected = 1;
  static constexpr int kCancelled = 2;

  void DriveComboBoxChange();
  void DirectoryListBoxChange();
  void FileListBoxChange();
  void FileListBoxDblClick();
  void BtnSelectClick();
  void BtnCancelClick();
  void EditBoxChange();

  // The result code of the last showing (exec): closing the dialog in any way
  // other than the two buttons or a double click counts as cancelled.
  int ResultCode = kCancelled;

  QComboBox* DriveComboBox = nullptr;  // only where the file system has drives
  TDirectoryListBox* DirectoryListBox;
  QFrame* Panel1;
  QLabel* Label;  // header of the file list: the current directory
  TFileListBox* FileListBox;
  QFrame* Panel2;
  TImage* ImgPreview;
  QLabel* Label1;
  QLineEdit* EditBox;
  QPushButton* BtnSelect;
  QPushButton* BtnCancel;

 protected:
  void showEvent(QShowEvent* event) override;  // each showing starts cancelled
  void reject() override;
};

}  // namespace atacor
