// The pictures of a loaded region, each drawn from a render job: the map
// picture (the map image, atacor-cli render and the report's excerpt draw it)
// and the overview. The map window builds the jobs of its images from its
// view, atacor-cli render its own from the command's settings, the report
// its excerpt from the point; all draw through these functions.
#pragma once

#include <optional>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/map.h"

namespace atacor {

constexpr Colour kBackgroundColour = 0xE0E0E0;  // (224, 224, 224)
constexpr Colour kCrossMarkerColour = 0x800080;  // purple (128, 0, 128), where a point is reported

// Gives the coverages of a freshly loaded region the palettes the map picture
// draws them with: the zones' own (Zonas.clr); the others keep the built-in one.
void UseRegionPalettes(PvMap& map);

// The map picture: the background, the map's extent in white, the fills
// (urban areas, the job's fill choice, water, salt flats) and the outline of
// every coverage, the salt flats' under all others. No scale bar.
void DrawMapPicture(PvMap& map, const RenderJob& job, Canvas& canvas);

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
