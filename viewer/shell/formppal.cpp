#include "viewer/shell/formppal.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "common/version.h"
#include "platform/qt/latin1.h"
#include "platform/ui.h"
#include "viewer/help/credit.h"
#include "viewer/shell/glyphs.h"

namespace atacor {

namespace {

// The right-hand column of controls; wider while the legend holds the zones' key.
constexpr int kControlPanelWidth = 115;

QFrame* MakePanel(QWidget* parent, QFrame::Shape shape, QFrame::Shadow shadow, int lineWidth) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(shape);
  panel->setFrameShadow(shadow);
  panel->setLineWidth(lineWidth);
  return panel;
}

}  // namespace

TFormPpal::TFormPpal(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Mapa de EvapoTranspiracion de Chile");
  QFont font("MS Sans Serif");
  font.setPixelSize(13);
  setFont(font);
  resize(794, 612);
  BuildControls();
  BuildMenu();
  BuildShortcuts();
  BuildTabOrder();
  ImageMapa->hint = QString::fromUtf8("Elija una regi\u00f3n en Archivo \u2192 Seleccionar Region");

  ImageMapa->ResizeImageBitmap();
  state_ = std::make_unique<MapController>(ImageMapa->Canvas(), ImageEsquema->Canvas(), ImageLeyenda->Canvas());
  state_->SetStatusListener([this] {
    for (int i = 0; i < kStatusPanelCount; ++i) StatusPanels[i]->setText(FromLatin1(state_->StatusText(i)));
  });
  ImageMapa->onMouseDown = [this](Qt::MouseButton b, int x, int y) { ImageMapaMouseDown(b, x, y); };
  ImageMapa->onMouseMove = [this](int x, int y) { ImageMapaMouseMove(x, y); };
  ImageMapa->onMouseUp = [this](Qt::MouseButton b, int x, int y) { ImageMapaMouseUp(b, x, y); };
  // Before a modal window (report, warning, dialog) the screen must show what
  // the images hold: the cross marker, the view moved to a typed point.
  state_->SetPresenter([this] {
    ImageMapa->repaint();
    ImageEsquema->repaint();
  });
  ImageMapa->onResize = [this] { FormResize(); };
}

TFormPpal::~TFormPpal() = default;

