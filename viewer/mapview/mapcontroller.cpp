// Behaviour of the main window that does not depend on widgets.
#include "viewer/mapview/mapcontroller.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>

#include "platform/ui.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/cover.h"
#include "viewer/query/geographic.h"
#include "viewer/mapview/centretool.h"
#include "viewer/mapview/measuretool.h"
#include "viewer/query/typedpoint.h"
#include "viewer/mapview/zoomwindowtool.h"
#include "viewer/report/reporttext.h"
#include "viewer/search/placesearch.h"

namespace atacor {

namespace {

constexpr Colour Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kOverviewFrameColour = Rgb(255, 255, 48);

}  // namespace

const std::array<RegionEntry, 13> kRegionTable = {{
    {"I de TARAPACA", "REGIONES\\1ERA", "I de TARAPACA"},
    {"II de ANTOFAGASTA", "REGIONES\\2DA", "II de ANTOFAGASTA"},
    {"III de ATACAMA", "REGIONES\\3RA", "III de ATACAMA"},
    {"IV de COQUIMBO", "REGIONES\\4TA", "IV de COQUIMBO"},
    {"V de VALPARAISO y XIII METROPOLITANA", "REGIONES\\5_METRO", "V de VALPARAISO y XIII REGION METROPOLITANA"},
    {"VI deL Gral. LIB. BERNARDO O'HIGGINS", "REGIONES\\6TA", "VI deL Gral. LIB. BERNARDO O'HIGGINS"},
    {"VII del MAULE", "REGIONES\\7MA", "VII del MAULE"},
    {"VIII del BIO-BIO", "REGIONES\\8VA", "VIII del BIO-BIO"},
    {"IX de LA ARAUCANIA", "REGIONES\\9NA", "IX de LA ARAUCANIA"},
    {"X de LOS LAGOS", "REGIONES\\10MA", "X de LOS LAGOS"},
    {"XI de AYSEN", "REGIONES\\11VA", "XI de AYSEN"},
    {" XII de MAGALLANES", "REGIONES\\12VA", "XII de MAGALLANES"},
    {"Todo Chile", "Chile", "CHILE"},
}};

MapController::MapController(Canvas& map, Canvas& overview, Canvas& legend)
    : mapCanvas_(map), overviewCanvas_(overview), legendCanvas_(legend) {
  InitDisplayContexts();
  vistas_.Reset();
}

MapController::~MapController() {
  if (data_.map.IsOpen) data_.map.Close();
}

void MapController::InitDisplayContexts() {
  tool_.reset();
  DisplayContext& main = data_.displayContext;
  InitDisplayContext(main, &mapCanvas_, mapCanvas_.Width(), mapCanvas_.Height());
  overviewContext_ = main;
  overviewContext_.canvas = &overviewCanvas_;
  overviewContext_.pixelHeight = overviewCanvas_.Height();
  overviewContext_.pixelWidth = overviewCanvas_.Width();
  data_.drawingSettings.closureTolerance = 0.01f;
  data_.drawingSettings.squaredClosureTolerance =
      data_.drawingSettings.closureTolerance * data_.drawingSettings.closureTolerance;
}

bool MapController::LoadRegion(const std::string& directory) {
  if (Busy()) return regionLoaded_;
  WaitCursor wait(CurrentUi());
  ForgetMousePosition();
  if (data_.map.IsOpen) data_.map.Close();
  regionLoaded_ = false;
  InitDisplayContexts();
  vistas_.Reset();
  if (!data_.LoadRegion(directory)) return false;
  regionLoaded_ = true;

  SetContextExtent(data_.map, overviewContext_);
  FitWindow(overviewCanvas_.Width(), overviewCanvas_.Height(), overviewContext_.extentXMin,
            overviewContext_.extentXMax, overviewContext_.extentYMin, overviewContext_.extentYMax, overviewContext_);
  if (PvCover* zones = data_.map.Cover(kIsoevapo)) zones->Arcs().SetPalette("Zonas.clr");

  ClearImage(legendCanvas_, kBackgroundColour);
  DrawLegend();
  DrawOverview();
  ShowWholeRegion();
  return true;
}

void MapController::SetFill(MapFill fill) {
  fill_ = fill;
  DrawMap();
}

void MapController::ZoomTo(const WorldRect& rect) { ZoomTo(std::span(&rect, 1)); }

void MapController::ZoomTo(std::span<const WorldRect> rects) {
  if (!regionLoaded_) return;
  ChangeView([&] {
    for (const WorldRect& r : rects) vistas_.ZoomToRect(Width(), Height(), MainContext(), r.xMin, r.xMax, r.yMin, r.yMax);
    return true;
  });
}

void MapController::CentreOn(double x, double y) {
  ChangeView([&] { return vistas_.CentreOn(Width(), Height(), MainContext(), x, y); });
}

void MapController::DrawMap() {
  if (!regionLoaded_) return;
  WaitCursor wait(CurrentUi());
  ForgetMousePosition();
  DrawLayers();
  scaleBar_ = showScaleBar_ ? DrawScaleBar(MainContext()) : ScaleBar{};
  if (tool_) tool_->Redrawn();
}

bool MapController::DrawExcerpt(Canvas& canvas, double X, double Y, double sizeMetres, DisplayContext* used) {
  if (!regionLoaded_ || !(sizeMetres > 0)) return false;
  DisplayContext& main = data_.displayContext;
  double x = 0, y = 0;
  if (!UtmToMap(X, Y, main, x, y)) return false;
  const DisplayContext saved = main;
  main.canvas = &canvas;
  main.pixelWidth = canvas.Width();
  main.pixelHeight = canvas.Height();
  const double half = sizeMetres / 2;
  FitWindow(canvas.Width(), canvas.Height(), x - half, x + half, y - half, y + half, main);
  bool drawn = main.scaleX > 0;
  if (drawn) {
    DrawLayers();
    Point pixel = WorldToPixel(x, y, main);
    DrawCrossMarker(pixel.x, pixel.y, main, kCrossMarkerColour);
    DrawScaleBar(main);
  }
  if (used) *used = main;
  main = saved;
  return drawn;
}

void MapController::DrawLayers() {
  DisplayContext& main = data_.displayContext;
  ClearImage(*main.canvas, kBackgroundColour);
  FillWorldRect(main, kWhite, main.extentXMin, main.extentXMax, main.extentYMin, main.extentYMax);

  PvMap& map = data_.map;
  auto fill = [](int index) { return kRegionCovers[index].fill; };
  if (PvCover* c = map.Cover(kCascoUr)) c->Fill(fill(kCascoUr));
  if (fill_ == MapFill::kComunas)
    if (PvCover* c = map.Cover(kComunas)) c->FillByPalette();
  if (fill_ == MapFill::kZonas)
    if (PvCover* c = map.Cover(kIsoevapo)) c->FillByPalette();
  if (PvCover* c = map.Cover(kHidro)) c->FillWhereValue(fill(kHidro), 7, 9);
  if (PvCover* c = map.Cover(kSalares)) c->FillWhereValue(fill(kSalares), -1, -1);

  // The salt flats' outline goes under all the others.
  if (PvCover* c = map.Cover(kSalares)) c->Draw(kRegionCovers[kSalares].outline);
  for (int index = 0; index < static_cast<int>(kRegionCovers.size()); ++index)
    if (index != kSalares)
      if (PvCover* c = map.Cover(index)) c->Draw(kRegionCovers[index].outline);
}

void MapController::DrawOverview() {
  ClearImage(overviewCanvas_, kBackgroundColour);
  FillWorldRect(overviewContext_, kWhite, overviewContext_.extentXMin, overviewContext_.extentXMax,
                overviewContext_.extentYMin, overviewContext_.extentYMax);
  if (PvCover* c = data_.map.Cover(kComunas)) c->DrawInto(kRegionCovers[kComunas].outline, overviewContext_);
  FrameWorldRect(overviewContext_, Rgb(255, 0, 0), PenStyle::Solid, 1, PenMode::Copy, overviewContext_.gridXMin,
                 overviewContext_.gridXMax, overviewContext_.gridYMin, overviewContext_.gridYMax);
}

void MapController::ToggleOverviewFrame() {
  // Before any region there is no frame to show (only a degenerate one in a corner).
  if (!regionLoaded_) return;
  const DisplayContext& main = data_.displayContext;
  FrameWorldRect(overviewContext_, kOverviewFrameColour, PenStyle::Solid, 2, PenMode::Xor, main.windowXMin,
                 main.windowXMax, main.windowYMin, main.windowYMax);
}

void MapController::ShowWholeRegion() {
  ChangeView([this] { return vistas_.ShowFullExtent(Width(), Height(), data_.displayContext); });
}

void MapController::DrawLegend() {
  // One entry every 20 pixels (of the legend at 100 %; DrawLegendEntry scales
  // them to the canvas), in the loader's order of the covers that have one.
  int y = 10;
  for (const RegionCover& cover : kRegionCovers) {
    if (!cover.legendLabel) continue;
    DrawLegendEntry(6, y, cover.legendBox, cover.legendBox ? cover.fill : cover.outline, cover.legendLabel);
    y += 20;
  }
}

std::vector<std::string> MapController::LegendLabels() {
  std::vector<std::string> labels;
  for (const RegionCover& cover : kRegionCovers)
    if (cover.legendLabel) labels.push_back(cover.legendLabel);
  return labels;
}

void MapController::DrawLegendEntry(int x, int y, bool box, Colour colour, const std::string& label) {
  Canvas& c = legendCanvas_;
  // A canvas of device pixels (twice as many at 200 %) gets the same legend
  // drawn at its own resolution; the text keeps its size through the canvas.
  const double ratio = c.PixelRatio();
  auto px = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
  const int line = std::max(1, px(1));
  Rect swatch{px(x), px(y - 4), px(x + 12), px(y + 4)};
  c.SetPenColour(colour);
  c.SetPenWidth(line);
  c.SetPenMode(PenMode::Copy);
  c.SetPenStyle(PenStyle::Solid);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColour(kWhite);
  c.FillRect(swatch);
  c.SetBrushColour(colour);
  if (box) {
    c.FillRect(swatch);
  } else {
    const Point zigzag[] = {{px(x), px(y)}, {px(x + 4), px(y - 3)}, {px(x + 8), px(y + 3)}, {px(x + 12), px(y)}};
    c.Polyline(zigzag, 4);
  }
  c.SetPenColour(0);
  c.SetPenWidth(line);
  c.SetBrushColour(kBackgroundColour);
  c.SetFontColour(0);
  c.TextOut(px(x + 18), px(y - 10), label);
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
    if (command == Command::kLeftPress && fromMap)
      DisarmWhenDone(tool_->Press(x, y));
    else if (command == Command::kMouseMove && fromMap)
      DisarmWhenDone(tool_->Move(x, y));
    else if (command == Command::kRightPress)
      Cancel();
    return;
  }
  const int W = Width(), H = Height();
  ToolHost& host = *this;  // what an armed tool is given
  switch (command) {
    case Command::kPanUp: ChangeView([&] { return vistas_.PanUp(W, H, MainContext()); }); break;
    case Command::kPanRight: ChangeView([&] { return vistas_.PanRight(W, H, MainContext()); }); break;
    case Command::kPanDown: ChangeView([&] { return vistas_.PanDown(W, H, MainContext()); }); break;
    case Command::kPanLeft: ChangeView([&] { return vistas_.PanLeft(W, H, MainContext()); }); break;
    case Command::kZoomIn:
      ChangeView([&] {
        vistas_.ZoomIn(W, H, MainContext());
        return true;
      });
      break;
    case Command::kZoomOut: ChangeView([&] { return vistas_.ZoomOut(W, H, MainContext()); }); break;
    case Command::kPreviousView: ChangeView([&] { return vistas_.PreviousView(W, H, MainContext()); }); break;
    case Command::kNextView: ChangeView([&] { return vistas_.NextView(W, H, MainContext()); }); break;
    case Command::kZoomWindow: tool_ = std::make_unique<ZoomWindowTool>(host); break;
    case Command::kCentre: tool_ = std::make_unique<CentreTool>(host); break;
    case Command::kMeasure: tool_ = std::make_unique<MeasureTool>(host); break;
    case Command::kLeftPress: {
      double X = 0, Y = 0;
      if (fromMap && PixelToUtm(x, y, MainContext(), X, Y)) ReportMarked({x, y}, X, Y);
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
  tool_->Cancel();
  tool_.reset();
}

void MapController::ReportMarked(Point pixel, double X, double Y) {
  DrawCrossMarker(pixel.x, pixel.y, MainContext(), kCrossMarkerColour);
  PresentNow();
  if (reportWriter_) ReportAtPoint(Query(), X, Y, *reportWriter_, CurrentUi());
  DrawCrossMarker(pixel.x, pixel.y, MainContext(), kCrossMarkerColour);
}

void MapController::QueryTypedPoint() {
  if (!reportWriter_) return;
  std::optional<TypedPoint> point = AskTypedPoint(MainContext(), CurrentUi());
  if (!point) return;
  ZoomTo(WorldRect::Around(point->x, point->y, kTypedPointHalfSide));
  ReportMarked(WorldToPixel(point->x, point->y, MainContext()), point->X, point->Y);
}

void MapController::FullExtent() {
  ChangeView([this] {
    vistas_.ShowFullExtent(Width(), Height(), MainContext());
    return true;
  });
}

void MapController::WheelZoom(int x, int y, int steps) {
  if (!regionLoaded_ || Busy() || steps == 0 || MainContext().scaleX <= 0 || MainContext().scaleY <= 0) return;
  double px = 0, py = 0;
  PixelToWorld(x, y, MainContext(), px, py);
  double factor = steps > 0 ? 1.0 / (1 << std::min(steps, 8)) : double(1 << std::min(-steps, 8));
  double w = Width() / MainContext().scaleX * factor;
  double h = Height() / MainContext().scaleY * factor;
  // Keep the pointer's ground point at the same fraction of the window.
  double fx = double(x) / std::max(Width(), 1);
  double fy = double(Height() - y) / std::max(Height(), 1);
  double xMin = px - fx * w, yMin = py - fy * h;
  if (steps < 0 && MainContext().windowXMin <= MainContext().extentXMin && MainContext().windowXMax >= MainContext().extentXMax &&
      MainContext().windowYMin <= MainContext().extentYMin && MainContext().windowYMax >= MainContext().extentYMax)
    return;  // already showing everything
  ZoomTo(WorldRect{.xMin = xMin, .yMin = yMin, .xMax = xMin + w, .yMax = yMin + h});
}

void MapController::SetStatus(int panel, const std::string& text) {
  if (statusPanels_[panel] == text) return;
  statusPanels_[panel] = text;
  if (statusChanged_) statusChanged_();
}

void MapController::MouseMove(int x, int y) {
  if (!regionLoaded_) return;
  double X = 0, Y = 0;
  bool inside = PixelToUtm(x, y, MainContext(), X, Y);
  if (x != lastMouseX_ || y != lastMouseY_) {
    if (inside) {
      char text[96];
      std::snprintf(text, sizeof text, "X= %.2lf , Y= %.2lf", X * 0.001, Y * 0.001);
      SetStatus(0, text);
      double lon = 0, lat = 0;
      SetStatus(kGeographicPanel, UtmToLonLat(X, Y, lon, lat) ? FormatLatLonDms(lon, lat) : "");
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
    QueryContext query = Query();
    SetStatus(1, ZoneTextAt(query, X, Y));
    SetStatus(2, ComunaNameAt(query, X, Y));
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
  MainContext().pixelHeight = mapCanvas_.Height();
  MainContext().pixelWidth = mapCanvas_.Width();
  if (data_.map.IsOpen) ChangeView([this] {
      vistas_.RescaleViews(Width(), Height(), MainContext());
      return true;
    });
}

void MapController::SetShowComunas(bool checked) {
  if (checked)
    fill_ = MapFill::kComunas;
  else if (fill_ == MapFill::kComunas)
    fill_ = MapFill::kNone;
  DrawMap();
}

void MapController::SetShowZonas(bool checked) {
  if (checked)
    fill_ = MapFill::kZonas;
  else if (fill_ == MapFill::kZonas)
    fill_ = MapFill::kNone;
  DrawMap();
}

}  // namespace atacor
