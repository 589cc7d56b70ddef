// The list selection dialog: a typing field over a sorted list, "Aceptar"
// and "Cancelar". Used by the place search and the help topic list.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "viewer/search/selectionlist.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace atacor {

class TSeleccion : public QDialog {
  Q_OBJECT
 public:
  explicit TSeleccion(QWidget* parent = nullptr);

  // Shows entries sorted and returns after the dialog closes. outputIndex:
  // the chosen entry's position in entries, or -1 after a cancel or (with
  // freeText) an accepted typed text. outputText: the chosen or typed text cut
  // to outputSize - 1 bytes, empty after a cancel. Returns 1 when accepted,
  // -1 for "Cancelar", 0 for Escape.
  int ChooseFromList(const std::vector<std::string>& entries, std::string& outputText, int& outputIndex,
                     int outputSize, const std::string& caption, bool freeText);

  // Fills the dialog as ChooseFromList does, without showing it.
  void Prepare(const std::vector<std::string>& entries, std::string& outputText, int& outputIndex,
               int outputSize, const std::string& caption, bool freeText);

  int CurrentEntry() const { return current_; }
  const SelectionEntries& Entries() const { return entries_; }

  void AreaDigitacionChange();
  void AreaListaClick();
  void AreaListaDblClick();
  void SpeedButtonOKlClick();
  void SpeedButtonCancelClick();

  QWidget* Panel1;
  QLineEdit* AreaDigitacion;
  QListWidget* AreaLista;
  QWidget* Panel2;
  QPushButton* SpeedButtonOKl;
  QPushButton* SpeedButtonCancel;

 protected:
  // FormKeyPress: sees the keys typed in any control of the dialog first.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  bool FormKeyPress(QKeyEvent* event);  // true when the key closed the dialog
  bool MoveSelectionByKey(int key);     // Up, Down, PageUp, PageDown; true when handled
  void SelectInList(int index);
  void Finish(int result, const std::string& text, int index);

  SelectionEntries entries_;
  int current_ = -1;
  bool freeText_ = false;
  bool selecting_ = false;  // the list selection is being set by code, not by the user
  std::string* outputText_ = nullptr;
  int* outputIndex_ = nullptr;
  int outputSize_ = 0;
  int result_ = 0;
};

}  // namespace atacor