void TFormPpal::BuildControls() {
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  setCentralWidget(central);

  PanelInformacionDespliegue = MakePanel(central, QFrame::NoFrame, QFrame::Plain, 0);
  PanelInformacionDespliegue->setFixedWidth(7);
  row->addWidget(PanelInformacionDespliegue);

  Panel1 = MakePanel(central, QFrame::NoFrame, QFrame::Plain, 0);
  auto* mapColumn = new QVBoxLayout(Panel1);
  mapColumn->setContentsMargins(0, 0, 0, 0);
  mapColumn->setSpacing(0);
  PanelNombreRegion = new QLabel(Panel1);
  PanelNombreRegion->setFrameShape(QFrame::Panel);
  PanelNombreRegion->setFrameShadow(QFrame::Raised);
  PanelNombreRegion->setLineWidth(2);
  PanelNombreRegion->setAlignment(Qt::AlignCenter);
  PanelNombreRegion->setFixedHeight(28);
  mapColumn->addWidget(PanelNombreRegion);
  PanelMapa = MakePanel(Panel1, QFrame::Panel, QFrame::Sunken, 2);
  auto* mapLayout = new QVBoxLayout(PanelMapa);
  mapLayout->setContentsMargins(2, 2, 2, 2);
  ImageMapa = new TImage(PanelMapa, /*deviceResolution=*/true);
  ImageMapa->setObjectName("ImageMapa");
  ImageMapa->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ImageMapa->setMinimumSize(50, 50);
  mapLayout->addWidget(ImageMapa);
  mapColumn->addWidget(PanelMapa, 1);
  row->addWidget(Panel1, 1);

  PanelControles = MakePanel(central, QFrame::NoFrame, QFrame::Plain, 0);
  PanelControles->setFixedWidth(kControlPanelWidth);
  auto* controls = new QVBoxLayout(PanelControles);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(0);
  row->addWidget(PanelControles);

  PanelEsquema = MakePanel(PanelControles, QFrame::Box, QFrame::Raised, 1);
  PanelEsquema->setFixedHeight(150);
  auto* overviewLayout = new QVBoxLayout(PanelEsquema);
  overviewLayout->setContentsMargins(2, 2, 2, 2);
  ImageEsquema = new TImage(PanelEsquema, /*deviceResolution=*/true);
  ImageEsquema->setObjectName("ImageEsquema");
  ImageEsquema->SetFixedImageSize(111, 146);
  overviewLayout->addWidget(ImageEsquema);
  controls->addWidget(PanelEsquema);

  PanelCtrlDespliegue = MakePanel(PanelControles, QFrame::Panel, QFrame::Raised, 1);
  PanelCtrlDespliegue->setFixedHeight(139);
  BotonPanArriba = AddSpeedButton(0, 0, Glyph::PanUp, "Pan Up", "Desplazar arriba", &TFormPpal::BotonPanArribaClick);
  BotonPanDerecha = AddSpeedButton(1, 0, Glyph::PanRight, "Pan Right", "Desplazar a la derecha",
                                   &TFormPpal::BotonPanDerechaClick);
  BotonVistaAnterior = AddSpeedButton(2, 0, Glyph::PreviousView, "Previous View", "Vista anterior",
                                      &TFormPpal::BotonVistaAnteriorClick);
  BotonPanIzquierda = AddSpeedButton(0, 1, Glyph::PanLeft, "Pan Left", "Desplazar a la izquierda",
                                     &TFormPpal::BotonPanIzquierdaClick);
  BotonPanAbajo =
      AddSpeedButton(1, 1, Glyph::PanDown, "Pan Down", "Desplazar abajo", &TFormPpal::BotonPanAbajoClick);
  BotonVistaSiguiente = AddSpeedButton(2, 1, Glyph::NextView, "Next View", "Vista siguiente",
                                       &TFormPpal::BotonVistaSiguienteClick);
  BotonFullEditExtent = AddSpeedButton(0, 2, Glyph::FullExtent, "View Full Edit Extent", "Ver toda la regi\u00f3n",
                                       &TFormPpal::BotonFullEditExtentClick);
  BotonZoomVentana = AddSpeedButton(1, 2, Glyph::ZoomWindow, "Zoom Window", "Acercar a un rect\u00e1ngulo",
                                    &TFormPpal::BotonZoomVentanaClick);
  BotonCentrarVista = AddSpeedButton(2, 2, Glyph::CentreDisplay, "Center Display", "Centrar la vista",
                                     &TFormPpal::BotonCentrarVistaClick);
  BotonZoomAcercar =
      AddSpeedButton(0, 3, Glyph::ZoomIn, "Zoom In", "Acercar", &TFormPpal::BotonZoomAcercarClick);
  BotonZoomAlejar = AddSpeedButton(1, 3, Glyph::ZoomOut, "Zoom Out", "Alejar", &TFormPpal::BotonZoomAlejarClick);
  BotonRefrescarVista = AddSpeedButton(2, 3, Glyph::Refresh, "Refresh Display", "Refrescar la vista",
                                       &TFormPpal::BotonRefrescarVistaClick);
  // The two tools that wait for the map stay down while armed (ShowToolState).
  BotonZoomVentana->setCheckable(true);
  BotonCentrarVista->setCheckable(true);
  controls->addWidget(PanelCtrlDespliegue);

  PanelSettingsDesplegue = MakePanel(PanelControles, QFrame::Panel, QFrame::Raised, 1);
  PanelSettingsDesplegue->setFixedHeight(57);
  auto* settings = new QVBoxLayout(PanelSettingsDesplegue);
  settings->setContentsMargins(8, 4, 4, 4);
  CheckBoxComunas = new QCheckBox("Comunas", PanelSettingsDesplegue);
  CheckBoxZonas = new QCheckBox("Zonas", PanelSettingsDesplegue);
  settings->addWidget(CheckBoxComunas);
  settings->addWidget(CheckBoxZonas);
  connect(CheckBoxComunas, &QCheckBox::clicked, this, [this] { CheckBoxComunasClick(); });
  connect(CheckBoxZonas, &QCheckBox::clicked, this, [this] { CheckBoxZonasClick(); });
  controls->addWidget(PanelSettingsDesplegue);

  Panel2 = MakePanel(PanelControles, QFrame::Panel, QFrame::Raised, 1);
  Panel2->setFixedHeight(29);
  auto* searchLayout = new QHBoxLayout(Panel2);
  searchLayout->setContentsMargins(4, 2, 4, 2);
  ButtonBuscarLugar = new QPushButton("Buscar Lugar", Panel2);
  searchLayout->addWidget(ButtonBuscarLugar);
  connect(ButtonBuscarLugar, &QPushButton::clicked, this, [this] { ButtonBuscarLugarClick(); });
  controls->addWidget(Panel2);

  PanelLeyenda = MakePanel(PanelControles, QFrame::Panel, QFrame::Raised, 1);
  auto* legendLayout = new QVBoxLayout(PanelLeyenda);
  legendLayout->setContentsMargins(0, 0, 0, 0);
  ScrollBox1 = new QScrollArea(PanelLeyenda);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ImageLeyenda = new TImage(nullptr, /*deviceResolution=*/true);
  ImageLeyenda->setObjectName("ImageLeyenda");
  ImageLeyenda->SetFixedImageSize(140, 144);  // LegendExtentFor without a key
  ScrollBox1->setWidget(ImageLeyenda);
  legendLayout->addWidget(ScrollBox1);
  controls->addWidget(PanelLeyenda, 1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setFixedHeight(25);
  StatusBar1->setSizeGripEnabled(true);
  const int widths[kStatusPanelCount] = {200, 230, 50, 190};  // the zone with its name
  for (int i = 0; i < kStatusPanelCount; ++i) {
    StatusPanels[i] = new QLabel(StatusBar1);
    StatusPanels[i]->setFrameShape(QFrame::Panel);
    StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    StatusPanels[i]->setMinimumWidth(widths[i]);
    if (i != 2) StatusPanels[i]->setFixedWidth(widths[i]);
    if (i == kGeographicPanel)
      StatusBar1->addPermanentWidget(StatusPanels[i]);  // latitude and longitude at the right end
    else
      StatusBar1->addWidget(StatusPanels[i], i == 2 ? 1 : 0);  // the comuna panel takes the rest
  }
  StatusPanels[kGeographicPanel]->setObjectName("PanelLatLon");
  setStatusBar(StatusBar1);
}

// The hint of each button's design is kept as its accessible description; the
// tooltip and the accessible name are the Spanish name.
QToolButton* TFormPpal::AddSpeedButton(int column, int row, Glyph glyph, const char* hint, const char* name,
                                      void (TFormPpal::*handler)()) {
  static const int xs[3] = {3, 40, 77};
  static const int ys[4] = {4, 37, 69, 102};
  auto* button = new QToolButton(PanelCtrlDespliegue);
  // 33 pixels high, or less where the next row starts sooner, so that no
  // button covers the one below it.
  const int height = row < 3 ? std::min(33, ys[row + 1] - ys[row]) : 33;
  button->setGeometry(xs[column], ys[row], 35, height);
  button->setIcon(NavigationGlyph(glyph));
  button->setIconSize(QSize(24, 24));
  button->setToolTip(QString::fromUtf8(name));
  button->setAccessibleName(QString::fromUtf8(name));
  button->setAccessibleDescription(hint);
  button->setAutoRaise(false);
  connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
  return button;
}

void TFormPpal::BuildMenu() {
  QMenuBar* bar = menuBar();
  Archivo1 = bar->addMenu("Archivo");
  SeleccionarRegion1 = Archivo1->addMenu("Seleccionar Region");
  for (int i = 0; i < 13; ++i) {
    QMenu* menu = i < 12 ? SeleccionarRegion1 : Archivo1;
    RegionItems[i] = menu->addAction(FromLatin1(kRegionTable[i].menuCaption));
    connect(RegionItems[i], &QAction::triggered, this, [this, i] { RegionMenuClick(i); });
  }
  Salir1 = Archivo1->addAction("Salir");
  connect(Salir1, &QAction::triggered, this, [this] { Salir1Click(); });
  ConfirmarValor1 = bar->addAction("Confirmar Valor");
  connect(ConfirmarValor1, &QAction::triggered, this, [this] { ConfirmarValor1Click(); });
  Herramientas1 = bar->addMenu("Herramientas");
  MedirDistancia1 = Herramientas1->addAction("Medir distancia");
  connect(MedirDistancia1, &QAction::triggered, this, [this] { MedirDistancia1Click(); });
  Ayuda1 = bar->addAction("Ayuda");
  connect(Ayuda1, &QAction::triggered, this, [this] { Ayuda1Click(); });
  Acercade1 = bar->addAction("Acerca de..");
  connect(Acercade1, &QAction::triggered, this, [this] { Acercade1Click(); });
  Salir2 = bar->addAction("Salir");
  connect(Salir2, &QAction::triggered, this, [this] { Salir2Click(); });
}

void TFormPpal::BuildShortcuts() {
  const struct {
    QList<QKeySequence> keys;
    void (TFormPpal::*handler)();
  } shortcuts[] = {
      {{Qt::Key_Up}, &TFormPpal::BotonPanArribaClick},
      {{Qt::Key_Down}, &TFormPpal::BotonPanAbajoClick},
      {{Qt::Key_Left}, &TFormPpal::BotonPanIzquierdaClick},
      {{Qt::Key_Right}, &TFormPpal::BotonPanDerechaClick},
      // "+" is a shifted key on many keyboards, and "=" shares its key there.
      {{Qt::Key_Plus, Qt::KeypadModifier | Qt::Key_Plus, Qt::ShiftModifier | Qt::Key_Plus, Qt::Key_Equal},
       &TFormPpal::BotonZoomAcercarClick},
      {{Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus}, &TFormPpal::BotonZoomAlejarClick},
      {{Qt::Key_Home}, &TFormPpal::BotonFullEditExtentClick},
      {{Qt::Key_Backspace, Qt::AltModifier | Qt::Key_Left}, &TFormPpal::BotonVistaAnteriorClick},
      {{Qt::AltModifier | Qt::Key_Right}, &TFormPpal::BotonVistaSiguienteClick},
      {{Qt::Key_Escape}, &TFormPpal::CancelTool},
      {{Qt::ControlModifier | Qt::Key_F}, &TFormPpal::ButtonBuscarLugarClick},
      {{Qt::Key_F1}, &TFormPpal::Ayuda1Click},
  };
  for (const auto& entry : shortcuts) {
    auto* shortcut = new QShortcut(this);
    shortcut->setKeys(entry.keys);
    shortcut->setContext(Qt::WindowShortcut);
    auto handler = entry.handler;
    connect(shortcut, &QShortcut::activated, this, [this, handler] { (this->*handler)(); });
  }
}

void TFormPpal::BuildTabOrder() {
  // The buttons row by row as they stand in their panel, then the check boxes
  // and the place search.
  QWidget* order[] = {BotonPanArriba,    BotonPanDerecha,   BotonVistaAnterior, BotonPanIzquierda, BotonPanAbajo,
                      BotonVistaSiguiente, BotonFullEditExtent, BotonZoomVentana, BotonCentrarVista,
                      BotonZoomAcercar,  BotonZoomAlejar,   BotonRefrescarVista, CheckBoxComunas,   CheckBoxZonas,
                      ButtonBuscarLugar};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TFormPpal::ButtonCommand(Command command) {
  state_->DispatchCommand(CommandSource::kButton, command, 0, 0);
  Refresh();
}

void TFormPpal::Refresh() {
  ImageMapa->update();
  ImageEsquema->update();
  // The legend grows by the zones' key while they fill the map.
  if (const LegendExtent size = state_->LegendExtentNow();
      ImageLeyenda->width() != size.width || ImageLeyenda->height() != size.height) {
    ImageLeyenda->SetFixedImageSize(size.width, size.height);
    state_->DrawLegend();
    // The panel widens for a key wider than it (the zones' names), so that the
    // key is read whole rather than scrolled; the map gives up the room.
    const int frame = 2 * (PanelLeyenda->frameWidth() + ScrollBox1->frameWidth());
    const int room = size.width + frame + ScrollBox1->verticalScrollBar()->sizeHint().width();
    const bool key = size.width > LegendExtentFor(nullptr).width;
    PanelControles->setFixedWidth(key ? std::max(kControlPanelWidth, room) : kControlPanelWidth);
  }
  ImageLeyenda->update();
  ShowToolState();
  QSignalBlocker blockComunas(CheckBoxComunas), blockZonas(CheckBoxZonas);
  CheckBoxComunas->setChecked(state_->Fill() == MapFill::kComunas);
  CheckBoxZonas->setChecked(state_->Fill() == MapFill::kZonas);
}

void TFormPpal::ShowToolState() {
  const InteractionMode mode = state_->Mode();
  BotonZoomVentana->setChecked(mode == InteractionMode::kZoomArmed || mode == InteractionMode::kZoomDragging);
  BotonCentrarVista->setChecked(mode == InteractionMode::kCentreArmed);
  if (mode == InteractionMode::kIdle)
    ImageMapa->unsetCursor();
  else
    ImageMapa->setCursor(Qt::CrossCursor);
}

void TFormPpal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    ImageMapa->ResizeImageBitmap();
  }
}

