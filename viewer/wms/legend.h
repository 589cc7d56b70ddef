// The legends of GetLegendGraphic, drawn as the viewer draws its own
// (mappictures.h DrawLegend and DrawLegendEntry: an entry every 20 pixels):
//  - a region in its outlines: the viewer's legend;
//  - a coverage: its entry of the viewer's legend, or a line in its outline
//    colour under its title where the viewer shows none;
//  - in the zones' style, the zones of the palette Zonas.clr follow as boxes;
//  - the ETp raster: its classes as boxes.
#pragma once

#include "platform/canvas.h"
#include "viewer/wms/catalogue.h"
#include "viewer/wms/servicedata.h"

namespace atacor::wms {

struct LegendSize {
  int width = 0;
  int height = 0;
};

// The size of a layer's legend in a style (what the capabilities announce).
LegendSize LegendSizeOf(const ServiceData& data, const LayerInfo& layer, const StyleInfo& style);

// Draws it on a canvas of that size, cleared to the legend's background first.
void DrawWmsLegend(const ServiceData& data, const LayerInfo& layer, const StyleInfo& style, Canvas& canvas);

}  // namespace atacor::wms
