// The nine windows of the viewer, created once at start-up in a fixed order
// (the main window first) and kept until the program ends.
#pragma once

#include <memory>

#include "viewer/shell/formppal.h"
#include "viewer/shell/otherforms.h"

namespace atacor {

struct StartupForms {
  StartupForms();
  ~StartupForms();

  std::unique_ptr<TFormPpal> FormPpal;
  std::unique_ptr<TFormSeleccionSimb> FormSeleccionSimb;
  std::unique_ptr<TGraphForm> GraphForm;
  std::unique_ptr<TFIngrRango> FIngrRango;
};

}  // namespace atacor
