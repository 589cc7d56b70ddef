// Behaviour of the main window that does not depend on widgets.
#include "viewer/mapview/mapcontroller.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>

#include "platform/ui.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/query/geographic.h"
#include "viewer/mapview/centretool.h"
#include "viewer/mapview/measuretool.h"
#include "viewer/query/offregion.h"
#include "viewer/query/typedpoint.h"
#include "viewer/mapview/zoomwindowtool.h"
#include "viewer/report/reporttext.h"
#include "viewer/search/placesearch.h"

namespace atacor {

namespace {

constexpr Colour Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr Colour kOverviewFrameColour = Rgb(255, 255, 48);

}  // namespace

MapController::MapController(Canvas& map, Canvas& overview, Canvas& legend)
    : mapCanvas_(map), overviewCanvas_(overview), legendCanvas_(legend) {
  ResetJobs();
  vistas_.Reset();
}

MapController::~MapController() {
  if (data_.map.IsOpen) data_.map.Close();
}

void MapController::ResetJobs() {
  tool_.reset();
  view_ = MakeRenderJob({}, 0, 0, mapCanvas_.Width(), mapCanvas_.Height(), mapCanvas_.PixelRatio(), view_.fill);
  overview_ = MakeRenderJob({}, 0, 0, overviewCanvas_.Width(), overviewCanvas_.Height(), overviewCanvas_.PixelRatio());
}

bool MapController::LoadRegion(const std::string& directory) {
  // Choosing a region ends an armed tool.
  if (tool_) Cancel();
  WaitCursor wait(CurrentUi());
  ForgetMousePosition();
  // What the panels showed belongs to the old map.
  keepDistance_ = false;
  for (int panel = 0; panel < kStatusPanelCount; ++panel) SetStatus(panel, "");
  if (data_.map.IsOpen) data_.map.Close();
  regionLoaded_ = false;
  ResetJobs();
  vistas_.Reset();
  if (!data_.LoadRegion(directory)) return false;
  regionLoaded_ = true;

  view_ = RenderJobFor(data_.map, view_.pixelWidth, view_.pixelHeight, view_.pixelRatio, view_.fill);
  overview_ = OverviewJob(data_.map, overviewCanvas_);
  UseRegionPalettes(data_.map);

  DrawLegend();
  DrawOverview(data_.map, overview_, overviewCanvas_);
  ShowWholeRegion();
  return true;
}

void MapController::SetFill(MapFill fill) {
  view_.fill = fill;
  DrawMap();
  DrawLegend();
}

void MapController::ZoomTo(const WorldRect& rect) { ZoomTo(std::span(&rect, 1)); }

void MapController::ZoomTo(std::span<const WorldRect> rects) {
  if (!regionLoaded_) return;
  ChangeView([&] {
    for (const WorldRect& r : rects) vistas_.ZoomToRect(view_, r);
    return true;
  });
}

void MapController::CentreOn(double x, double y) {
  ChangeView([&] { return vistas_.CentreOn(view_, x, y); });
}

void MapController::DrawMap() {
  if (!regionLoaded_) return;
  WaitCursor wait(CurrentUi());
  ForgetMousePosition();
  DrawMapPicture(data_.map, view_, mapCanvas_);
  scaleBar_ = showScaleBar_ ? DrawScaleBar(view_, mapCanvas_) : ScaleBar{};
  if (tool_) tool_->Redrawn();
}

std::optional<RenderJob> MapController::ExcerptJob(const Canvas& canvas, double X, double Y,
                                                   double sizeMetres) const {
  if (!regionLoaded_) return std::nullopt;
  return atacor::ExcerptJob(data_.map, canvas, view_.fill, X, Y, sizeMetres);
}

bool MapController::DrawExcerpt(Canvas& canvas, double X, double Y, double sizeMetres) {
  const std::optional<RenderJob> job = ExcerptJob(canvas, X, Y, sizeMetres);
  if (!job) return false;
  atacor::DrawExcerpt(data_.map, *job, canvas, X, Y);
  return true;
}

void MapController::ToggleOverviewFrame() {
  // Before any region there is no frame to show (only a degenerate one in a corner).
  if (!regionLoaded_) return;
  FrameWorldRect(overview_, overviewCanvas_, FramePen{kOverviewFrameColour, PenStyle::Solid, 2, PenMode::Xor},
                 view_.window);
}

void MapController::ShowWholeRegion() {
  ChangeView([this] { return vistas_.ShowFullExtent(view_); });
}

namespace {

// The zone palette whose key the legend shows: while the zones fill the map.
const PvPaleta* ZoneKeyPalette(PvMap& map, MapFill fill) {
  if (fill != MapFill::kZonas) return nullptr;
  PvCover* zones = map.Cover(kIsoevapo);
  return zones ? &zones->Arcs().Palette() : nullptr;
}

}  // namespace

void MapController::DrawLegend() {
  ClearImage(legendCanvas_, kBackgroundColour);
  if (!regionLoaded_) return;
  atacor::DrawLegend(legendCanvas_);
  if (const PvPaleta* zones = ZoneKeyPalette(data_.map, view_.fill)) DrawZoneKey(legendCanvas_, *zones);
}

LegendExtent MapController::LegendExtentNow() {
  return LegendExtentFor(regionLoaded_ ? ZoneKeyPalette(data_.map, view_.fill) : nullptr);
}

void MapController::ChangeView(const std::function<bool()>& op) {
  if (vistas_.HasCurrent()) ToggleOverviewFrame();
  if (op()) DrawMap();
  ToggleOverviewFrame();
}

void MapController::DispatchCommand(CommandSource source, Command command, int x, int y) {
  if (!regionLoaded_) return;
  const bool fromMap = source == CommandSource::kMapImage;
  if (tool_) {
    // The menu's commands and the place search end the tool and go ahead;
    // the map's own buttons wait for it.
    const bool endsTheTool = command == Command::kPlaceSearch || command == Command::kTypedPoint;
    if (command == Command::kLeftPress && fromMap)
      DisarmWhenDone(tool_->Press(x, y));
    else if (command == Command::kMouseMove && fromMap)
      DisarmWhenDone(tool_->Move(x, y));
    else if (command == Command::kRightPress || endsTheTool)
      Cancel();
    if (!endsTheTool) return;
  }
  ToolHost& host = *this;  // what an armed tool is given
  switch (command) {
    case Command::kPanUp: ChangeView([&] { return vistas_.PanUp(view_); }); break;
    case Command::kPanRight: ChangeView([&] { return vistas_.PanRight(view_); }); break;
    case Command::kPanDown: ChangeView([&] { return vistas_.PanDown(view_); }); break;
    case Command::kPanLeft: ChangeView([&] { return vistas_.PanLeft(view_); }); break;
    case Command::kZoomIn:
      ChangeView([&] {
        vistas_.ZoomIn(view_);
        return true;
      });
      break;
    case Command::kZoomOut: ChangeView([&] { return vistas_.ZoomOut(view_); }); break;
    case Command::kPreviousView: ChangeView([&] { return vistas_.PreviousView(view_); }); break;
    case Command::kNextView: ChangeView([&] { return vistas_.NextView(view_); }); break;
    case Command::kZoomWindow: tool_ = std::make_unique<ZoomWindowTool>(host); break;
    case Command::kCentre: tool_ = std::make_unique<CentreTool>(host); break;
    case Command::kMeasure:
      keepDistance_ = false;
      tool_ = std::make_unique<MeasureTool>(host);
      break;
    case Command::kLeftPress: {
      double X = 0, Y = 0;
      if (!fromMap) break;
      keepDistance_ = false;
      if (PixelToUtm(x, y, view_, X, Y)) {
        ShowPlace(X, Y);
        ReportMarked({x, y}, X, Y);
      }
      break;
    }
    case Command::kPlaceSearch: {
      PresentNow();
      std::optional<std::vector<WorldRect>> views = SearchPlace(data_.map, data_.comunas, CurrentUi());
      if (views) ZoomTo(*views);
      break;
    }
    case Command::kTypedPoint: QueryTypedPoint(); break;
    case Command::kMouseMove:
    case Command::kRightPress: break;
  }
}

void MapController::DisarmWhenDone(ToolState state) {
  if (state == ToolState::kDone) tool_.reset();
}

void MapController::Cancel() {
  // The measured length stays in its panel until the next click or measure.
  keepDistance_ = tool_->Mode() == InteractionMode::kMeasuring;
  tool_->Cancel();
  tool_.reset();
}

void MapController::ReportMarked(Point pixel, double X, double Y) {
  DrawCrossMarker(mapCanvas_, pixel.x, pixel.y, kCrossMarkerColour);
  PresentNow();
  marked_ = pixel;
  if (reportWriter_) {
    if (std::optional<std::string> why = WhyNoReportAt(Query(), X, Y))
      CurrentUi().ShowMessage(kOffRegionCaption, *why);
    else
      ReportAtPoint(Query(), X, Y, *reportWriter_, CurrentUi());
  }
  marked_.reset();
  DrawCrossMarker(mapCanvas_, pixel.x, pixel.y, kCrossMarkerColour);
}

void MapController::QueryTypedPoint() {
  if (!reportWriter_) return;
  std::optional<TypedPoint> point = AskTypedPoint(view_, CurrentUi());
  if (!point) return;
  if (!point->onMap) return CurrentUi().ShowMessage(kOffRegionCaption, WhyOffTheMap(Query(), point->X, point->Y));
  ZoomTo(WorldRect::Around(point->x, point->y, kTypedPointHalfSide));
  // The panels tell of the typed point until the pointer moves.
  ShowPointStatus(point->X, point->Y);
  ReportMarked(WorldToPixel(point->x, point->y, view_), point->X, point->Y);
}

void MapController::FullExtent() {
  ChangeView([this] {
    vistas_.ShowFullExtent(view_);
    return true;
  });
}

void MapController::WheelZoom(int x, int y, int steps) {
  if (!regionLoaded_ || Busy() || steps == 0 || view_.scaleX <= 0 || view_.scaleY <= 0) return;
  const WorldRect& shown = view_.window;
  const WorldRect& extent = view_.extent;
  if (steps < 0 && shown.xMin <= extent.xMin && shown.xMax >= extent.xMax && shown.yMin <= extent.yMin &&
      shown.yMax >= extent.yMax)
    return;  // already showing everything
  double px = 0, py = 0;
  PixelToWorld(x, y, view_, px, py);
  const double factor = steps > 0 ? double(1 << std::min(steps, 8)) : 1.0 / (1 << std::min(-steps, 8));
  // The scale changes by the factor and the ground point under the pointer
  // stays at the pointer's pixel, wherever that puts the window.
  ViewEntry entry;
  entry.scaleX = view_.scaleX * factor;
  entry.scaleY = view_.scaleY * factor;
  entry.xMin = px - x / entry.scaleX;
  entry.yMin = py - (Height() - y) / entry.scaleY;
  // Out past the scale that shows the whole map: the whole map.
  const double wholeScale = extent.Width() > 0 && extent.Height() > 0
                                ? std::min(Width() / extent.Width(), Height() / extent.Height())
                                : 0;
  if (steps < 0 && entry.scaleX <= wholeScale) return ChangeView([&] { return vistas_.ShowFullExtent(view_); });
  ChangeView([&] { return vistas_.ShowExactView(view_, entry); });
}

void MapController::SetStatus(int panel, const std::string& text) {
  if (statusPanels_[panel] == text) return;
  statusPanels_[panel] = text;
  if (statusChanged_) statusChanged_();
}

void MapController::ShowCoordinates(double X, double Y) {
  char text[96];
  std::snprintf(text, sizeof text, "X= %.2lf , Y= %.2lf", X * 0.001, Y * 0.001);
  SetStatus(0, text);
  double lon = 0, lat = 0;
  SetStatus(kGeographicPanel, UtmToLonLat(X, Y, lon, lat) ? FormatLatLonDms(lon, lat) : "");
}

void MapController::ShowPlace(double X, double Y) {
  QueryContext query = Query();
  SetStatus(1, ZoneStatusAt(query, X, Y));
  if (!keepDistance_) SetStatus(2, ComunaNameAt(query, X, Y));
}

void MapController::ShowPointStatus(double X, double Y) {
  ShowCoordinates(X, Y);
  ShowPlace(X, Y);
}

void MapController::MouseMove(int x, int y) {
  if (!regionLoaded_) return;
  double X = 0, Y = 0;
  bool inside = PixelToUtm(x, y, view_, X, Y);
  if (x != lastMouseX_ || y != lastMouseY_) {
    if (inside) {
      ShowCoordinates(X, Y);
    } else {
      SetStatus(0, "     ");
      SetStatus(kGeographicPanel, "");
    }
    lastMouseX_ = x;
    lastMouseY_ = y;
    DispatchCommand(CommandSource::kMapImage, Command::kMouseMove, x, y);
  }
  if (Mode() == InteractionMode::kMeasuring) {
    SetStatus(1, "");  // the distance panel keeps the distance
  } else if (tool_) {
    SetStatus(1, "");
    SetStatus(2, "");
  } else if (inside) {
    ShowPlace(X, Y);
  }
}

void MapController::ForgetMousePosition() {
  lastMouseX_ = INT_MIN;
  lastMouseY_ = INT_MIN;
}

void MapController::MouseUp(bool left, int x, int y) {
  if (left && tool_) DisarmWhenDone(tool_->Release(x, y));
}

void MapController::MouseDown(bool left, bool right, int x, int y) {
  if (left)
    DispatchCommand(CommandSource::kMapImage, Command::kLeftPress, x, y);
  else if (right)
    DispatchCommand(CommandSource::kMapImage, Command::kRightPress, x, y);
}

void MapController::Resize() {
  WaitCursor wait(CurrentUi());
  view_.pixelHeight = mapCanvas_.Height();
  view_.pixelWidth = mapCanvas_.Width();
  view_.pixelRatio = mapCanvas_.PixelRatio();
  if (data_.map.IsOpen) ChangeView([this] {
      vistas_.RescaleViews(view_);
      return true;
    });
}

void MapController::SetShowComunas(bool checked) {
  if (checked)
    view_.fill = MapFill::kComunas;
  else if (view_.fill == MapFill::kComunas)
    view_.fill = MapFill::kNone;
  DrawMap();
  DrawLegend();
}

void MapController::SetShowZonas(bool checked) {
  if (checked)
    view_.fill = MapFill::kZonas;
  else if (view_.fill == MapFill::kZonas)
    view_.fill = MapFill::kNone;
  DrawMap();
  DrawLegend();
}

}  // namespace atacor
