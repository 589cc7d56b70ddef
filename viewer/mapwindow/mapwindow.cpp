// Behaviour of the main window that does not depend on widgets.
#include "viewer/mapwindow/mapwindow.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>

#include "platform/ui.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/cover.h"
#include "viewer/query/geographic.h"
#include "viewer/query/placesearch.h"

namespace atacor {

namespace {

constexpr Colour Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kOverviewFrameColour = Rgb(255, 255, 48);

// Coverage indices in the order the region loader adds them.
enum CoverIndex {
  kCaminos = 0,
  kComunas = 1,
  kHidro = 2,
  kSalares = 3,
  kIsoevapo = 4,
  kIsolin = 5,
  kLimites = 6,
  kToponimo = 7,
  kCascoUr = 8,
};

struct LegendEntry {
  int y;
  bool box;
  Colour colour;
  const char* label;
};

const LegendEntry kLegend[] = {
    {10, false, Rgb(255, 0, 0), "Red Vial"},
    {30, false, Rgb(0, 128, 0), "Comunas"},
    {50, false, Rgb(0, 0, 255), "Hidrograf\xED" "a"},
    {70, false, Rgb(192, 224, 32), "Zonas"},
    {90, false, Rgb(255, 0, 255), "Isolineas Evap."},
    {110, true, Rgb(192, 128, 192), "Cascos Urbanos"},
};

Rect Normalized(int x1, int y1, int x2, int y2) {
  Rect r;
  InitRect(r, x1, y1, x2, y2);
  return r;
}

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

MapWindow::MapWindow(Canvas& map, Canvas& overview, Canvas& legend)
    : mapCanvas_(map), overviewCanvas_(overview), legendCanvas_(legend) {
  InitDisplayContexts();
  regionLoaded = false;
  vistas.Reset();
  this->map = std::make_unique<PvMap>(mainContext, drawingSettings);
  raster = std::make_unique<PeTiffFile>("MODETP.tif");
  SetViewerGeoreference(*raster);
  ReadZoneTable(zoneTable);
  ReadComunaTable(comunaTable);

  reportAtPoint = [this](double X, double Y) {
    if (reportWriter) ReportAtPoint(Query(), X, Y, *reportWriter, CurrentUi());
  };
  queryTypedPoint = [this] {
    if (reportWriter) QueryTypedPoint(*this, Query(), *reportWriter, CurrentUi());
  };
  placeSearch = [this] { SearchPlace(*this, *this->map, comunaTable, CurrentUi()); };
  zoneAndComunaAt = [this](double X, double Y, std::string& zone, std::string& comuna) {
    QueryContext query = Query();
    zone = ZoneTextAt(query, X, Y);
    comuna = ComunaNameAt(query, X, Y);
  };
}

MapWindow::~MapWindow() {
  if (map && map->IsOpen) map->Close();
  raster.reset();
  map.reset();
}

void MapWindow::InitDisplayContexts() {
  interactionMode = kModeIdle;
  InitDisplayContext(mainContext, &mapCanvas_, mapCanvas_.Width(), mapCanvas_.Height());
  overviewContext = mainContext;
  overviewContext.canvas = &overviewCanvas_;
  overviewContext.pixelHeight = overviewCanvas_.Height();
  overviewContext.pixelWidth = overviewCanvas_.Width();
  drawingSettings.closureTolerance = 0.01f;
  drawingSettings.squaredClosureTolerance = drawingSettings.closureTolerance * drawingSettings.closureTolerance;
}

void MapWindow::LoadRegion(const std::string& directory) {
  if (Busy()) return;
  WaitCursor wait(CurrentUi());
  ForgetMousePosition();
  if (map->IsOpen) map->Close();
  regionLoaded = false;
  InitDisplayContexts();
  vistas.Reset();
  if (!OpenRegion(*map, directory)) return;
  regionLoaded = true;

  for (DisplayContext* ctx : {&mainContext, &overviewContext}) {
    ctx->extentXMin = ctx->gridXMin = map->MinX;
    ctx->extentXMax = ctx->gridXMax = map->Width;
    ctx->extentYMin = ctx->gridYMin = map->MinY;
    ctx->extentYMax = ctx->gridYMax = map->Height;
    ctx->originX = map->OriginX;
    ctx->originY = map->OriginY;
  }
  FitWindow(overviewCanvas_.Width(), overviewCanvas_.Height(), overviewContext.extentXMin,
            overviewContext.extentXMax, overviewContext.extentYMin, overviewContext.extentYMax, overviewContext);

  for (const char* name : kRegionCoverNames) map->AddCover(name);
  if (PvCover* zones = map->Cover(kIsoevapo)) zones->Arcs().SetPalette("Zonas.clr");

  ClearImage(legendCanvas_, kBackgroundColour);
  DrawLegend();
  DrawOverview();
  ShowWholeRegion();
}

void MapWindow::DrawMap() {
  if (!regionLoaded) return;
  WaitCursor wait(CurrentUi());
  ForgetMousePosition();
  DrawLayers();
  scaleBar = showScaleBar ? DrawScaleBar(mainContext) : ScaleBar{};
  // The measuring line went with the old picture; it is drawn again on the new one.
  if (interactionMode == kModeMeasuring) measure.Draw(mainContext);
}

bool MapWindow::DrawExcerpt(Canvas& canvas, double X, double Y, double sizeMetres, DisplayContext* used) {
  if (!regionLoaded || !(sizeMetres > 0)) return false;
  double x = 0, y = 0;
  if (!UtmToMap(X, Y, mainContext, x, y)) return false;
  const DisplayContext saved = mainContext;
  mainContext.canvas = &canvas;
  mainContext.pixelWidth = canvas.Width();
  mainContext.pixelHeight = canvas.Height();
  const double half = sizeMetres / 2;
  FitWindow(canvas.Width(), canvas.Height(), x - half, x + half, y - half, y + half, mainContext);
  bool drawn = mainContext.scaleX > 0;
  if (drawn) {
    DrawLayers();
    Point pixel = WorldToPixel(x, y, mainContext);
    DrawCrossMarker(pixel.x, pixel.y, mainContext, kCrossMarkerColour);
    DrawScaleBar(mainContext);
  }
  if (used) *used = mainContext;
  mainContext = saved;
  return drawn;
}

void MapWindow::DrawLayers() {
  Canvas& canvas = *mainContext.canvas;
  ClearImage(canvas, kBackgroundColour);
  FillWorldRect(mainContext, kWhite, mainContext.extentXMin, mainContext.extentXMax, mainContext.extentYMin,
                mainContext.extentYMax);

  auto cover = [this](int index) { return map->Cover(index); };
  if (PvCover* c = cover(kCascoUr)) c->Fill(Rgb(192, 128, 192));
  if (showComunas)
    if (PvCover* c = cover(kComunas)) c->FillByPalette();
  if (showZonas)
    if (PvCover* c = cover(kIsoevapo)) c->FillByPalette();
  if (PvCover* c = cover(kHidro)) c->FillWhereValue(Rgb(0, 0, 255), 7, 9);
  if (PvCover* c = cover(kSalares)) c->FillWhereValue(Rgb(208, 208, 208), -1, -1);

  const struct {
    int index;
    Colour colour;
  } outlines[] = {
      {kSalares, Rgb(0, 0, 255)},   {kCaminos, Rgb(255, 0, 0)},    {kComunas, Rgb(0, 128, 0)},
      {kHidro, Rgb(0, 0, 255)},     {kIsoevapo, Rgb(192, 224, 32)}, {kIsolin, Rgb(255, 0, 255)},
      {kLimites, Rgb(0, 128, 0)},   {kToponimo, Rgb(0, 0, 128)},   {kCascoUr, Rgb(0, 0, 0)},
  };
  for (const auto& outline : outlines)
    if (PvCover* c = cover(outline.index)) c->Draw(outline.colour);
}

void MapWindow::DrawOverview() {
  ClearImage(overviewCanvas_, kBackgroundColour);
  FillWorldRect(overviewContext, kWhite, overviewContext.extentXMin, overviewContext.extentXMax,
                overviewContext.extentYMin, overviewContext.extentYMax);
  if (PvCover* c = map->Cover(kComunas)) c->DrawInto(Rgb(0, 128, 0), overviewContext);
  FrameWorldRect(overviewContext, Rgb(255, 0, 0), PenStyle::Solid, 1, PenMode::Copy, overviewContext.gridXMin,
                 overviewContext.gridXMax, overviewContext.gridYMin, overviewContext.gridYMax);
}

void MapWindow::ToggleOverviewFrame() {
  // Before any region there is no frame to show (only a degenerate one in a corner).
  if (!regionLoaded) return;
  FrameWorldRect(overviewContext, kOverviewFrameColour, PenStyle::Solid, 2, PenMode::Xor, mainContext.windowXMin,
                 mainContext.windowXMax, mainContext.windowYMin, mainContext.windowYMax);
}

void MapWindow::ShowWholeRegion() {
  ChangeView([this] { return vistas.ShowFullExtent(Width(), Height(), mainContext); });
}

void MapWindow::DrawLegend() {
  for (const LegendEntry& e : kLegend)
    DrawLegendEntry(6, e.y, e.box, e.colour, BrushStyle::Solid, PenStyle::Solid, e.label);
}

std::vector<std::string> MapWindow::LegendLabels() {
  std::vector<std::string> labels;
  for (const LegendEntry& e : kLegend) labels.push_back(e.label);
  return labels;
}

void MapWindow::DrawLegendEntry(int x, int y, bool box, Colour colour, BrushStyle brush, PenStyle pen,
                                const std::string& label) {
  Canvas& c = legendCanvas_;
  Rect swatch{x, y - 4, x + 12, y + 4};
  c.SetPenColour(colour);
  c.SetPenWidth(1);
  c.SetPenMode(PenMode::Copy);
  c.SetPenStyle(pen);
  c.SetBrushStyle(brush);
  c.SetBrushColour(kWhite);
  c.FillRect(swatch);
  c.SetBrushColour(colour);
  if (box) {
    c.FillRect(swatch);
  } else {
    const Point zigzag[] = {{x, y}, {x + 4, y - 3}, {x + 8, y + 3}, {x + 12, y}};
    c.Polyline(zigzag, 4);
  }
  c.SetPenColour(0);
  c.SetPenWidth(1);
  c.SetBrushColour(kBackgroundColour);
  c.SetFontColour(0);
  c.TextOut(x + 18, y - 10, label);
}

void MapWindow::ChangeView(const std::function<bool()>& op) {
  if (vistas.HasCurrent()) ToggleOverviewFrame();
  if (op()) DrawMap();
  ToggleOverviewFrame();
}

void MapWindow::DrawFocus(const Rect& rect) {
  mapCanvas_.SetBrushColour(kWhite);
  mapCanvas_.DrawFocusRect(Normalized(rect.left, rect.top, rect.right, rect.bottom));
}

void MapWindow::DispatchCommand(int source, int command, int x, int y) {
  if (!regionLoaded) return;
  const int W = Width(), H = Height();
  const bool fromMap = source == kSourceMapImage;
  switch (interactionMode) {
    case kModeIdle:
      switch (command) {
        case kCmdPanUp: ChangeView([&] { return vistas.PanUp(W, H, mainContext); }); break;
        case kCmdPanRight: ChangeView([&] { return vistas.PanRight(W, H, mainContext); }); break;
        case kCmdPanDown: ChangeView([&] { return vistas.PanDown(W, H, mainContext); }); break;
        case kCmdPanLeft: ChangeView([&] { return vistas.PanLeft(W, H, mainContext); }); break;
        case kCmdZoomIn:
          ChangeView([&] {
            vistas.ZoomIn(W, H, mainContext);
            return true;
          });
          break;
        case kCmdZoomOut: ChangeView([&] { return vistas.ZoomOut(W, H, mainContext); }); break;
        case kCmdPreviousView: ChangeView([&] { return vistas.PreviousView(W, H, mainContext); }); break;
        case kCmdNextView: ChangeView([&] { return vistas.NextView(W, H, mainContext); }); break;
        case kCmdZoomWindow: interactionMode = kModeZoomArmed; break;
        case kCmdCentre: interactionMode = kModeCentreArmed; break;
        case kCmdMeasure:
          measure.Clear();
          interactionMode = kModeMeasuring;
          SetStatus(2, DistanceMeasure::StatusText(0));
          break;
        case kCmdLeftPress: {
          if (!fromMap) break;
          double X = 0, Y = 0;
          if (!PixelToUtm(x, y, mainContext, X, Y)) break;
          DrawCrossMarker(x, y, mainContext, kCrossMarkerColour);
          PresentNow();
          if (reportAtPoint) reportAtPoint(X, Y);
          DrawCrossMarker(x, y, mainContext, kCrossMarkerColour);
          break;
        }
        case kCmdPlaceSearch:
          PresentNow();
          if (placeSearch) placeSearch();
          break;
        case kCmdTypedPoint:
          if (queryTypedPoint) queryTypedPoint();
          break;
        default: break;
      }
      break;
    case kModeZoomArmed:
      if (command == kCmdLeftPress && fromMap) {
        rubberBand = {x, y, x, y};
        interactionMode = kModeZoomDragging;
        DrawFocus(rubberBand);
      } else if (command == kCmdRightPress) {
        interactionMode = kModeIdle;
      }
      break;
    case kModeZoomDragging:
      if (command == kCmdMouseMove && fromMap) {
        DrawFocus(rubberBand);
        rubberBand.right = x;
        rubberBand.bottom = y;
        DrawFocus(rubberBand);
      } else if (command == kCmdLeftPress && fromMap) {
        DrawFocus(rubberBand);
        Rect r = Normalized(rubberBand.left, rubberBand.top, x, y);
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        PixelToWorld(r.left, r.bottom, mainContext, xMin, yMin);
        PixelToWorld(r.right, r.top, mainContext, xMax, yMax);
        ChangeView([&] {
          vistas.ZoomToRect(W, H, mainContext, xMin, xMax, yMin, yMax);
          return true;
        });
        interactionMode = kModeIdle;
      } else if (command == kCmdRightPress) {
        DrawFocus(rubberBand);
        interactionMode = kModeIdle;
      }
      break;
    case kModeMeasuring: MeasureCommand(command, fromMap, x, y); break;
    case kModeCentreArmed:
      if (command == kCmdLeftPress && fromMap) {
        double wx = 0, wy = 0;
        PixelToWorld(x, y, mainContext, wx, wy);
        ChangeView([&] { return vistas.CentreOn(W, H, mainContext, wx, wy); });
        interactionMode = kModeIdle;
      } else if (command == kCmdRightPress) {
        interactionMode = kModeIdle;
      }
      break;
    default: break;
  }
}

void MapWindow::MeasureCommand(int command, bool fromMap, int x, int y) {
  double wx = 0, wy = 0;
  switch (command) {
    case kCmdLeftPress:
      if (!fromMap) return;
      PixelToWorld(x, y, mainContext, wx, wy);
      measure.Draw(mainContext);
      measure.AddPoint(wx, wy);
      measure.SetPointer(wx, wy);
      measure.Draw(mainContext);
      break;
    case kCmdMouseMove:
      if (!fromMap || measure.Points().empty()) return;
      PixelToWorld(x, y, mainContext, wx, wy);
      measure.Draw(mainContext);
      measure.SetPointer(wx, wy);
      measure.Draw(mainContext);
      break;
    case kCmdRightPress:
      measure.Draw(mainContext);  // removes the line
      measure.ClearPointer();
      interactionMode = kModeIdle;
      SetStatus(2, DistanceMeasure::StatusText(measure.LengthMetres(mainContext, false)));
      return;
    default: return;
  }
  SetStatus(2, DistanceMeasure::StatusText(measure.LengthMetres(mainContext, true)));
}

void MapWindow::FullExtent() {
  if (vistas.HasCurrent()) ToggleOverviewFrame();
  vistas.ShowFullExtent(Width(), Height(), mainContext);
  DrawMap();
  ToggleOverviewFrame();
}

void MapWindow::WheelZoom(int x, int y, int steps) {
  if (!regionLoaded || Busy() || steps == 0 || mainContext.scaleX <= 0 || mainContext.scaleY <= 0) return;
  double px = 0, py = 0;
  PixelToWorld(x, y, mainContext, px, py);
  double factor = steps > 0 ? 1.0 / (1 << std::min(steps, 8)) : double(1 << std::min(-steps, 8));
  double w = Width() / mainContext.scaleX * factor;
  double h = Height() / mainContext.scaleY * factor;
  // Keep the pointer's ground point at the same fraction of the window.
  double fx = double(x) / std::max(Width(), 1);
  double fy = double(Height() - y) / std::max(Height(), 1);
  double xMin = px - fx * w, yMin = py - fy * h;
  if (steps < 0 && mainContext.windowXMin <= mainContext.extentXMin && mainContext.windowXMax >= mainContext.extentXMax &&
      mainContext.windowYMin <= mainContext.extentYMin && mainContext.windowYMax >= mainContext.extentYMax)
    return;  // already showing everything
  ChangeView([&] {
    vistas.ZoomToRect(Width(), Height(), mainContext, xMin, xMin + w, yMin, yMin + h);
    return true;
  });
}

void MapWindow::SetStatus(int panel, const std::string& text) {
  if (statusPanels[panel] == text) return;
  statusPanels[panel] = text;
  if (statusChanged) statusChanged();
}

void MapWindow::MouseMove(int x, int y) {
  if (!regionLoaded) return;
  double X = 0, Y = 0;
  bool inside = PixelToUtm(x, y, mainContext, X, Y);
  if (x != lastMouseX || y != lastMouseY) {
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
    lastMouseX = x;
    lastMouseY = y;
    DispatchCommand(kSourceMapImage, kCmdMouseMove, x, y);
  }
  if (interactionMode == kModeMeasuring) {
    SetStatus(1, "");  // panel 2 holds the distance
  } else if (interactionMode != kModeIdle) {
    SetStatus(1, "");
    SetStatus(2, "");
  } else if (inside && zoneAndComunaAt) {
    std::string zone, comuna;
    zoneAndComunaAt(X, Y, zone, comuna);
    SetStatus(1, zone);
    SetStatus(2, comuna);
  }
}

void MapWindow::ForgetMousePosition() {
  lastMouseX = INT_MIN;
  lastMouseY = INT_MIN;
}

void MapWindow::MouseUp(bool left, int x, int y) {
  constexpr int kDragPixels = 3;  // a release this close to the press is part of a click
  if (!left || interactionMode != kModeZoomDragging) return;
  if (std::abs(x - rubberBand.left) <= kDragPixels && std::abs(y - rubberBand.top) <= kDragPixels) return;
  DispatchCommand(kSourceMapImage, kCmdLeftPress, x, y);
}

void MapWindow::MouseDown(bool left, bool right, int x, int y) {
  if (left)
    DispatchCommand(kSourceMapImage, kCmdLeftPress, x, y);
  else if (right)
    DispatchCommand(kSourceMapImage, kCmdRightPress, x, y);
}

void MapWindow::Resize() {
  WaitCursor wait(CurrentUi());
  mainContext.pixelHeight = mapCanvas_.Height();
  mainContext.pixelWidth = mapCanvas_.Width();
  if (map->IsOpen) {
    if (vistas.HasCurrent()) ToggleOverviewFrame();
    vistas.RescaleViews(Width(), Height(), mainContext);
    DrawMap();
    ToggleOverviewFrame();
  }
}

void MapWindow::SetShowComunas(bool checked) {
  showComunas = checked;
  if (checked) showZonas = false;
  DrawMap();
}

void MapWindow::SetShowZonas(bool checked) {
  showZonas = checked;
  if (checked) showComunas = false;
  DrawMap();
}

}  // namespace atacor
