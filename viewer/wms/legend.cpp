#include "viewer/wms/legend.h"

#include <string>
#include <vector>

#include "common/encoding.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapview/mappictures.h"
#include "viewer/wms/etplayer.h"

namespace atacor::wms {

namespace {

constexpr int kLegendWidth = 180;

struct Entry {
  bool box;
  Colour colour;
  std::string label;  // Latin-1
};

Colour FromArgb(uint32_t argb) {
  return static_cast<Colour>(((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
}

// The entries after the viewer's own legend (which a region's outlines and a
// coverage with a legend label of its own draw first).
std::vector<Entry> EntriesOf(const ServiceData& data, const LayerInfo& layer, const StyleInfo& style,
                             bool& viewerLegend) {
  std::vector<Entry> entries;
  viewerLegend = false;
  if (layer.kind == LayerKind::kRaster) {
    for (const EtpClass& c : kEtpClasses) entries.push_back({true, FromArgb(c.argb), c.label});
    return entries;
  }
  if (layer.kind == LayerKind::kRegion) {
    viewerLegend = true;
  } else {
    const RegionCover& cover = kRegionCovers[static_cast<std::size_t>(layer.cover)];
    if (cover.legendLabel)
      entries.push_back({cover.legendBox, cover.legendBox ? cover.fill : cover.outline, cover.legendLabel});
    else
      entries.push_back({false, cover.outline, Utf8ToLatin1(CoverTitle(layer.cover))});
  }
  if (style.fill == MapFill::kZonas) {
    const ServiceRegion& region = data.Regions()[static_cast<std::size_t>(layer.region)];
    if (PvCover* zones = region.map->Cover(kIsoevapo)) {
      const PvPaleta& palette = zones->Arcs().Palette();
      for (int k = 0; k < palette.entryCount && k < PvPaleta::kMaxEntries; ++k)
        entries.push_back({true, palette.entryColours[k], ZoneKeyLabel(palette, k)});
    }
  }
  return entries;
}

int ViewerLegendEntries() {
  int n = 0;
  for (const RegionCover& cover : kRegionCovers) n += cover.legendLabel != nullptr;
  return n;
}

}  // namespace

LegendSize LegendSizeOf(const ServiceData& data, const LayerInfo& layer, const StyleInfo& style) {
  bool viewerLegend = false;
  const int entries = static_cast<int>(EntriesOf(data, layer, style, viewerLegend).size()) +
                      (viewerLegend ? ViewerLegendEntries() : 0);
  return {kLegendWidth, 20 * entries};
}

void DrawWmsLegend(const ServiceData& data, const LayerInfo& layer, const StyleInfo& style, Canvas& canvas) {
  ClearImage(canvas, kBackgroundColour);
  bool viewerLegend = false;
  const std::vector<Entry> entries = EntriesOf(data, layer, style, viewerLegend);
  int y = 10;
  if (viewerLegend) {
    DrawLegend(canvas);
    y += 20 * ViewerLegendEntries();
  }
  for (const Entry& e : entries) {
    DrawLegendEntry(canvas, 6, y, e.box, e.colour, e.label);
    y += 20;
  }
}

}  // namespace atacor::wms
