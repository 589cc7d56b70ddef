// Geometry helpers of the importer on OGR: opening a vector source and
// reprojecting it to UTM zone 19 south, the clip polygon, cutting polygons
// with holes into hole-free pieces, and fitting rings to the viewer's
// vertex limit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

namespace atacor::import {

// EPSG code of the system's map coordinates.
constexpr int kUtm19South = 32719;

struct GeometryDeleter {
  void operator()(OGRGeometry* geometry) const { OGRGeometryFactory::destroyGeometry(geometry); }
};
using GeometryPtr = std::unique_ptr<OGRGeometry, GeometryDeleter>;

struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// One feature of a source, reprojected to UTM 19 S.
struct SourceFeature {
  GeometryPtr geometry;
  OGRFeature* attributes = nullptr;  // owned by the list below
};

class SourceFeatures {
 public:
  SourceFeatures() = default;
  SourceFeatures(SourceFeatures&&) = default;
  SourceFeatures& operator=(SourceFeatures&&) = default;
  ~SourceFeatures();
  std::vector<SourceFeature> items;
};

// Reads every feature of a layer (the first one when layerName is empty),
// optionally filtered by an OGR SQL where clause, and reprojects it. A layer
// without a coordinate system is taken as WGS 84 longitude/latitude.
bool ReadSource(const std::string& path, const std::string& layerName, const std::string& where,
                SourceFeatures& out, std::string& error);

// Union of every polygon of a source, in UTM 19 S; null with an error when
// the source holds no polygon.
GeometryPtr ReadClipPolygon(const std::string& path, std::string& error);

// A clip polygon kept as its separate parts, each with its envelope and a
// prepared form: clipping a feature costs only the parts it meets, and a
// feature that lies inside a part is taken as it is.
class ClipArea {
 public:
  explicit ClipArea(const OGRGeometry& clip);
  ~ClipArea();
  ClipArea(const ClipArea&) = delete;
  ClipArea& operator=(const ClipArea&) = delete;
  // What of the geometry lies inside; null when nothing does.
  GeometryPtr Clip(const OGRGeometry& geometry) const;

 private:
  struct Part;
  std::vector<Part> parts_;
};

// Splits a polygon with holes into pieces without holes that cover the same
// area: the arc layer treats each ring as a filled area of its own, so a
// ring with a hole would hide what lies in the hole.
std::vector<GeometryPtr> SplitHoles(const OGRPolygon& polygon);

// The polygon pieces (hole-free) of any geometry; lines and points dropped.
std::vector<GeometryPtr> PolygonPieces(const OGRGeometry& geometry, bool keepHoles);
// The line parts of any geometry; polygons and points dropped.
std::vector<GeometryPtr> LineParts(const OGRGeometry& geometry);
// The points of any geometry.
std::vector<OGRPoint> PointParts(const OGRGeometry& geometry);

// Cuts a polygon into pieces until the rings of every piece have at most
// maxVertices vertices: first along the lines (or polygon outlines) of
// `along`, when given, then in two by the straight line, across either axis,
// that crosses the least of it. Unlike simplifying, cutting keeps every vertex, so polygons that
// share an edge still share it afterwards. Holes are left to SplitHoles.
std::vector<GeometryPtr> SplitToFit(const OGRPolygon& polygon, int maxVertices,
                                    const std::vector<const OGRGeometry*>& along = {});

// Exterior ring simplified with a growing tolerance until it has at most
// maxVertices vertices (closed, first equal to last). Empty when the ring
// collapses.
std::vector<OGRRawPoint> FitRing(const OGRPolygon& polygon, int maxVertices);

// A point on or inside the geometry for a label: the point itself, the
// middle vertex of a line, a point inside a polygon.
bool LabelPoint(const OGRGeometry& geometry, OGRRawPoint& out);

}  // namespace atacor::import