void TFormPpal::FormResize() {
  if (!state_) return;
  if (ImageMapa->BitmapFits()) return;
  ImageMapa->ResizeImageBitmap();
  state_->Resize();
  Refresh();
}

void TFormPpal::closeEvent(QCloseEvent* event) {
  // Release the map and its files before the window goes.
  if (state_ && state_->Data().map.IsOpen) state_->Data().map.Close();
  QMainWindow::closeEvent(event);
}

void TFormPpal::RegionMenuClick(int index) {
  const RegionEntry& region = kRegionTable[index];
  // A region that cannot be opened leaves the caption naming what the map
  // still shows. An armed tool ends.
  state_->LoadRegion(region.directory);
  if (state_->RegionLoaded()) PanelNombreRegion->setText(FromLatin1(region.panelCaption));
  if (state_->RegionLoaded()) ImageMapa->hint.clear();
  if (state_->RegionLoaded()) ConfirmarValor1->setEnabled(true);
  Refresh();
}

void TFormPpal::ExitCommand() {
  // An armed tool ends with the program, as with the window's close box.
  if (state_->Busy()) CancelTool();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  close();
  QApplication::restoreOverrideCursor();
}

void TFormPpal::Salir1Click() { ExitCommand(); }
void TFormPpal::Salir2Click() { ExitCommand(); }

