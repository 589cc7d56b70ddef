// "Confirmar Valor": a typed point shown and reported.
#include "viewer/mapview/typedpoint.h"

#include "viewer/drawing/graphtools.h"
#include "viewer/report/reporttext.h"

namespace atacor {

void QueryTypedPoint(MapView& view, const QueryContext& query, ReportWriter& report, Ui& ui) {
  if (!view.RegionLoaded()) return;
  double X = 0, Y = 0;
  if (ui.AskCoordinates(X, Y) != 1) return;
  double x = 0, y = 0;
  if (!UtmToMap(X, Y, view.MainContext(), x, y)) return;

  if (view.Views().HasCurrent()) view.ToggleOverviewFrame();
  view.Views().ZoomToRect(view.ImageWidth(), view.ImageHeight(), view.MainContext(), x - 20000, x + 20000,
                          y - 20000, y + 20000);
  view.DrawMap();
  view.ToggleOverviewFrame();

  Point pixel = WorldToPixel(x, y, view.MainContext());
  DrawCrossMarker(pixel.x, pixel.y, view.MainContext(), kQueryMarkerColour);
  view.PresentNow();
  ReportAtPoint(query, X, Y, report, ui);
  DrawCrossMarker(pixel.x, pixel.y, view.MainContext(), kQueryMarkerColour);
}

}  // namespace atacor
