// Geometry steps of a field that would otherwise go through GEOS by way of
// OGR's conversions: whether a field's single ring is certainly simple (then
// GEOS's full validity test is not needed), and GEOS's point on the surface
// computed on a geometry built straight from the field's rings.
#pragma once

#include <geos_c.h>

#include <optional>

#include "tools/fields/field_values.h"

namespace atacor::fields {

// True when the shape is one polygon of one closed ring of finite
// coordinates with at least three distinct points, whose edges meet only
// where consecutive edges share their vertex, and double arithmetic can tell
// that for certain (every orientation it looks at is far enough from zero):
// GEOS then finds the polygon valid. False says nothing either way.
bool CertainlySimpleRing(const Shape& shape);

// GEOS's interior point of the shape (GEOSPointOnSurface), on a polygon or
// multipolygon made of its rings as given; nothing when a ring is not closed
// or too short for GEOS, or GEOS fails.
std::optional<XY> PointOnSurface(GEOSContextHandle_t context, const Shape& shape, bool multi);

}  // namespace atacor::fields