void TFormPpal::ConfirmarValor1Click() { ButtonCommand(Command::kTypedPoint); }

void TFormPpal::Ayuda1Click() {
  if (showHelp) showHelp();
}

std::string TFormPpal::AboutText() {
  return "\t\t   Mapa de\n"
         "   EVAPOTRANSPIRACION POTENCIAL\n"
         "\t\t   de Chile       \n"
         "\n"
         "       \n"
         "\n"
         "\n"
         "\n"
         "\t     Rep\xFA"
         "blica de Chile"
         "\n\n\t     Versi\xF3n " +
         std::string(kVersion) + "\n\n" + kDataCredit;
}

void TFormPpal::Acercade1Click() { CurrentUi().ShowMessage("Acerca de ...", AboutText()); }

void TFormPpal::BotonPanArribaClick() { ButtonCommand(Command::kPanUp); }
void TFormPpal::BotonPanDerechaClick() { ButtonCommand(Command::kPanRight); }
void TFormPpal::BotonPanAbajoClick() { ButtonCommand(Command::kPanDown); }
void TFormPpal::BotonPanIzquierdaClick() { ButtonCommand(Command::kPanLeft); }
void TFormPpal::BotonZoomAcercarClick() { ButtonCommand(Command::kZoomIn); }
void TFormPpal::BotonZoomAlejarClick() { ButtonCommand(Command::kZoomOut); }
void TFormPpal::BotonZoomVentanaClick() { ButtonCommand(Command::kZoomWindow); }
void TFormPpal::BotonCentrarVistaClick() { ButtonCommand(Command::kCentre); }
void TFormPpal::BotonVistaAnteriorClick() { ButtonCommand(Command::kPreviousView); }
void TFormPpal::BotonVistaSiguienteClick() { ButtonCommand(Command::kNextView); }
void TFormPpal::BotonFullEditExtentClick() {
  state_->FullExtent();
  Refresh();
}
void TFormPpal::BotonRefrescarVistaClick() {
  state_->DrawMap();
  Refresh();
}
void TFormPpal::ButtonBuscarLugarClick() { ButtonCommand(Command::kPlaceSearch); }
void TFormPpal::MedirDistancia1Click() { ButtonCommand(Command::kMeasure); }
void TFormPpal::CancelTool() {
  state_->DispatchCommand(CommandSource::kMapImage, Command::kRightPress, state_->LastMouse().x,
                          state_->LastMouse().y);
  Refresh();
}
void TFormPpal::CheckBoxComunasClick() {
  state_->SetShowComunas(CheckBoxComunas->isChecked());
  Refresh();
}
void TFormPpal::CheckBoxZonasClick() {
  state_->SetShowZonas(CheckBoxZonas->isChecked());
  Refresh();
}

