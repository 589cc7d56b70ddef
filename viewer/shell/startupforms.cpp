#include "viewer/shell/startupforms.h"

namespace atacor {

StartupForms::StartupForms() {
  FormPpal = std::make_unique<TFormPpal>();
  FormSeleccionSimb = std::make_unique<TFormSeleccionSimb>(FormPpal.get());
  GraphForm = std::make_unique<TGraphForm>(FormPpal.get());
  FIngrRango = std::make_unique<TFIngrRango>(FormPpal.get());
}

StartupForms::~StartupForms() {
  FIngrRango.reset();
  GraphForm.reset();
  FormSeleccionSimb.reset();
  FormPpal.reset();
}

}  // namespace atacor
