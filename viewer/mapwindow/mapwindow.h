// The main window's state and behaviour without widgets: region loading, the
// three redraw routines, the legend, the command dispatcher with its
// interaction modes, the mouse read-out and the resize. The Qt form
// (TFormPpal) owns one MapWindow and forwards its events here; atacor-cli
// render draws through the same object, so screen and file show the same map.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "viewer/drawing/displaycontext.h"
#include "viewer/drawing/scalebar.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapdata/map.h"
#include "viewer/query/distancemeasure.h"
#include "viewer/query/mapview.h"
#include "viewer/query/pointquery.h"
#include "viewer/query/reportwriter.h"
#include "viewer/query/tables.h"
#include "viewer/query/tiff.h"

namespace atacor {

// One item of the region menu.
struct RegionEntry {
  const char* menuCaption;   // text of the menu item
  const char* directory;     // region directory relative to the data root
  const char* panelCaption;  // shown in the region caption panel after loading
};
// The twelve regions of "Seleccionar Region" then "Todo Chile".
extern const std::array<RegionEntry, 13> kRegionTable;

// Command sources and codes of the dispatcher.
enum CommandSource { kSourceButton = 0, kSourceMapImage = 2 };
enum CommandCode {
  kCmdMouseMove = 2,
  kCmdPanUp = 3,
  kCmdPanRight = 4,
  kCmdPanDown = 5,
  kCmdPanLeft = 6,
  kCmdZoomIn = 7,
  kCmdZoomOut = 8,
  kCmdZoomWindow = 9,
  kCmdCentre = 10,
  kCmdPreviousView = 11,
  kCmdNextView = 12,
  kCmdLeftPress = 14,
  kCmdRightPress = 15,
  kCmdPlaceSearch = 71,
  kCmdTypedPoint = 72,
  kCmdMeasure = 73,  // "Medir distancia"
};
enum InteractionMode {
  kModeIdle = 0,
  kModeZoomArmed = 2,
  kModeZoomDragging = 3,
  kModeCentreArmed = 5,
  kModeMeasuring = 7,
};
// The status bar panels MapWindow fills: coordinates in km, zone, comuna (or
// the measured distance while measuring), latitude and longitude.
constexpr int kStatusPanelCount = 4;
constexpr int kGeographicPanel = 3;

constexpr Colour kBackgroundColour = 0xE0E0E0;  // (224, 224, 224)
constexpr Colour kCrossMarkerColour = 0x800080;

class MapWindow : public MapView {
 public:
  // Builds the state in the start-up order: display contexts, view history,
  // map, raster, then the zone and comuna tables (with their messages).
  // The three canvases belong to the images of the window; they must outlive
  // this object and keep their size unless Resize/ResizeOverview is called.
  MapWindow(Canvas& map, Canvas& overview, Canvas& legend);
  ~MapWindow() override;
  MapWindow(const MapWindow&) = delete;
  MapWindow& operator=(const MapWindow&) = delete;

  bool Busy() const { return interactionMode != kModeIdle; }

  void LoadRegion(const std::string& directory);
  void DrawMap() override;
  void PresentNow() override {
    if (presentNow) presentNow();
  }
  // Draws the map around the UTM point (X, Y), sizeMetres across its shorter
  // side, on another canvas, with the cross marker on the point and the scale
  // bar; the window's own view and image stay as they were. False without a
  // region or when the point lies off the map.
  // used, when given, receives the display context the excerpt was drawn with.
  bool DrawExcerpt(Canvas& canvas, double X, double Y, double sizeMetres, DisplayContext* used = nullptr);
  void DrawOverview();
  void ToggleOverviewFrame() override;
  void ShowWholeRegion();
  void DrawLegend();
  // The labels of the six legend entries, top to bottom.
  static std::vector<std::string> LegendLabels();
  void DrawLegendEntry(int x, int y, bool box, Colour colour, BrushStyle brush, PenStyle pen,
                       const std::string& label);

