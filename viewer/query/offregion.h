// Why a point gets no report, said to the user instead of nothing: a point
// off the loaded region (naming the region that holds it), at sea or outside
// Chile, or where the raster has no value. Texts are Latin-1.
#pragma once

#include <optional>
#include <string>

#include "viewer/query/pointquery.h"

namespace atacor {

// The caption of those messages.
inline constexpr const char* kOffRegionCaption = "ADVERTENCIA";

// For a point of the loaded map (a click, a typed point inside the map):
// nothing when the report can be written or says itself why not (the zone
// warnings); else why there is none. Outside every comuna of the loaded
// region it names the region that holds the point, or says that the point
// lies at sea or outside Chile when the raster has no value there either.
std::optional<std::string> WhyNoReportAt(const QueryContext& query, double X, double Y);

// For a typed point that lies off the loaded map: the region that holds it,
// or that it lies outside Chile (asking whether latitude and longitude were
// typed the wrong way round when the other way lies in a region).
std::string WhyOffTheMap(const QueryContext& query, double X, double Y);

}  // namespace atacor
