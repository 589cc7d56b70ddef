// Coordinates between the data's UTM zone 19 south and the other offered
// CRSs, through PROJ pipelines written out (no PROJ database needed): the
// inverse UTM projection on the WGS 84 ellipsoid, then degrees, or the web
// maps' Mercator on the sphere of the ellipsoid's major radius (EPSG:3857).
// Points are x east (easting or longitude), y north. Each thread makes its
// own PROJ objects on first use, so any thread may call.
#pragma once

#include <cstddef>
#include <optional>

#include "viewer/wms/crs.h"

namespace atacor::wms {

// count points given as x0, y0, x1, y1, ... changed in place; a point that
// cannot be transformed becomes NaN, NaN. False when any could not.
bool UtmToCrs(CrsId crs, double* xy, std::size_t count);
bool CrsToUtm(CrsId crs, double* xy, std::size_t count);

// The envelope of a rectangle's outline (perEdge points on each edge)
// carried from UTM into the CRS or back; nothing when a point of it fails.
std::optional<CrsRect> UtmRectToCrs(CrsId crs, const CrsRect& utm, int perEdge = 32);
std::optional<CrsRect> CrsRectToUtm(CrsId crs, const CrsRect& rect, int perEdge = 32);

}  // namespace atacor::wms
