// What atacor-fields computes for one field, apart from reading and writing
// GIS files: the field's area, the raster cells it covers with the part of
// each it covers, and the area-weighted mean of their annual values. Fields
// are polygons in UTM zone 19 S metres (rings closed or not; the first ring
// of a polygon its outer boundary, the others its holes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/raster/tiff.h"

namespace atacor::fields {

struct XY {
  double x = 0, y = 0;
};
using Ring = std::vector<XY>;
struct Polygon {
  std::vector<Ring> rings;  // outer boundary, then holes
};
using Shape = std::vector<Polygon>;  // a multipolygon

// Square metres of the shape (holes taken away), in the plane.
double ShapeArea(const Shape& shape);

// Square metres of the shape inside the box x0..x1, y0..y1.
double AreaInBox(const Shape& shape, double x0, double y0, double x1, double y1);

// The raster cells the shape covers: each with its column, row and the
// square metres of the shape inside it (cells touched only along a side or
// at a corner are left out).
struct CoveredCell {
  int column = 0, row = 0;
  double area = 0;
};
std::vector<CoveredCell> CoveredCells(const Shape& shape, const PeTiffFile& raster);

// The mean of the cells' annual values weighted by the covered areas, over
// the cells that have a value; nothing when none has.
std::optional<double> MeanAnnual(const Shape& shape, const PeTiffFile& raster, PeTiffSession& session);

}  // namespace atacor::fields
