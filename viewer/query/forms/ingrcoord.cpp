// Coordinate entry dialog. A text that is not a number shows the conversion
// error and leaves the dialog open; an X converted before that stays stored.
#include "viewer/query/forms/ingrcoord.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "platform/ui.h"
#include "platform/qt/latin1.h"

namespace atacor {

TFormIngrCoordenadas::TFormIngrCoordenadas(QWidget* parent) : QDialog(parent) {
  setObjectName("FormIngrCoordenadas");
  setWindowTitle("Ingrese Coordenadas UTM Huso 19");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(319, 121);

  Label1 = new QLabel("X [m]", this);
  Label2 = new QLabel("Y [m]", this);
  EditCoorX = new QLineEdit(this);
  EditCoorY = new QLineEdit(this);
  EditCoorX->setObjectName("EditCoorX");
  EditCoorY->setObjectName("EditCoorY");
  EditCoorX->setFixedWidth(144);
  EditCoorY->setFixedWidth(144);
  ButtonAceptar = new QPushButton("Aceptar", this);
  ButtonCancelar = new QPushButton("Cancelar", this);
  ButtonAceptar->setObjectName("ButtonAceptar");
  ButtonCancelar->setObjectName("ButtonCancelar");
  // Enter is handled by FormKeyPress, not by a default button.
  ButtonAceptar->setAutoDefault(false);
  ButtonCancelar->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(Label2, 0, 1);
  layout->addWidget(EditCoorX, 1, 0);
  layout->addWidget(EditCoorY, 1, 1);
  layout->addWidget(ButtonAceptar, 2, 0);
  layout->addWidget(ButtonCancelar, 2, 1);

  connect(ButtonAceptar, &QPushButton::clicked, this, [this] { ButtonAceptarClick(); });
  connect(ButtonCancelar, &QPushButton::clicked, this, [this] { ButtonCancelarClick(); });
}

int TFormIngrCoordenadas::AskCoordinates(double& X, double& Y, int& result) {
  x_ = &X;
  y_ = &Y;
  result_ = &result;
  result = 0;  // closed without a button or key: treated as Escape
  EditCoorX->setFocus();
  exec();
  x_ = y_ = nullptr;
  result_ = nullptr;
  return result;
}

bool TFormIngrCoordenadas::Convert(QLineEdit* edit, double& value) {
  QLocale numbers = locale;
  // A group separator inside a coordinate would silently change its size.
  numbers.setNumberOptions(numbers.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  double parsed = numbers.toDouble(edit->text().trimmed(), &ok);
  if (!ok || !std::isfinite(parsed)) {
    CurrentUi().ShowMessage("ETp-KVL", "'" + ToLatin1(edit->text()) + "' no es un valor num\xE9rico v\xE1lido");
    edit->setFocus();
    return false;
  }
  value = parsed;
  return true;
}

void TFormIngrCoordenadas::ButtonAceptarClick() {
  if (!x_ || !y_ || !result_) return;  // not shown through AskCoordinates
  if (!Convert(EditCoorX, *x_)) return;
  if (!Convert(EditCoorY, *y_)) return;
  *result_ = 1;
  done(1);
}

void TFormIngrCoordenadas::ButtonCancelarClick() {
  if (result_) *result_ = -1;
  done(0);
}

void TFormIngrCoordenadas::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      if (result_) *result_ = 0;
      done(0);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (focusWidget() == ButtonCancelar)
        ButtonCancelarClick();
      else
        ButtonAceptarClick();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TFormIngrCoordenadas::reject() {
  if (result_) *result_ = 0;
  QDialog::reject();
}

}  // namespace atacor
