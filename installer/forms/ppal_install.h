// TInstallFRM: the installer dialog. The user chooses the computer's role,
// the kind of user and the two directories, and starts or cancels the
// installation; a directory browser opens beside the dialog on "Buscar".
#pragma once

#include <QDialog>
#include <string>

#include "installer/procedure.h"
#include "platform/qt/qt_ui.h"

class QFileSystemModel;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace atacor {

class TInstallFRM : public QDialog, public InstallerView {
  Q_OBJECT

 public:
  // Reads the settings from INSTALL.DAT in the current directory.
  explicit TInstallFRM(const std::string& home, QWidget* parent = nullptr);
  ~TInstallFRM() override;

  QFrame* Panel1;
  QFrame* Panel3;
  QGroupBox* RadioGroup1;
  QRadioButton* RadioButtonCliente;
  QRadioButton* RadioButtonServidor;
  QFrame* Panel4;
  QGroupBox* RadioGroup2;
  QRadioButton* RadioButtonOperador;
  QRadioButton* RadioButtonAdministrador;
  QGroupBox* GroupBox1;
  QLineEdit* EditDirectorioRaiz;
  QPushButton* ButtonBuscarDirectorio;
  QGroupBox* GroupBox2;
  QLineEdit* EditDirectorioDatos;
  QPushButton* ButtonBuscarDatos;
  QPushButton* ButtonContinuar;
  QPushButton* ButtonCancelar;
  QLineEdit* EditAccionActual;
  QFrame* Panel2;
  QTreeView* DirectoryListBox1;
  QPushButton* ButtonSelDirACCEPT;
  QPushButton* ButtonSelDirCANCEL;

  // The engine state behind the dialog: settings, directories, role, medium.
  Installation& Engine() { return installation_; }
  const InstallSettings& Settings() const { return installation_.Settings(); }
  int BrowseTarget() const { return browseTarget_; }
  // The browser's directory (native path).
  QString BrowserDirectory() const;
  // The colours that mark the edit the browser fills and the other one.
  static QColor WindowColour();
  static QColor Light3DColour();

  void RefreshState();

  // InstallerView
  void ShowAction(const std::string& description) override;
  void EndAction() override;
  void CloseDialog() override;
  void KeepResponsive() override;

 signals:
  void dialogClosed();

 public slots:
  void ButtonBuscarDirectorioClick();
  void ButtonBuscarDatosClick();
  void ButtonSelDirACCEPTClick();
  void ButtonSelDirCANCELClick();
  void EditDirectorioRaizExit();
  void EditDirectorioDatosExit();
  void RadioButtonServidorClick();
  void RadioButtonClienteClick();
  void RadioButtonAdministradorClick();
  void ButtonContinuarClick();
  void ButtonCancelarClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Enter in a directory edit; other keys go on to the edit.
  bool EditDirectorioRaizKeyPress(int key);
  bool EditDirectorioDatosKeyPress(int key);
  void OpenBrowser(int target, const std::string& directory);
  void SetBrowserDirectory(const std::string& directory);
  void CloseBrowser();
  void MarkTarget(int target);
  // The dialog's size follows its panels and is fixed: it cannot be
  // maximised or resized.
  void FitSize();

  QtUi ui_;
  Installation installation_;
  QFileSystemModel* directoryModel_;
  int browseTarget_ = 0;
  bool installing_ = false;  // the window system's close waits for the end
};

}  // namespace atacor
