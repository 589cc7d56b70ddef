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
#include "viewer/mapview/mapview.h"
#include "viewer/query/pointquery.h"
#include "viewer/query/querydata.h"
#include "viewer/report/reportwriter.h"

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

// What the map image fills under the outlines: nothing, the comunas or the
// zones by their palettes (the two check boxes).
enum class MapFill { kNone, kComunas, kZonas };

class MapWindow : public MapView {
 public:
  // Builds the state in the start-up order: the query data (map, raster,
  // then the zone and comuna tables with their messages), display contexts
  // and view history. The three canvases belong to the images of the window;
  // they must outlive this object and keep their size unless Resize is called.
  MapWindow(Canvas& map, Canvas& overview, Canvas& legend);
  ~MapWindow() override;
  MapWindow(const MapWindow&) = delete;
  MapWindow& operator=(const MapWindow&) = delete;

  // What atacor-cli render needs: load a region (legend, overview and the
  // whole region drawn; false when it cannot be opened), choose the fill
  // (redraws a loaded region) and the scale bar, show a map-coordinate window
  // fitted as a zoom to that rectangle, and draw the map image again.
  bool LoadRegion(const std::string& directory);
  void SetFill(MapFill fill);
  MapFill Fill() const { return fill_; }
  void SetScaleBarShown(bool shown) { showScaleBar_ = shown; }
  void ZoomToWindow(double xMin, double xMax, double yMin, double yMax);
  void DrawMap() override;
  // The scale bar as last drawn on the map image.
  const ScaleBar& LastScaleBar() const { return scaleBar_; }
  // Paints the images on screen at once (the window sets it); called before
  // every modal window the map window's commands open.
  void SetPresenter(std::function<void()> present) { presentNow_ = std::move(present); }
  void PresentNow() override {
    if (presentNow_) presentNow_();
  }
  // Draws the map around the UTM point (X, Y), sizeMetres across its shorter
  // side, on another canvas, with the cross marker on the point and the scale
  // bar; the window's own view and image stay as they were. False without a
  // region or when the point lies off the map.
  // used, when given, receives the display context the excerpt was drawn with.
  bool DrawExcerpt(Canvas& canvas, double X, double Y, double sizeMetres, DisplayContext* used = nullptr);

  // Where a click and "Confirmar Valor" write their report (the report
  // window); without one they only mark the point.
  void SetReportWriter(ReportWriter* writer) { reportWriter_ = writer; }
  // Called whenever a status panel text changed.
  void SetStatusListener(std::function<void()> listener) { statusChanged_ = std::move(listener); }
  const std::string& StatusText(int panel) const { return statusPanels_[panel]; }

  // The main window's events.
  bool Busy() const { return interactionMode_ != kModeIdle; }
  int InteractionMode() const { return interactionMode_; }
  void DispatchCommand(int source, int command, int x, int y);
  void FullExtent();  // "View Full Edit Extent": not through the dispatcher
  void MouseMove(int x, int y);
  void MouseDown(bool left, bool right, int x, int y);
  // Where the pointer was last seen over the map image.
  Point LastMouse() const { return {lastMouseX_, lastMouseY_}; }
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
  void ToggleOverviewFrame() override;

  // The labels of the legend entries, top to bottom.
  static std::vector<std::string> LegendLabels();

  // What the point query and the place search see of the window.
  bool RegionLoaded() const override { return regionLoaded_; }
  DisplayContext& MainContext() override { return data_.displayContext; }
  PvVistas& Views() override { return vistas_; }
  int ImageWidth() const override { return Width(); }
  int ImageHeight() const override { return Height(); }
  // The map, raster and tables the queries read.
  QueryData& Data() { return data_; }
  QueryContext Query() { return data_.Context(); }

 private:
  void InitDisplayContexts();
  void DrawOverview();
  void ShowWholeRegion();
  void DrawLegend();
  void DrawLegendEntry(int x, int y, bool box, Colour colour, const std::string& label);
  // Runs op between the erase and the redraw of the overview frame; redraws
  // the map when op returns true.
  void ChangeView(const std::function<bool()>& op);
  void SetStatus(int panel, const std::string& text);
  void DrawFocus(const Rect& rect);
  // Forgets the last mouse position, so the next move updates the coordinate
  // panel even at the same pixel; done at every region load and redraw, as
  // the pixel then stands for another point.
  void ForgetMousePosition();
  // The coverages on the main context's canvas.
  void DrawLayers();
  void MeasureCommand(int command, bool fromMap, int x, int y);
  int Width() const { return mapCanvas_.Width(); }
  int Height() const { return mapCanvas_.Height(); }

  Canvas& mapCanvas_;
  Canvas& overviewCanvas_;
  Canvas& legendCanvas_;
  QueryData data_;  // its display context is the map image's
  DisplayContext overviewContext_;
  PvVistas vistas_;
  ReportWriter* reportWriter_ = nullptr;
  std::function<void()> statusChanged_;
  std::function<void()> presentNow_;
  int interactionMode_ = kModeIdle;
  bool regionLoaded_ = false;
  MapFill fill_ = MapFill::kNone;
  Rect rubberBand_;
  std::string statusPanels_[kStatusPanelCount];
  bool showScaleBar_ = true;
  ScaleBar scaleBar_;
  DistanceMeasure measure_;
  int lastMouseX_ = 0;
  int lastMouseY_ = 0;
};

}  // namespace atacor
