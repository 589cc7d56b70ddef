// Text entry dialog: its two buttons, Enter (as "Aceptar") and Escape
// (cancels with result 0).
#include "viewer/forms/ingrtexto.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/latin1.h"
#include "platform/qt/qt_ui.h"

namespace atacor {

TFormIngresoTexto::TFormIngresoTexto(QWidget* parent) : QDialog(parent) {
  setObjectName("FormIngresoTexto");
  setWindowTitle("Texto Buscar");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(481, 97);

  EditTexto = new QLineEdit(this);
  EditTexto->setObjectName("EditTexto");
  EditTexto->setMinimumWidth(457);
  SpeedButtonAceptar = new QPushButton("Aceptar", this);
  SpeedButtonCancelar = new QPushButton("Cancelar", this);
  SpeedButtonAceptar->setObjectName("SpeedButtonAceptar");
  SpeedButtonCancelar->setObjectName("SpeedButtonCancelar");
  SpeedButtonAceptar->setAutoDefault(false);
  SpeedButtonCancelar->setAutoDefault(false);
  // Speed buttons take no focus, so typing stays in the edit box.
  SpeedButtonAceptar->setFocusPolicy(Qt::NoFocus);
  SpeedButtonCancelar->setFocusPolicy(Qt::NoFocus);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SpeedButtonAceptar);
  buttons->addWidget(SpeedButtonCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(EditTexto);
  layout->addLayout(buttons);

  FitCaption(this);
  connect(SpeedButtonAceptar, &QPushButton::clicked, this, [this] { SpeedButtonAceptarClick(); });
  connect(SpeedButtonCancelar, &QPushButton::clicked, this, [this] { SpeedButtonCancelarClick(); });
}

int TFormIngresoTexto::AskText(const std::string& initial, std::string& output, int outputSize, int& result) {
  output_ = &output;
  outputSize_ = outputSize;
  result_ = &result;
  result = -1;
  EditTexto->setText(FromLatin1(initial));
  EditTexto->setFocus();
  exec();
  output_ = nullptr;
  result_ = nullptr;
  return result;
}

void TFormIngresoTexto::SpeedButtonAceptarClick() {
  if (!output_ || !result_) return;
  std::string text = ToLatin1(EditTexto->text());
  size_t limit = outputSize_ > 0 ? static_cast<size_t>(outputSize_ - 1) : 0;
  if (text.size() > limit) text.resize(limit);
  *output_ = text;
  *result_ = 1;
  done(1);
}

void TFormIngresoTexto::SpeedButtonCancelarClick() {
  if (result_) *result_ = -1;
  done(0);
}

void TFormIngresoTexto::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    SpeedButtonAceptarClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    if (result_) *result_ = 0;
    done(0);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormIngresoTexto::reject() {
  // Only reached when the window system closes the dialog; Escape is handled above.
  if (result_) *result_ = -1;
  QDialog::reject();
}

}  // namespace atacor
