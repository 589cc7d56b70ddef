// The scale bar at the lower left of the map: a round length (1, 2 or 5 times
// a power of ten metres) as a black and white bar with its label, drawn on the
// map's canvas after the coverages, so every view, atacor-cli render and the
// report's map excerpt show it.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"

namespace atacor {

struct ScaleBar {
  double metres = 0;  // 0: no bar fits
  int pixels = 0;     // the bar's length on the canvas
  std::string label;  // "500 m", "2 km", "100 km"
};

// The longest round length whose bar is at most maxPixels long at
// pixelsPerMetre (and at least one pixel); metres 0 when the scale is not a
// positive finite number or no round length between 1 m and 10 000 km fits.
ScaleBar ChooseScaleBar(double pixelsPerMetre, int maxPixels);

// Draws the bar for the job's scale on the canvas: a white box at the
// lower left holding the label above a bar of two black and two white
// quarters. Sizes follow the height of the label's text, so a canvas with
// more pixels per point gets a proportionally larger bar. Returns what it
// drew (metres 0: nothing, the canvas too small or the scale unset).
ScaleBar DrawScaleBar(const RenderJob& job, Canvas& canvas);

}  // namespace atacor
