// Behaviour of the main window that does not depend on widgets.
#include "viewer/mapview/mapwindow.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/ui.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/cover.h"
#include "viewer/query/geographic.h"
#include "viewer/search/placesearch.h"
#include "viewer/report/reporttext.h"
#include "viewer/mapview/typedpoint.h"

namespace atacor {

namespace {

constexpr Colour Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kOverviewFrameColour = Rgb(255, 255, 48);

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
  vistas_.Reset();
}

MapWindow::~MapWindow() {
  if (data_.map.IsOpen) data_.map.Close();
}

void MapWindow::InitDisplayContexts() {
  interactionMode_ = kModeIdle;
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

bool MapWindow::LoadRegion(const std::string& directory) {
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

void MapWindow::SetFill(MapFill fill) {
  fill_ = fill;
  DrawMap();
}

void MapWindow::ZoomToWindow(double xMin, double xMax, double yMin, double yMax) {
  if (!regionLoaded_) return;
  ChangeView([&] {
    vistas_.ZoomToRect(Width(), Height(), data_.displayContext, xMin, xMax, yMin, yMax);
    return true;
  });
}

void MapWindow::DrawMap() {
  if (!regionLoaded_) return;
  WaitCursor wait(CurrentUi());
  ForgetMousePosition();
  DrawLayers();
  scaleBar_ = showScaleBar_ ? DrawScaleBar(MainContext()) : ScaleBar{};
  // The measuring line went with the old picture; it is drawn again on the new one.
  if (interactionMode_ == kModeMeasuring) measure_.Draw(MainContext());
}

bool MapWindow::DrawExcerpt(Canvas& canvas, double X, double Y, double sizeMetres, DisplayContext* used) {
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

void MapWindow::DrawLayers() {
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

void MapWindow::DrawOverview() {
  ClearImage(overviewCanvas_, kBackgroundColour);
  FillWorldRect(overviewContext_, kWhite, overviewContext_.extentXMin, overviewContext_.extentXMax,
                overviewContext_.extentYMin, overviewContext_.extentYMax);
  if (PvCover* c = data_.map.Cover(kComunas)) c->DrawInto(kRegionCovers[kComunas].outline, overviewContext_);
  FrameWorldRect(overviewContext_, Rgb(255, 0, 0), PenStyle::Solid, 1, PenMode::Copy, overviewContext_.gridXMin,
                 overviewContext_.gridXMax, overviewContext_.gridYMin, overviewContext_.gridYMax);
}

void MapWindow::ToggleOverviewFrame() {
  // Before any region there is no frame to show (only a degenerate one in a corner).
  if (!regionLoaded_) return;
  const DisplayContext& main = data_.displayContext;
  FrameWorldRect(overviewContext_, kOverviewFrameColour, PenStyle::Solid, 2, PenMode::Xor, main.windowXMin,
                 main.windowXMax, main.windowYMin, main.windowYMax);
}

void MapWindow::ShowWholeRegion() {
  ChangeView([this] { return vistas_.ShowFullExtent(Width(), Height(), data_.displayContext); });
}

void MapWindow::DrawLegend() {
  // One entry every 20 pixels (of the legend at 100 %; DrawLegendEntry scales
  // them to the canvas), in the loader's order of the covers that have one.
  int y = 10;
  for (const RegionCover& cover : kRegionCovers) {
    if (!cover.legendLabel) continue;
    DrawLegendEntry(6, y, cover.legendBox, cover.legendBox ? cover.fill : cover.outline, cover.legendLabel);
    y += 20;
  }
}

std::vector<std::string> MapWindow::LegendLabels() {
  std::vector<std::string> labels;
  for (const RegionCover& cover : kRegionCovers)
    if (cover.legendLabel) labels.push_back(cover.legendLabel);
  return labels;
}

void MapWindow::DrawLegendEntry(int x, int y, bool box, Colour colour, const std::string& label) {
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

void MapWindow::ChangeView(const std::function<bool()>& op) {
  if (vistas_.HasCurrent()) ToggleOverviewFrame();
  if (op()) DrawMap();
  ToggleOverviewFrame();
}

void MapWindow::DrawFocus(const Rect& rect) {
  mapCanvas_.SetBrushColour(kWhite);
  mapCanvas_.DrawFocusRect(Normalized(rect.left, rect.top, rect.right, rect.bottom));
}

void MapWindow::DispatchCommand(int source, int command, int x, int y) {
  if (!regionLoaded_) return;
  const int W = Width(), H = Height();
  const bool fromMap = source == kSourceMapImage;
  switch (interactionMode_) {
    case kModeIdle:
      switch (command) {
        case kCmdPanUp: ChangeView([&] { return vistas_.PanUp(W, H, MainContext()); }); break;
        case kCmdPanRight: ChangeView([&] { return vistas_.PanRight(W, H, MainContext()); }); break;
        case kCmdPanDown: ChangeView([&] { return vistas_.PanDown(W, H, MainContext()); }); break;
        case kCmdPanLeft: ChangeView([&] { return vistas_.PanLeft(W, H, MainContext()); }); break;
        case kCmdZoomIn:
          ChangeView([&] {
            vistas_.ZoomIn(W, H, MainContext());
            return true;
          });
          break;
        case kCmdZoomOut: ChangeView([&] { return vistas_.ZoomOut(W, H, MainContext()); }); break;
        case kCmdPreviousView: ChangeView([&] { return vistas_.PreviousView(W, H, MainContext()); }); break;
        case kCmdNextView: ChangeView([&] { return vistas_.NextView(W, H, MainContext()); }); break;
        case kCmdZoomWindow: interactionMode_ = kModeZoomArmed; break;
        case kCmdCentre: interactionMode_ = kModeCentreArmed; break;
        case kCmdMeasure:
          measure_.Clear();
          interactionMode_ = kModeMeasuring;
          SetStatus(2, DistanceMeasure::StatusText(0));
          break;
        case kCmdLeftPress: {
          if (!fromMap) break;
          double X = 0, Y = 0;
          if (!PixelToUtm(x, y, MainContext(), X, Y)) break;
          DrawCrossMarker(x, y, MainContext(), kCrossMarkerColour);
          PresentNow();
          if (reportWriter_) ReportAtPoint(Query(), X, Y, *reportWriter_, CurrentUi());
          DrawCrossMarker(x, y, MainContext(), kCrossMarkerColour);
          break;
        }
        case kCmdPlaceSearch:
          PresentNow();
          SearchPlace(*this, data_.map, data_.comunas, CurrentUi());
          break;
        case kCmdTypedPoint:
          if (reportWriter_) QueryTypedPoint(*this, Query(), *reportWriter_, CurrentUi());
          break;
        default: break;
      }
      break;
    case kModeZoomArmed:
      if (command == kCmdLeftPress && fromMap) {
        rubberBand_ = {x, y, x, y};
        interactionMode_ = kModeZoomDragging;
        DrawFocus(rubberBand_);
      } else if (command == kCmdRightPress) {
        interactionMode_ = kModeIdle;
      }
      break;
    case kModeZoomDragging:
      if (command == kCmdMouseMove && fromMap) {
        DrawFocus(rubberBand_);
        rubberBand_.right = x;
        rubberBand_.bottom = y;
        DrawFocus(rubberBand_);
      } else if (command == kCmdLeftPress && fromMap) {
        DrawFocus(rubberBand_);
        Rect r = Normalized(rubberBand_.left, rubberBand_.top, x, y);
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        PixelToWorld(r.left, r.bottom, MainContext(), xMin, yMin);
        PixelToWorld(r.right, r.top, MainContext(), xMax, yMax);
        ChangeView([&] {
          vistas_.ZoomToRect(W, H, MainContext(), xMin, xMax, yMin, yMax);
          return true;
        });
        interactionMode_ = kModeIdle;
      } else if (command == kCmdRightPress) {
        DrawFocus(rubberBand_);
        interactionMode_ = kModeIdle;
      }
      break;
    case kModeMeasuring: MeasureCommand(command, fromMap, x, y); break;
    case kModeCentreArmed:
      if (command == kCmdLeftPress && fromMap) {
        double wx = 0, wy = 0;
        PixelToWorld(x, y, MainContext(), wx, wy);
        ChangeView([&] { return vistas_.CentreOn(W, H, MainContext(), wx, wy); });
        interactionMode_ = kModeIdle;
      } else if (command == kCmdRightPress) {
        interactionMode_ = kModeIdle;
      }
      break;
    default: break;
  }
}

void MapWindow::MeasureCommand(int command, bool fromMap, int x, int y) {
  DisplayContext& main = data_.displayContext;
  double wx = 0, wy = 0;
  switch (command) {
    case kCmdLeftPress:
      if (!fromMap) return;
      PixelToWorld(x, y, main, wx, wy);
      measure_.Draw(main);
      measure_.AddPoint(wx, wy);
      measure_.SetPointer(wx, wy);
      measure_.Draw(main);
      break;
    case kCmdMouseMove:
      if (!fromMap || measure_.Points().empty()) return;
      PixelToWorld(x, y, main, wx, wy);
      measure_.Draw(main);
      measure_.SetPointer(wx, wy);
      measure_.Draw(main);
      break;
    case kCmdRightPress:
      measure_.Draw(main);  // removes the line
      measure_.ClearPointer();
      interactionMode_ = kModeIdle;
      SetStatus(2, DistanceMeasure::StatusText(measure_.LengthMetres(main, false)));
      return;
    default: return;
  }
  SetStatus(2, DistanceMeasure::StatusText(measure_.LengthMetres(main, true)));
}

void MapWindow::FullExtent() {
  if (vistas_.HasCurrent()) ToggleOverviewFrame();
  vistas_.ShowFullExtent(Width(), Height(), MainContext());
  DrawMap();
  ToggleOverviewFrame();
}

void MapWindow::WheelZoom(int x, int y, int steps) {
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
  ChangeView([&] {
    vistas_.ZoomToRect(Width(), Height(), MainContext(), xMin, xMin + w, yMin, yMin + h);
    return true;
  });
}

void MapWindow::SetStatus(int panel, const std::string& text) {
  if (statusPanels_[panel] == text) return;
  statusPanels_[panel] = text;
  if (statusChanged_) statusChanged_();
}

void MapWindow::MouseMove(int x, int y) {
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
    DispatchCommand(kSourceMapImage, kCmdMouseMove, x, y);
  }
  if (interactionMode_ == kModeMeasuring) {
    SetStatus(1, "");  // panel 2 holds the distance
  } else if (interactionMode_ != kModeIdle) {
    SetStatus(1, "");
    SetStatus(2, "");
  } else if (inside) {
    QueryContext query = Query();
    SetStatus(1, ZoneTextAt(query, X, Y));
    SetStatus(2, ComunaNameAt(query, X, Y));
  }
}

void MapWindow::ForgetMousePosition() {
  lastMouseX_ = INT_MIN;
  lastMouseY_ = INT_MIN;
}

void MapWindow::MouseUp(bool left, int x, int y) {
  constexpr int kDragPixels = 3;  // a release this close to the press is part of a click
  if (!left || interactionMode_ != kModeZoomDragging) return;
  if (std::abs(x - rubberBand_.left) <= kDragPixels && std::abs(y - rubberBand_.top) <= kDragPixels) return;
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
  MainContext().pixelHeight = mapCanvas_.Height();
  MainContext().pixelWidth = mapCanvas_.Width();
  if (data_.map.IsOpen) {
    if (vistas_.HasCurrent()) ToggleOverviewFrame();
    vistas_.RescaleViews(Width(), Height(), MainContext());
    DrawMap();
    ToggleOverviewFrame();
  }
}

void MapWindow::SetShowComunas(bool checked) {
  if (checked)
    fill_ = MapFill::kComunas;
  else if (fill_ == MapFill::kComunas)
    fill_ = MapFill::kNone;
  DrawMap();
}

void MapWindow::SetShowZonas(bool checked) {
  if (checked)
    fill_ = MapFill::kZonas;
  else if (fill_ == MapFill::kZonas)
    fill_ = MapFill::kNone;
  DrawMap();
}

}  // namespace atacor
