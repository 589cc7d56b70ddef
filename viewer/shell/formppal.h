// The main window: layout, menu, buttons and status bar of the viewer. Every
// handler forwards to the MapController it owns and repaints the images.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "viewer/shell/glyphs.h"
#include "viewer/mapview/mapcontroller.h"
#include "platform/qt/timage.h"

class QAction;
class QMenu;

namespace atacor {

class TFormPpal : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormPpal(QWidget* parent = nullptr);
  ~TFormPpal() override;

  MapController& State() { return *state_; }

  // Menu handlers of the region table: index into kRegionTable.
  void RegionMenuClick(int index);
  void Salir1Click();
  void Salir2Click();
  void ConfirmarValor1Click();
  void Acercade1Click();
  void Ayuda1Click();

  void BotonPanArribaClick();
  void BotonPanDerechaClick();
  void BotonVistaAnteriorClick();
  void BotonPanIzquierdaClick();
  void BotonPanAbajoClick();
  void BotonVistaSiguienteClick();
  void BotonFullEditExtentClick();
  void BotonZoomVentanaClick();
  void BotonCentrarVistaClick();
  void BotonZoomAcercarClick();
  void BotonZoomAlejarClick();
  void BotonRefrescarVistaClick();
  void ButtonBuscarLugarClick();
  void MedirDistancia1Click();
  // Escape: cancels an armed tool as the right click does.
  void CancelTool();
  void CheckBoxComunasClick();
  void CheckBoxZonasClick();

  void ImageMapaMouseDown(Qt::MouseButton button, int x, int y);
  void ImageMapaMouseMove(int x, int y);
  void ImageMapaMouseUp(Qt::MouseButton button, int x, int y);

  // "Ayuda": shows the help index; set by whoever owns the help window.
  std::function<void()> showHelp;

  // The About box text, with its tabs and blanks, then the data's credit.
  static std::string AboutText();

  // Controls, named as in the window's design.
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanels[kStatusPanelCount] = {};
  QFrame* PanelControles = nullptr;
  QFrame* PanelEsquema = nullptr;
  TImage* ImageEsquema = nullptr;
  QFrame* PanelCtrlDespliegue = nullptr;
  QFrame* PanelSettingsDesplegue = nullptr;
  QCheckBox* CheckBoxComunas = nullptr;
  QCheckBox* CheckBoxZonas = nullptr;
  QFrame* Panel2 = nullptr;
  QPushButton* ButtonBuscarLugar = nullptr;
  QFrame* PanelLeyenda = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  TImage* ImageLeyenda = nullptr;
  QFrame* PanelInformacionDespliegue = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* PanelNombreRegion = nullptr;
  QFrame* PanelMapa = nullptr;
  TImage* ImageMapa = nullptr;

  QToolButton* BotonPanArriba = nullptr;
  QToolButton* BotonPanDerecha = nullptr;
  QToolButton* BotonVistaAnterior = nullptr;
  QToolButton* BotonPanIzquierda = nullptr;
  QToolButton* BotonPanAbajo = nullptr;
  QToolButton* BotonVistaSiguiente = nullptr;
  QToolButton* BotonFullEditExtent = nullptr;
  QToolButton* BotonZoomVentana = nullptr;
  QToolButton* BotonCentrarVista = nullptr;
  QToolButton* BotonZoomAcercar = nullptr;
  QToolButton* BotonZoomAlejar = nullptr;
  QToolButton* BotonRefrescarVista = nullptr;

  QMenu* Archivo1 = nullptr;
  QMenu* SeleccionarRegion1 = nullptr;
  QAction* RegionItems[13] = {};
  QAction* Salir1 = nullptr;
  QAction* ConfirmarValor1 = nullptr;
  QMenu* Herramientas1 = nullptr;
  QAction* MedirDistancia1 = nullptr;
  QAction* Ayuda1 = nullptr;
  QAction* Acercade1 = nullptr;
  QAction* Salir2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  QToolButton* AddSpeedButton(int column, int row, Glyph glyph, const char* hint, const char* name,
                              void (TFormPpal::*handler)());
  void BuildShortcuts();
  void BuildTabOrder();
  // A button or menu command through the dispatcher, then the repaint.
  void ButtonCommand(Command command);
  void FormResize();
  void ExitCommand();
  void Refresh();  // repaint the images and the status bar after a command
  void ShowToolState();  // an armed tool keeps its button down and a cross cursor on the map

  std::unique_ptr<MapController> state_;
  bool shown_ = false;
};

}  // namespace atacor
