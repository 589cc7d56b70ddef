// The main window's controller, without widgets: region loading, the three
// redraw routines, the legend, the command dispatcher with the armed tool,
// the view change, the mouse read-out and the resize. The Qt form (TFormPpal)
// owns one MapController and forwards its events here. Its pictures are drawn
// from render jobs by mappictures.h, as atacor-cli render draws its own, so
// screen and file show the same map.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/drawing/scalebar.h"
#include "viewer/drawing/vistas.h"
#include "viewer/drawing/worldrect.h"
#include "viewer/mapdata/map.h"
#include "viewer/mapview/commands.h"
#include "viewer/mapview/mappictures.h"
#include "viewer/mapview/tool.h"
#include "viewer/query/pointquery.h"
#include "viewer/query/querydata.h"
#include "viewer/query/regions.h"
#include "viewer/report/reportwriter.h"

namespace atacor {


// The status bar panels MapController fills: coordinates in km, zone, comuna (or
// the measured distance while measuring), latitude and longitude.
constexpr int kStatusPanelCount = 4;
constexpr int kGeographicPanel = 3;

class MapController : private ToolHost {
 public:
  // Builds the state in the start-up order: the query data (map, raster,
  // then the zone and comuna tables with their messages), the jobs of the
  // map image and the overview, and view history. The three canvases belong to the images of the window;
  // they must outlive this object and keep their size unless Resize is called.
  MapController(Canvas& map, Canvas& overview, Canvas& legend);
  ~MapController() override;
  MapController(const MapController&) = delete;
  MapController& operator=(const MapController&) = delete;

  // Load a region (legend, overview and the whole region drawn; false when it
  // cannot be opened; an armed tool is cancelled first), choose the fill (redraws a loaded region) and the
  // scale bar, and draw the map image again.
  bool LoadRegion(const std::string& directory);
  void SetFill(MapFill fill);
  MapFill Fill() const { return view_.fill; }
  void SetScaleBarShown(bool shown) { showScaleBar_ = shown; }
  void DrawMap();
  // Shows at least the map-coordinate rectangle, fitted to the image, as a
  // view recorded in the history (nothing without a region). Every change of
  // the view takes the same steps (ChangeView): the overview frame is erased,
  // the view changes through the history, the map is redrawn and the frame
  // drawn at the new window.
  void ZoomTo(const WorldRect& rect) override;
  // Records each rectangle as a view in turn and shows the last; redraws even
  // when there is none.
  void ZoomTo(std::span<const WorldRect> rects);
  // The scale bar as last drawn on the map image.
  const ScaleBar& LastScaleBar() const { return scaleBar_; }
  // Paints the images on screen at once (the window sets it); called before
  // every modal window the map window's commands open.
  void SetPresenter(std::function<void()> present) { presentNow_ = std::move(present); }
  void PresentNow() {
    if (presentNow_) presentNow_();
  }
  // The excerpt of the loaded region around the UTM point (X, Y), sizeMetres
  // across the canvas's shorter side, with the map image's fill: its job
  // (ExcerptJob), nothing without a region or when the point lies off the map.
  std::optional<RenderJob> ExcerptJob(const Canvas& canvas, double X, double Y, double sizeMetres) const;
  // Draws that excerpt on the canvas (mappictures.h DrawExcerpt); false when
  // there is none. The window's own view and image stay as they were.
  bool DrawExcerpt(Canvas& canvas, double X, double Y, double sizeMetres);

  // Where a click and "Confirmar Valor" write their report (the report
  // window); without one they only mark the point.
  void SetReportWriter(ReportWriter* writer) { reportWriter_ = writer; }
  // The map image's pixel of the point whose report (or message) is open,
  // marked by the cross; none otherwise.
  std::optional<Point> MarkedPixel() const { return marked_; }
  // Called whenever a status panel text changed.
  void SetStatusListener(std::function<void()> listener) { statusChanged_ = std::move(listener); }
  const std::string& StatusText(int panel) const { return statusPanels_[panel]; }

