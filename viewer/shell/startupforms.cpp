#include "viewer/shell/startupforms.h"

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_ui.h"
#include "viewer/help/helpindex.h"

namespace atacor {

namespace {
constexpr int kTextOutputSize = 50;  // the search text holds at most 49 characters
constexpr int kListOutputSize = 70;
constexpr int kExcerptPixels = 800;        // the report page's map picture
constexpr double kExcerptMetres = 40000;  // the ground it shows around the point
}  // namespace

StartupForms::StartupForms(QtUi* ui) {
  FormPpal = std::make_unique<TFormPpal>();
  QWidget* owner = FormPpal.get();
  FormSeleccionSimb = std::make_unique<TFormSeleccionSimb>(owner);
  GraphForm = std::make_unique<TGraphForm>(owner);
  Seleccion = std::make_unique<TSeleccion>(owner);
  FIngrRango = std::make_unique<TFIngrRango>(owner);
  Report = std::make_unique<TReport>(owner);
  FormIngresoTexto = std::make_unique<TFormIngresoTexto>(owner);
  FormIngrCoordenadas = std::make_unique<TFormIngrCoordenadas>(owner);
  HelpForm = std::make_unique<THelpForm>(owner);

  FormPpal->State().SetReportWriter(Report.get());
  Report->graphForm = GraphForm.get();
  // A missing crop table is no message (the report has no crop page then); a
  // bad one names its lines.
  CropTable crops;
  LoadCropTable(crops, CurrentUi());
  Settings = std::make_unique<QSettings>("atacor", "atacor");
  Report->SetCropTable(std::move(crops), Settings.get());
  Report->mapExcerpt = [this](double X, double Y, QImage& image) {
    // Printed at about 250 dots per inch: texts and the scale bar at twice
    // the screen's dots per inch keep a readable size on the page.
    QtCanvas canvas;
    canvas.SetPixelRatio(2);
    canvas.Resize(kExcerptPixels, kExcerptPixels);
    if (!FormPpal->State().DrawExcerpt(canvas, X, Y, kExcerptMetres)) return false;
    image = canvas.Image().copy();
    return true;
  };
  Report->markedPoint = [this]() -> std::optional<QPoint> {
    const std::optional<Point> pixel = FormPpal->State().MarkedPixel();
    if (!pixel) return std::nullopt;
    // The map works in bitmap pixels, which are device pixels at 200 %.
    const double ratio = FormPpal->ImageMapa->PixelRatio();
    return FormPpal->ImageMapa->mapToGlobal(
        QPoint(static_cast<int>(pixel->x / ratio), static_cast<int>(pixel->y / ratio)));
  };
  FormPpal->showHelp = [this] { ShowHelpIndex("RuvelHelp.ind", CurrentUi(), *HelpForm); };

  if (ui) {
    ui->textDialog = [this](const std::string&, const std::string&, std::string& text) {
      std::string output;
      int result = 0;
      FormIngresoTexto->AskText(text, output, kTextOutputSize, result);
      if (result == 1) text = output;
      return result;
    };
    ui->listDialog = [this](const std::string& caption, const std::vector<std::string>& items, int& chosen) {
      std::string output;
      int index = -1;
      int result = Seleccion->ChooseFromList(items, output, index, kListOutputSize, caption, false);
      if (result == 1) chosen = index;
      return result;
    };
    ui->coordinatesDialog = [this](double& x, double& y) {
      int result = 0;
      FormIngrCoordenadas->AskCoordinates(x, y, result);
      return result;
    };
  }
}

StartupForms::~StartupForms() {
  FormPpal->State().SetReportWriter(nullptr);
  HelpForm.reset();
  FormIngrCoordenadas.reset();
  FormIngresoTexto.reset();
  Report.reset();
  Settings.reset();
  FIngrRango.reset();
  Seleccion.reset();
  GraphForm.reset();
  FormSeleccionSimb.reset();
  FormPpal.reset();
}

}  // namespace atacor
