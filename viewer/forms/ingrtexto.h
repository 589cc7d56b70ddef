// The text entry dialog of the place search ("Texto Buscar").
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace atacor {

class TFormIngresoTexto : public QDialog {
  Q_OBJECT
 public:
  explicit TFormIngresoTexto(QWidget* parent = nullptr);

  // Shows the dialog modally with initial in the edit box. Result 1: output
  // holds the typed text cut to outputSize - 1 bytes; -1: cancelled (also when
  // the dialog is closed other than by its buttons).
  int AskText(const std::string& initial, std::string& output, int outputSize, int& result);

  void SpeedButtonAceptarClick();
  void SpeedButtonCancelarClick();

  QLineEdit* EditTexto;
  QPushButton* SpeedButtonAceptar;
  QPushButton* SpeedButtonCancelar;

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // Enter and Escape do nothing
  void reject() override;

 private:
  std::string* output_ = nullptr;
  int outputSize_ = 0;
  int* result_ = nullptr;
};

}  // namespace atacor