  // The main window's events.
  bool Busy() const { return tool_ != nullptr; }
  InteractionMode Mode() const { return tool_ ? tool_->Mode() : InteractionMode::kIdle; }
  // Without a region every command is ignored. Idle, the navigation commands
  // change the view, the tool commands arm their tool, a left press on the
  // map reports the point. An armed tool receives the map image's presses
  // and moves; a right press cancels it; the place search and the typed
  // point cancel it and go ahead; the other commands wait for it.
  void DispatchCommand(CommandSource source, Command command, int x, int y);
  void FullExtent();  // "View Full Edit Extent": not through the dispatcher
  void MouseMove(int x, int y);
  void MouseDown(bool left, bool right, int x, int y);
  // Where the pointer was last seen over the map image.
  Point LastMouse() const { return {lastMouseX_, lastMouseY_}; }
  // A left button release goes to the armed tool (the zoom window completes
  // a dragged rectangle).
  void MouseUp(bool left, int x, int y);
  // Mouse wheel over the map: each step in halves (out doubles) the window
  // around the pointer, keeping the ground under it at the pointer's pixel,
  // even where the window then reaches past the map's edges; recorded in the
  // view history as an exact view. Zooming out ends at the whole map.
  void WheelZoom(int x, int y, int steps);
  // The map image now has this size (its canvas was resized and cleared).
  void Resize();
  // Check boxes: the new state of the clicked box; the other one is unchecked
  // when this one is checked. Redraws.
  void SetShowComunas(bool checked);
  void SetShowZonas(bool checked);
  void ToggleOverviewFrame();

  bool RegionLoaded() const { return regionLoaded_; }
  // The map image's job: its view, size and fill.
  const RenderJob& MainJob() const { return view_; }
  PvVistas& Views() { return vistas_; }
  // The legend, cleared first, with the key of the zones while they fill the
  // map (mappictures.h DrawZoneKey), and the size at 100 % it needs for it.
  void DrawLegend();
  LegendExtent LegendExtentNow();
  // The map, raster and tables the queries read.
  QueryData& Data() { return data_; }
  QueryContext Query() { return data_.Context(); }

 private:
  // The jobs of both images as before any region, at their canvases' sizes.
  void ResetJobs();
  void ShowWholeRegion();
  // The view change: runs op, an operation on the view history, between the
  // erase and the redraw of the overview frame; redraws the map when op
  // returns true.
  void ChangeView(const std::function<bool()>& op);
  // What the tools see.
  const RenderJob& View() const override { return view_; }
  Canvas& MapCanvas() override { return mapCanvas_; }
  void CentreOn(double x, double y) override;
  void SetStatus(int panel, const std::string& text) override;
  // The armed tool's answer to an event: done, it leaves and the window is idle.
  void DisarmWhenDone(ToolState state);
  // The right press while a tool is armed, and what else ends it.
  void Cancel();
  // The point query of a left press and of "Confirmar Valor": the cross
  // marker on the pixel while the report of the UTM point is open.
  void ReportMarked(Point pixel, double X, double Y);
  // "Confirmar Valor": asks for a point, zooms to 40 km around it and reports it.
  void QueryTypedPoint();
  // The status panels for a UTM point: its kilometres and latitude and
  // longitude, and the zone and comuna under it (the comuna's panel keeps a
  // measured distance until the next click or measure).
  void ShowCoordinates(double X, double Y);
  void ShowPlace(double X, double Y);
  void ShowPointStatus(double X, double Y);
  // Forgets the last mouse position, so the next move updates the coordinate
  // panel even at the same pixel; done at every region load and redraw, as
  // the pixel then stands for another point.
  void ForgetMousePosition();
  int Width() const { return mapCanvas_.Width(); }
  int Height() const { return mapCanvas_.Height(); }

  Canvas& mapCanvas_;
  Canvas& overviewCanvas_;
  Canvas& legendCanvas_;
  QueryData data_;
  RenderJob view_;      // the map image's: its view, size and fill
  RenderJob overview_;  // the overview's
  PvVistas vistas_;
  ReportWriter* reportWriter_ = nullptr;
  std::function<void()> statusChanged_;
  std::function<void()> presentNow_;
  std::unique_ptr<Tool> tool_;  // the armed mode; none while idle
  bool regionLoaded_ = false;
  std::string statusPanels_[kStatusPanelCount];
  std::optional<Point> marked_;
  bool keepDistance_ = false;  // the distance panel holds the last measure
  bool showScaleBar_ = true;
  ScaleBar scaleBar_;
  int lastMouseX_ = 0;
  int lastMouseY_ = 0;
};

}  // namespace atacor
