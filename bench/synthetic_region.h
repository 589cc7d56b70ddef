// A synthetic region of 13,400 features for the drawing benchmarks: the nine
// coverages of a region over a strip of 400 x 2000 km (a country's shape),
// about 650,000 vertices: comunas and zones as rings of a wobbly grid that
// share their edges, borders along the grid lines, long isolines across the
// strip, rivers and lakes, roads, town discs, and places with their labels.
// The same bytes every time (a fixed seed).
#pragma once

#include <string>

namespace atacor::bench {

// Writes the region's files into directory; false when a file cannot be written.
bool WriteSyntheticRegion(const std::string& directory);

// A town of the region (UTM metres), for windows around it.
constexpr double kSyntheticTownX = 400000, kSyntheticTownY = 6300000;

}  // namespace atacor::bench
