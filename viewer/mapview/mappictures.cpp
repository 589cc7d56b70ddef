// The map picture, the overview and the report's excerpt.
#include "viewer/mapview/mappictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/scalebar.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapdata/cover.h"
#include "viewer/mapdata/labelplacer.h"
#include "viewer/query/pointquery.h"

namespace atacor {

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;

// The fill of the outline colour table, by cover index.
Colour FillOf(int index) { return kRegionCovers[static_cast<size_t>(index)].fill; }
Colour OutlineOf(int index) { return kRegionCovers[static_cast<size_t>(index)].outline; }

}  // namespace

void UseRegionPalettes(PvMap& map) {
  UseZonePalette(map);
}

void DrawMapPicture(PvMap& map, const RenderJob& job, Canvas& canvas) {
  ClearImage(canvas, kBackgroundColour);
  FillWorldRect(job, canvas, kWhite, job.extent);
  DrawMapLayers(map, job, canvas);
}

void DrawMapLayers(PvMap& map, const RenderJob& job, Canvas& canvas, const CoverSet& covers) {
  // The coverage at index when the set holds it.
  auto cover = [&](int index) { return covers.test(static_cast<size_t>(index)) ? map.Cover(index) : nullptr; };
  if (PvCover* c = cover(kCascoUr)) c->Arcs().Fill(job, canvas, FillOf(kCascoUr));
  if (job.fill == MapFill::kComunas)
    if (PvCover* c = cover(kComunas)) c->Arcs().FillByPalette(job, canvas);
  if (job.fill == MapFill::kZonas)
    if (PvCover* c = cover(kIsoevapo)) c->Arcs().FillByPalette(job, canvas);
  if (PvCover* c = cover(kHidro)) c->Arcs().FillWhereValue(job, canvas, FillOf(kHidro), 7, 9);
  if (PvCover* c = cover(kSalares)) c->Arcs().FillWhereValue(job, canvas, FillOf(kSalares), -1, -1);

  // The salt flats' outline goes under all the others; the labels of every
  // coverage, placed together, over all of them.
  if (PvCover* c = cover(kSalares)) c->DrawShapes(job, canvas, OutlineOf(kSalares));
  for (int index = 0; index < static_cast<int>(kRegionCovers.size()); ++index)
    if (index != kSalares)
      if (PvCover* c = cover(index)) c->DrawShapes(job, canvas, OutlineOf(index));
  DrawLabels(LabelLayersOf(map, covers), job, canvas);
}

std::array<const PvAnnotLayer*, kRegionCovers.size()> LabelLayersOf(PvMap& map, const CoverSet& covers) {
  std::array<const PvAnnotLayer*, kRegionCovers.size()> labels{};
  for (size_t index = 0; index < labels.size(); ++index)
    if (covers.test(index))
      if (PvCover* c = map.Cover(static_cast<int>(index))) labels[index] = &c->Annotations();
  return labels;
}

void DrawLegend(Canvas& canvas) {
  int y = 10;
  for (const RegionCover& cover : kRegionCovers) {
    if (!cover.legendLabel) continue;
    DrawLegendEntry(canvas, 6, y, cover.legendBox, cover.legendBox ? cover.fill : cover.outline, cover.legendLabel);
    y += 20;
  }
}

namespace {

int ZoneKeyRows(const PvPaleta& palette) {
  return palette.kind == PvPaleta::kClasses ? std::clamp(palette.entryCount, 0, int(PvPaleta::kMaxEntries)) : 0;
}

}  // namespace

std::string ZoneKeyLabel(const PvPaleta& palette, int entry) {
  const int zone = palette.classValues[entry];
  std::string label = zone >= 0 && zone <= 15 ? kZoneNumerals[zone] : std::to_string(zone);
  const std::string name = ZoneNameOf(palette, zone);
  if (!name.empty()) label += "  " + name;
  return label;
}

void DrawZoneKey(Canvas& canvas, const PvPaleta& palette) {
  for (int k = 0; k < ZoneKeyRows(palette); ++k)
    DrawLegendEntry(canvas, 6, kZoneKeyTop + 4 + kZoneKeyStep * k, true, palette.entryColours[k],
                    ZoneKeyLabel(palette, k));
}

LegendExtent LegendExtentFor(const PvPaleta* zoneKey) {
  const int rows = zoneKey ? ZoneKeyRows(*zoneKey) : 0;
  return rows ? LegendExtent{220, kZoneKeyTop + kZoneKeyStep * rows + 4} : LegendExtent{140, 144};
}

void DrawLegendEntry(Canvas& c, int x, int y, bool box, Colour colour, const std::string& label) {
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

RenderJob OverviewJob(const PvMap& map, const Canvas& canvas) {
  RenderJob job = RenderJobFor(map, canvas.Width(), canvas.Height(), canvas.PixelRatio());
  FitWindow(job, job.extent);
  return job;
}

void DrawOverview(PvMap& map, const RenderJob& job, Canvas& canvas) {
  ClearImage(canvas, kBackgroundColour);
  FillWorldRect(job, canvas, kWhite, job.extent);
  if (PvCover* c = map.Cover(kComunas)) c->Draw(job, canvas, OutlineOf(kComunas));
  FrameWorldRect(job, canvas, FramePen{kRed, PenStyle::Solid, 1, PenMode::Copy}, job.cellFrame);
}

std::optional<RenderJob> ExcerptJob(const PvMap& map, const Canvas& canvas, MapFill fill, double X, double Y,
                                    double sizeMetres) {
  if (!(sizeMetres > 0)) return std::nullopt;
  RenderJob job = RenderJobFor(map, canvas.Width(), canvas.Height(), canvas.PixelRatio(), fill);
  double x = 0, y = 0;
  if (!UtmToMap(X, Y, job, x, y)) return std::nullopt;
  FitWindow(job, WorldRect::Around(x, y, sizeMetres / 2));
  if (!(job.scaleX > 0)) return std::nullopt;
  return job;
}

void DrawExcerpt(PvMap& map, const RenderJob& job, Canvas& canvas, double X, double Y) {
  DrawMapPicture(map, job, canvas);
  double x = 0, y = 0;
  UtmToMap(X, Y, job, x, y);
  const Point pixel = WorldToPixel(x, y, job);
  DrawCrossMarker(canvas, pixel.x, pixel.y, kCrossMarkerColour);
  DrawScaleBar(job, canvas);
}

}  // namespace atacor
