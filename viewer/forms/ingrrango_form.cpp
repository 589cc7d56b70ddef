// Kilometre range dialog. The form sees Enter and Escape only when neither
// edit box has the focus: keys typed into a box stay with the box.
#include "viewer/forms/ingrrango_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "platform/qt/latin1.h"
#include "viewer/query/ingrrango.h"

namespace atacor {

TFIngrRango::TFIngrRango(QWidget* parent) : QDialog(parent) {
  setObjectName("FIngrRango");
  setWindowTitle("Ingrese Rango");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no border icons
  setFixedSize(317, 131);
  setModal(true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  Label1 = new QLabel("Desde Km", this);
  Label2 = new QLabel("Hasta Km", this);
  Label1->setObjectName("Label1");
  Label2->setObjectName("Label2");
  Label1->setAlignment(Qt::AlignCenter);
  Label2->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(12, 10, 137, 18);
  Label2->setGeometry(168, 10, 137, 18);
  EditInicioRango = new QLineEdit(this);
  EditFinalRango = new QLineEdit(this);
  EditInicioRango->setObjectName("EditInicioRango");
  EditFinalRango->setObjectName("EditFinalRango");
  EditInicioRango->setGeometry(12, 30, 137, 24);
  EditFinalRango->setGeometry(168, 30, 137, 24);

  ButtonAceptar = new QPushButton("Aceptar", this);
  ButtonCancelar = new QPushButton("Cancelar", this);
  ButtonTodo = new QPushButton("Toda la Obra", this);
  ButtonAceptar->setObjectName("ButtonAceptar");
  ButtonCancelar->setObjectName("ButtonCancelar");
  ButtonTodo->setObjectName("ButtonTodo");
  ButtonAceptar->setGeometry(12, 78, 91, 30);
  ButtonCancelar->setGeometry(113, 78, 91, 30);
  ButtonTodo->setGeometry(214, 78, 91, 30);
  // Enter reaches FormKeyPress instead of pressing a default button.
  for (QPushButton* button : {ButtonAceptar, ButtonCancelar, ButtonTodo}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  setTabOrder(EditInicioRango, EditFinalRango);

  connect(ButtonAceptar, &QPushButton::clicked, this, [this] { ButtonAceptarClick(); });
  connect(ButtonCancelar, &QPushButton::clicked, this, [this] { ButtonCancelarClick(); });
  connect(ButtonTodo, &QPushButton::clicked, this, [this] { ButtonTodoClick(); });
}

void TFIngrRango::showEvent(QShowEvent* event) {
  result = 0;  // closed without a button or key: as Escape
  EditInicioRango->setFocus();
  QDialog::showEvent(event);
}

void TFIngrRango::Finish(int answer) {
  result = answer;
  done(answer == 1 ? Accepted : Rejected);
}

void TFIngrRango::ButtonAceptarClick() {
  start = LeadingKilometre(ToLatin1(EditInicioRango->text()));
  end = LeadingKilometre(ToLatin1(EditFinalRango->text()));
  Finish(1);
}

void TFIngrRango::ButtonTodoClick() { Finish(0); }

void TFIngrRango::ButtonCancelarClick() { Finish(-1); }

void TFIngrRango::keyPressEvent(QKeyEvent* event) {
  // Keys an edit box passes on are not the form's.
  QWidget* focus = focusWidget();
  const bool inEditBox = focus == EditInicioRango || focus == EditFinalRango;
  switch (event->key()) {
    case Qt::Key_Escape:
      if (!inEditBox) Finish(0);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!inEditBox) ButtonAceptarClick();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TFIngrRango::reject() {
  result = 0;
  QDialog::reject();
}

}  // namespace atacor
