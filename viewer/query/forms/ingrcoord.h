// The coordinate entry dialog: two edit boxes for a UTM zone 19 point in
// metres. The boxes keep their texts from one use to the next.
#pragma once

#include <QDialog>
#include <QLocale>

class QLabel;
class QLineEdit;
class QPushButton;

namespace atacor {

class TFormIngrCoordenadas : public QDialog {
  Q_OBJECT
 public:
  explicit TFormIngrCoordenadas(QWidget* parent = nullptr);

  // Shows the dialog modally. Result 1: X and Y hold the typed numbers;
  // -1: "Cancelar"; 0: Escape or any other way of closing. The result is
  // also returned.
  int AskCoordinates(double& X, double& Y, int& result);

  void ButtonAceptarClick();
  void ButtonCancelarClick();

  // Numbers are read with these regional settings (the user's by default).
  QLocale locale;

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* EditCoorX;
  QLineEdit* EditCoorY;
  QPushButton* ButtonAceptar;
  QPushButton* ButtonCancelar;

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress
  void reject() override;

 private:
  // Converts one box; on failure shows the conversion error and returns false.
  bool Convert(QLineEdit* edit, double& value);

  double* x_ = nullptr;
  double* y_ = nullptr;
  int* result_ = nullptr;
};

}  // namespace atacor
