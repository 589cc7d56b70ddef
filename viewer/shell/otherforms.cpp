/*
 * Constructors of three parented dialogs: two are made modal, the chart window is not.
 */
#include "viewer/shell/otherforms.h"

namespace atacor {

TFormSeleccionSimb::TFormSeleccionSimb(QWidget* parent) : QDialog(parent) { setModal(true); }
TGraphForm::TGraphForm(QWidget* parent) : QDialog(parent) {}
TFIngrRango::TFIngrRango(QWidget* parent) : QDialog(parent) { setModal(true); }

}  // namespace atacor
