// The nine windows of the viewer, created once at start-up in a fixed order
// (the main window first) and kept until the program ends, and the wiring of
// the dialogs to the main window and to the Qt user interface. The crop
// table is read after the main window's tables and given to the report
// window with the settings that keep its last crop choice.
#pragma once

#include <QSettings>
#include <memory>

#include "viewer/forms/help_form.h"
#include "viewer/forms/ingrcoord.h"
#include "viewer/forms/ingrtexto.h"
#include "viewer/forms/reporte.h"
#include "viewer/forms/selecclista.h"
#include "viewer/shell/formppal.h"
#include "viewer/forms/ingrrango_form.h"
#include "viewer/forms/pvgrafico_form.h"
#include "viewer/forms/simbolos_form.h"

namespace atacor {

class QtUi;

struct StartupForms {
  // With a QtUi, its text, list and coordinate dialogs become these forms.
  explicit StartupForms(QtUi* ui = nullptr);
  ~StartupForms();

  std::unique_ptr<TFormPpal> FormPpal;
  std::unique_ptr<TFormSeleccionSimb> FormSeleccionSimb;
  std::unique_ptr<TGraphForm> GraphForm;
  std::unique_ptr<TSeleccion> Seleccion;
  std::unique_ptr<TFIngrRango> FIngrRango;
  std::unique_ptr<TReport> Report;
  std::unique_ptr<TFormIngresoTexto> FormIngresoTexto;
  std::unique_ptr<TFormIngrCoordenadas> FormIngrCoordenadas;
  std::unique_ptr<THelpForm> HelpForm;
  // The user's settings of the viewer (the report window's crop choice).
  std::unique_ptr<QSettings> Settings;
};

}  // namespace atacor
