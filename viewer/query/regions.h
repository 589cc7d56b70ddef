// The regions of the viewer's region menu, and which of them holds a point.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

namespace atacor {

// One item of the region menu.
struct RegionEntry {
  const char* menuCaption;   // text of the menu item
  const char* directory;     // region directory relative to the data root
  const char* panelCaption;  // shown in the region caption panel after loading
};
// The twelve regions of "Seleccionar Region" then "Todo Chile".
extern const std::array<RegionEntry, 13> kRegionTable;
// The twelve regions, without the whole country.
inline std::span<const RegionEntry> TwelveRegions() { return std::span(kRegionTable).first(12); }

// The first of the regions, other than the one in directory `except`, whose
// comunas (the polygons of its "Comunas" coverage) hold the UTM point; none
// when no region does (at sea, outside Chile). Each region's map description
// and comunas are read from disk for the question; what is wrong with them
// goes to standard error, not to the user, who did not ask about them.
std::optional<size_t> RegionHolding(std::span<const RegionEntry> regions, double X, double Y,
                                    const std::string& except = {});

}  // namespace atacor
