// Coordinate entry dialog. A text that is not a coordinate shows the
// conversion error and leaves the dialog open; an X converted before that
// stays stored. What the two boxes may hold is decided by
// ResolveTypedCoordinates.
#include "viewer/forms/ingrcoord.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "platform/ui.h"
#include "platform/qt/latin1.h"
#include "platform/qt/qt_ui.h"
#include "viewer/query/typedcoordinates.h"

namespace atacor {

TFormIngrCoordenadas::TFormIngrCoordenadas(QWidget* parent) : QDialog(parent) {
  setObjectName("FormIngrCoordenadas");
  setWindowTitle("Ingrese coordenadas: UTM huso 19 o grados");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(319, 121);

  // The boxes take metres, kilometres and degrees (ResolveTypedCoordinates).
  Label1 = new QLabel("Este X (m o km) o longitud", this);
  Label2 = new QLabel("Norte Y (m o km) o latitud", this);
  EditCoorX = new QLineEdit(this);
  EditCoorY = new QLineEdit(this);
  EditCoorX->setObjectName("EditCoorX");
  EditCoorY->setObjectName("EditCoorY");
  const QString accepted = QString::fromUtf8(
      "UTM en metros o en kil\u00f3metros, o longitud y latitud: -70.648 y -33.457, "
      "70\u00b038'54\" W y 33\u00b027'01\" S");
  EditCoorX->setToolTip(accepted);
  EditCoorY->setToolTip(accepted);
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

  FitCaption(this);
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

void TFormIngrCoordenadas::ShowConversionError(QLineEdit* edit) {
  std::string text = "'";
  text += ToLatin1(edit->text());
  text += "' no es un valor num\xE9rico v\xE1lido";
  CurrentUi().ShowMessage("ETp-KVL", text);
  edit->setFocus();
}

TypedBox TFormIngrCoordenadas::ReadBox(QLineEdit* edit) const {
  TypedBox box;
  QLocale numbers = locale;
  // A group separator inside a coordinate would silently change its size.
  numbers.setNumberOptions(numbers.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  double parsed = numbers.toDouble(edit->text().trimmed(), &ok);
  box.isNumber = ok && std::isfinite(parsed);
  if (box.isNumber) box.number = parsed;
  box.isAngle = ParseAngle(ToLatin1(edit->text()), box.degrees, box.axis) && std::isfinite(box.degrees);
  return box;
}

void TFormIngrCoordenadas::ButtonAceptarClick() {
  if (!x_ || !y_ || !result_) return;  // not shown through AskCoordinates
  const TypedBox xBox = ReadBox(EditCoorX);
  if (!xBox.isNumber && !xBox.isAngle) return ShowConversionError(EditCoorX);
  // A number in X is kept even when Y then fails, as the dialog always did.
  if (xBox.isNumber) *x_ = xBox.number;
  const TypedBox yBox = ReadBox(EditCoorY);
  if (!yBox.isNumber && !yBox.isAngle) return ShowConversionError(EditCoorY);
  double X = 0, Y = 0;
  switch (ResolveTypedCoordinates(xBox, yBox, X, Y)) {
    case TypedCoordinatesError::kEasting: return ShowConversionError(EditCoorX);
    case TypedCoordinatesError::kNorthing: return ShowConversionError(EditCoorY);
    case TypedCoordinatesError::kNone: break;
  }
  *x_ = X;
  *y_ = Y;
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
