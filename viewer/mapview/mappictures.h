// The pictures of a loaded region, each drawn from a render job: the map
// picture (the map image, atacor-cli render and the report's excerpt draw it)
// and the overview. The map window builds the jobs of its images from its
// view, atacor-cli render its own from the command's settings, the report
// its excerpt from the point; all draw through these functions.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/map.h"

namespace atacor {

constexpr Colour kBackgroundColour = 0xE0E0E0;  // (224, 224, 224)
constexpr Colour kCrossMarkerColour = 0x800080;  // purple (128, 0, 128), where a point is reported

// Gives the coverages of a freshly loaded region the palettes the map picture
// draws them with: the zones' own (Zonas.clr); the others keep the built-in one.
void UseRegionPalettes(PvMap& map);

// The map picture: the background, the map's extent in white, then
// DrawMapLayers of every coverage. No scale bar.
void DrawMapPicture(PvMap& map, const RenderJob& job, Canvas& canvas);

// Coverages of a loaded region by their index in kRegionCovers (bit i: cover i).
using CoverSet = std::bitset<kRegionCovers.size()>;
inline const CoverSet kAllCovers = CoverSet().set();

// What the map picture draws of the coverages in the set, in the picture's
// order, over whatever the canvas holds: the fills (urban areas, the job's
// fill choice, water, salt flats), then the outline of every coverage, the
// salt flats' under all others, and last the labels of them all, placed
// together (labelplacer.h). The job's fill choice fills the comunas or
// the zones only when their coverage is in the set.
void DrawMapLayers(PvMap& map, const RenderJob& job, Canvas& canvas, const CoverSet& covers = kAllCovers);

// The annotation layers whose labels DrawMapLayers places, by cover index
// (null for a coverage outside the set or not loaded).
std::array<const PvAnnotLayer*, kRegionCovers.size()> LabelLayersOf(PvMap& map, const CoverSet& covers);

// The legend of the map window: one entry every 20 pixels from y = 10 at
// x = 6, for the coverages that have one (kRegionCovers), in their order,
// over whatever the canvas holds. Sizes are those of a legend at 100 %;
// a canvas of more pixels per screen pixel gets them scaled.
void DrawLegend(Canvas& canvas);
// The key of the zone fill, below the legend's entries: a box in each class
// colour of the zone palette, in the palette's order, with the zone's
// numeral and name (pointquery.h ZoneNameOf), one every kZoneKeyStep pixels
// from y = kZoneKeyTop. A palette without classes has no key.
inline constexpr int kZoneKeyTop = 136, kZoneKeyStep = 16;
void DrawZoneKey(Canvas& canvas, const PvPaleta& palette);
// The key's text for the palette's entry k: "VI  verano marcado", or the
// numeral alone when the palette does not name the zone.
std::string ZoneKeyLabel(const PvPaleta& palette, int entry);
// The size the legend needs at 100 %: with the key of that palette (wider,
// for the zones' names), or without a key (nullptr).
struct LegendExtent {
  int width, height;
};
LegendExtent LegendExtentFor(const PvPaleta* zoneKey);
// One legend entry: a swatch 12 x 8 pixels around (x, y), a box filled with
// the colour or a zigzag line in it on white, and the label 18 pixels right
// of the swatch's left edge, black on the background colour.
void DrawLegendEntry(Canvas& canvas, int x, int y, bool box, Colour colour, const std::string& label);

// The overview: the whole extent fitted into the canvas, the comunas'
// outlines and the cell grid frame in red.
RenderJob OverviewJob(const PvMap& map, const Canvas& canvas);
void DrawOverview(PvMap& map, const RenderJob& job, Canvas& canvas);

// The report's excerpt: sizeMetres across the shorter side of the canvas
// around the UTM point (X, Y), with the fill given. Nothing when sizeMetres is
// not positive, the point lies off the map or the square cannot be fitted.
std::optional<RenderJob> ExcerptJob(const PvMap& map, const Canvas& canvas, MapFill fill, double X, double Y,
                                    double sizeMetres);
// The map picture of the excerpt's job with the cross marker on the point and
// the scale bar.
void DrawExcerpt(PvMap& map, const RenderJob& job, Canvas& canvas, double X, double Y);

}  // namespace atacor
