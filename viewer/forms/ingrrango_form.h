// The kilometre range dialog: a start and an end kilometre, or the whole work.
// The viewer creates it at start-up and never shows it; the dialog holds the
// places of its answers for a caller that would show it (exec).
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

  // The answers of the last showing. result 1 ("Aceptar" or Enter): start
  // and end hold the kilometres read from the boxes; 0: "Toda la Obra",
  // Escape or any other way of closing; -1: "Cancelar". start and end change
  // only on "Aceptar".
  double start = 0;
  double end = 0;
  int result = 0;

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
  void showEvent(QShowEvent* event) override;  // each showing starts in the start box, result 0
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress
  void reject() override;

 private:
  void Finish(int answer);
};

}  // namespace atacor