void TFormPpal::ImageMapaMouseDown(Qt::MouseButton button, int x, int y) {
  state_->MouseDown(button == Qt::LeftButton, button == Qt::RightButton, x, y);
  Refresh();
}

void TFormPpal::ImageMapaMouseUp(Qt::MouseButton button, int x, int y) {
  const bool dragging = state_->Mode() == InteractionMode::kZoomDragging;
  state_->MouseUp(button == Qt::LeftButton, x, y);
  if (dragging) Refresh();
}

void TFormPpal::ImageMapaMouseMove(int x, int y) {
  state_->MouseMove(x, y);
  if (state_->Mode() == InteractionMode::kZoomDragging || state_->Mode() == InteractionMode::kMeasuring)
    ImageMapa->update();
}

void TFormPpal::wheelEvent(QWheelEvent* event) {
  QPoint pos = ImageMapa->mapFrom(this, event->position().toPoint());
  if (!ImageMapa->rect().contains(pos)) return QMainWindow::wheelEvent(event);
  int steps = event->angleDelta().y() / 120;
  if (steps != 0) {
    // The map works in bitmap pixels, which are device pixels at 200 %.
    const double ratio = ImageMapa->PixelRatio();
    state_->WheelZoom(static_cast<int>(pos.x() * ratio), static_cast<int>(pos.y() * ratio), steps);
    Refresh();
  }
  event->accept();
}

}  // namespace atacor