  // Runs op between the erase and the redraw of the overview frame; redraws
  // the map when op returns true.
  void ChangeView(const std::function<bool()>& op);

  void DispatchCommand(int source, int command, int x, int y);
  void FullExtent();  // "View Full Edit Extent": not through the dispatcher
  void MouseMove(int x, int y);
  void MouseDown(bool left, bool right, int x, int y);
  // A left button release: while the rubber band is out, a release away
  // from where it started completes the rectangle as a second click would
  // (press, drag, release); at the starting pixel the band stays for the click.
  void MouseUp(bool left, int x, int y);
  // Mouse wheel over the map: each step in halves (out doubles) the window
  // around the pointer, keeping the ground under it in place; recorded in the
  // view history like every other view change.
  void WheelZoom(int x, int y, int steps);
  // The map image now has this size (its canvas was resized and cleared).
  void Resize();

  // Check boxes: the new state of the clicked box; the other one is unchecked
  // when this one is checked. Redraws.
  void SetShowComunas(bool checked);
  void SetShowZonas(bool checked);

  // What the point query and the place search see of the window.
  bool RegionLoaded() const override { return regionLoaded; }
  DisplayContext& MainContext() override { return mainContext; }
  PvVistas& Views() override { return vistas; }
  int ImageWidth() const override { return Width(); }
  int ImageHeight() const override { return Height(); }
  QueryContext Query() { return QueryContext{map.get(), raster.get(), nullptr, &zoneTable, &comunaTable}; }

  // Where reports are written (the report window); without one, a click and
  // "Confirmar Valor" only mark the point.
  ReportWriter* reportWriter = nullptr;

  // Hooks to the point query, place search and typed-point command, set by the
  // constructor to the viewer's own; tests may replace them.
  std::function<void(double utmX, double utmY)> reportAtPoint;
  std::function<void()> placeSearch;
  std::function<void()> queryTypedPoint;
  // Fills the zone and comuna panel texts for a UTM point.
  std::function<void(double utmX, double utmY, std::string& zone, std::string& comuna)> zoneAndComunaAt;
  // Called whenever a status panel text changed.
  std::function<void()> statusChanged;
  // Paints the images on screen at once (the window sets it); called before
  // every modal window the map window's commands open.
  std::function<void()> presentNow;

  int Width() const { return mapCanvas_.Width(); }
  int Height() const { return mapCanvas_.Height(); }
  Canvas& MapCanvas() { return mapCanvas_; }

  int interactionMode = kModeIdle;
  PvVistas vistas;
  bool regionLoaded = false;
  Rect rubberBand;
  DisplayContext mainContext;
  DisplayContext overviewContext;
  DrawingSettings drawingSettings;
  std::unique_ptr<PvMap> map;
  std::unique_ptr<PeTiffFile> raster;  // "MODETP.tif" with the viewer's georeference
  ZoneTable zoneTable{};
  ComunaTable comunaTable;
  bool showComunas = false;
  bool showZonas = false;
  std::string statusPanels[kStatusPanelCount];
  bool showScaleBar = true;
  ScaleBar scaleBar;  // as last drawn on the map image
  DistanceMeasure measure;
  int lastMouseX = 0;
  int lastMouseY = 0;
  // Forgets the last mouse position, so the next move updates the coordinate
  // panel even at the same pixel; done at every region load and redraw, as
  // the pixel then stands for another point.
  void ForgetMousePosition();

 private:
  void InitDisplayContexts();
  void SetStatus(int panel, const std::string& text);
  void DrawFocus(const Rect& rect);
  // The coverages, then the scale bar, on the main context's canvas.
  void DrawLayers();
  void MeasureCommand(int command, bool fromMap, int x, int y);

  Canvas& mapCanvas_;
  Canvas& overviewCanvas_;
  Canvas& legendCanvas_;
};

}  // namespace atacor
