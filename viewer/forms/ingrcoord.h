// The coordinate entry dialog: two edit boxes for a UTM zone 19 point, in
// metres, in kilometres, or as longitude and latitude. The boxes keep their
// texts from one use to the next.
#pragma once

#include <QDialog>
#include <QLocale>

#include "viewer/query/typedcoordinates.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace atacor {

class TFormIngrCoordenadas : public QDialog {
  Q_OBJECT
 public:
  explicit TFormIngrCoordenadas(QWidget* parent = nullptr);

  // Shows the dialog modally. Result 1: X and Y hold the typed point in UTM metres;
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
  // One box read as a number of the regional settings and as an angle.
  TypedBox ReadBox(QLineEdit* edit) const;
  // The conversion error naming the box's text; the box gets the focus.
  void ShowConversionError(QLineEdit* edit);

  double* x_ = nullptr;
  double* y_ = nullptr;
  int* result_ = nullptr;
};

}  // namespace atacor
