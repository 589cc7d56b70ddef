// The kilometre range dialog: a start and an end kilometre, or the whole work.
// The viewer creates it at start-up and never shows it; AskRange is how a
// caller hands it the places for its answers.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace atacor {

class TFIngrRango : public QDialog {
  Q_OBJECT
 public:
  explicit TFIngrRango(QWidget* parent = nullptr);

  // Shows the dialog modally. Result 1 ("Aceptar" or Enter): start and end
  // hold the kilometres read from the boxes; 0: "Toda la Obra" or Escape;
  // -1: "Cancelar". The result is also returned.
  int AskRange(double& start, double& end, int& result);

  void ButtonAceptarClick();
  void ButtonCancelarClick();
  void ButtonTodoClick();

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* EditInicioRango;
  QLineEdit* EditFinalRango;
  QPushButton* ButtonAceptar;
  QPushButton* ButtonCancelar;
  QPushButton* ButtonTodo;

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress
  void reject() override;

 private:
  void Finish(int result);

  double* start_ = nullptr;
  double* end_ = nullptr;
  int* result_ = nullptr;
};

}  // namespace atacor
