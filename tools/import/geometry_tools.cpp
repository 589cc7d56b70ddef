// Geometry helpers of the importer on OGR (reprojection, clip, hole
// splitting, ring fitting).
#include "tools/import/geometry_tools.h"

#include <algorithm>
#include <cmath>

#include <ogr_api.h>
#include <ogr_spatialref.h>

namespace atacor::import {

// Turns vector data into UTM 19 south geometry and reshapes it for a viewer with a vertex limit
// per ring. Reading opens a layer, moves its features into one coordinate system and hands
// geometry and attributes over separately; the list owns the attribute features and destroys them
// here. Clipping, hole cutting and ring splitting share one pattern: intersect, then flatten
// whatever GEOS returns into plain polygons with PolygonPieces. The cutting loops work on explicit
// stacks with a bound on rounds or depth, so awkward geometry cannot keep them running. Inputs
// stay unchanged, because results are clones or new geometries.
SourceFeatures::~SourceFeatures() {
  for (auto& item : items) OGRFeature::DestroyFeature(item.attributes);
}

namespace {

// Builds the transformation from the layer's system to UTM 19 south. A null source falls back to
// WGS 84, so coordinates without a declared system are read as degrees. Returns null when no
// transformation can be made.
std::unique_ptr<OGRCoordinateTransformation> TransformFrom(const OGRSpatialReference* source) {
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference from;
  if (source) {
    from = *source;
  } else {
    from = wgs84;
  }
  // Both ends use x-then-y order. Without this, GDAL 3 follows the authority's axis order, which
  // for many geographic systems is latitude first, and longitude and latitude would be swapped.
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference to;
  to.importFromEPSG(kUtm19South);
  to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return std::unique_ptr<OGRCoordinateTransformation>(OGRCreateCoordinateTransformation(&from, &to));
}

}  // namespace

// Appends to out without clearing it, and leaves it untouched on the failures that return false. A
// feature that cannot be used is skipped and does not fail the read, so true can come with no
// items at all.
bool ReadSource(const std::string& path, const std::string& layerName, const std::string& where,
                SourceFeatures& out, std::string& error) {
  DatasetPtr dataset(static_cast<GDALDataset*>(
      GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  if (!dataset) {
    error = "cannot open vector source " + path;
    return false;
  }
  OGRLayer* layer = layerName.empty() ? dataset->GetLayer(0) : dataset->GetLayerByName(layerName.c_str());
  if (!layer) {
    error = "no layer " + (layerName.empty() ? std::string("at all") : "'" + layerName + "'") + " in " + path;
    return false;
  }
  if (!where.empty() && layer->SetAttributeFilter(where.c_str()) != OGRERR_NONE) {
    error = "invalid filter: " + where;
    return false;
  }
  auto transform = TransformFrom(layer->GetSpatialRef());
  if (!transform) {
    error = "cannot reproject " + path + " to UTM zone 19 south";
    return false;
  }
  layer->ResetReading();
  while (OGRFeature* feature = layer->GetNextFeature()) {
    // Stealing detaches the geometry from its feature, so the two can be owned and freed
    // separately: the geometry by GeometryPtr, the feature by the SourceFeatures destructor.
    OGRGeometry* geometry = feature->StealGeometry();
    // The order of the tests matters: null is ruled out before the geometry is used, and transform
    // changes it in place only when it holds something. A skipped feature frees both halves here,
    // since neither has reached the list.
    if (!geometry || geometry->IsEmpty() || geometry->transform(transform.get()) != OGRERR_NONE) {
      OGRGeometryFactory::destroyGeometry(geometry);
      OGRFeature::DestroyFeature(feature);
      continue;
    }
    out.items.push_back({GeometryPtr(geometry), feature});
  }
  return true;
}

GeometryPtr ReadClipPolygon(const std::string& path, std::string& error) {
  SourceFeatures features;
  if (!ReadSource(path, "", "", features, error)) return nullptr;
  // One cascaded union: joining piece by piece grows quadratically with the
  // islands of an outline.
  OGRMultiPolygon all;
  for (auto& item : features.items) {
    // Holes are kept, so an enclave in the outline stays outside the clip area. The collection
    // takes ownership of each released piece.
    for (auto& piece : PolygonPieces(*item.geometry, true)) all.addGeometryDirectly(piece.release());
  }
  GeometryPtr clip;
  // The union is skipped when there is a single polygon, or when one feature supplied all of them
  // and they form a valid multipolygon, whose parts cannot overlap. Polygons from two or more
  // features may overlap or share borders and go through the union below.
  if (all.getNumGeometries() == 1 || (features.items.size() == 1 && all.IsValid())) {
    // One valid outline: its parts are disjoint already.
    if (all.getNumGeometries() == 1) clip.reset(all.getGeometryRef(0)->clone());
    else clip.reset(all.clone());
  } else if (all.getNumGeometries() > 1) {
    clip.reset(all.UnionCascaded());
  }
  if (!clip) error = "no polygon in clip source " + path;
  return clip;
}

namespace {

// The first corner is repeated as the fifth point because a polygon ring must be closed. addRing
// copies the ring, so the local one may go out of scope.
OGRPolygon Box(double x0, double y0, double x1, double y1) {
  OGRLinearRing ring;
  ring.addPoint(x0, y0);
  ring.addPoint(x1, y0);
  ring.addPoint(x1, y1);
  ring.addPoint(x0, y1);
  ring.addPoint(x0, y0);
  OGRPolygon box;
  box.addRing(&ring);
  return box;
}

}  // namespace

// The prepared handle is a raw pointer that Part does not free, so parts can be moved when the
// vector grows without a double release; ClipArea's destructor releases it. The type is complete
// only from here on, so code that creates or destroys parts_ must come after it.
struct ClipArea::Part {
  GeometryPtr polygon;
  OGREnvelope envelope;
  OGRPreparedGeometryH prepared = nullptr;
};

ClipArea::ClipArea(const OGRGeometry& clip) {
  // Holes must stay in the parts: a feature lying in a hole would otherwise count as inside.
  for (auto& piece : PolygonPieces(clip, true)) {
    Part part;
    part.polygon = std::move(piece);
    part.polygon->getEnvelope(&part.envelope);
    part.prepared = OGRCreatePreparedGeometry(OGRGeometry::ToHandle(part.polygon.get()));
    parts_.push_back(std::move(part));
  }
}

ClipArea::~ClipArea() {
  for (auto& part : parts_) {
    if (part.prepared) OGRDestroyPreparedGeometry(part.prepared);
  }
}

// Runs the cheap tests first: envelopes, then the prepared intersection and containment, and only
// then a real intersection. With 200 parts of which a feature meets three, at most three
// intersections are computed. The result is a clone or a collection that may mix types, since a
// polygon that merely touches a part yields a line or point; callers pick out what they need with
// PolygonPieces, LineParts or PointParts.
GeometryPtr ClipArea::Clip(const OGRGeometry& geometry) const {
  OGREnvelope e;
  geometry.getEnvelope(&e);
  auto* inside = new OGRGeometryCollection;
  GeometryPtr result(inside);
  OGRGeometryH handle = OGRGeometry::ToHandle(const_cast<OGRGeometry*>(&geometry));
  for (const auto& part : parts_) {
    if (!part.envelope.Intersects(e)) continue;
    // Where no prepared form could be made, both shortcuts are skipped and the plain intersection
    // decides.
    if (part.prepared && !OGRPreparedGeometryIntersects(part.prepared, handle)) continue;
    // Returning at once relies on the parts being disjoint: a geometry contained in one has
    // nothing to gain from the others. The collection built so far is freed by result.
    if (part.prepared && OGRPreparedGeometryContains(part.prepared, handle)) return GeometryPtr(geometry.clone());
    GeometryPtr cut(geometry.Intersection(part.polygon.get()));
    if (cut && !cut->IsEmpty()) inside->addGeometryDirectly(cut.release());
  }
  if (inside->IsEmpty()) return nullptr;
  return result;
}

// Works through a stack, cutting vertically through the middle of a piece's first hole. For an
// outline from x 0 to 100 with a hole from 40 to 60 the cut is at 50: the halves run from 0 to 50
// and 50 to 100, and the hole becomes a notch in each. The next two rounds find no hole and move
// them to done.
std::vector<GeometryPtr> SplitHoles(const OGRPolygon& polygon) {
  std::vector<GeometryPtr> done;
  std::vector<GeometryPtr> pending;
  pending.emplace_back(polygon.clone());
  // Each cut runs through a hole, so every round removes at least one; the
  // bound only guards against geometry that GEOS cannot cut cleanly.
  for (int round = 0; !pending.empty() && round < 4096; ++round) {
    GeometryPtr current = std::move(pending.back());
    pending.pop_back();
    auto* piece = current->toPolygon();
    if (piece->getNumInteriorRings() == 0) {
      done.push_back(std::move(current));
      continue;
    }
    OGREnvelope hole;
    piece->getInteriorRing(0)->getEnvelope(&hole);
    OGREnvelope whole;
    piece->getEnvelope(&whole);
    const double cut = 0.5 * (hole.MinX + hole.MaxX);
    for (int side = 0; side < 2; ++side) {
      // The boxes reach one unit beyond the envelope, so that only their shared edge at the cut
      // runs through the piece and their other sides never coincide with its border.
      const OGRPolygon half = side == 0 ? Box(whole.MinX - 1, whole.MinY - 1, cut, whole.MaxY + 1)
                                        : Box(cut, whole.MinY - 1, whole.MaxX + 1, whole.MaxY + 1);
      GeometryPtr part(piece->Intersection(&half));
      if (!part) continue;
      // Holes must be kept in this call: asking for hole-free pieces would call SplitHoles again
      // from inside itself. Points and lines left where the box only touches the piece are
      // dropped.
      for (auto& p : PolygonPieces(*part, true)) pending.push_back(std::move(p));
    }
  }
  for (auto& leftover : pending) {
    // Could not be cut: keep the outline alone rather than lose the area.
    OGRPolygon outline;
    outline.addRing(leftover->toPolygon()->getExteriorRing());
    done.emplace_back(outline.clone());
  }
  return done;
}

// Descends into collections and returns clones. With keepHoles false each polygon passes through
// SplitHoles, so one polygon may give several pieces; with true, interior rings survive and the
// caller has to deal with them.
std::vector<GeometryPtr> PolygonPieces(const OGRGeometry& geometry, bool keepHoles) {
  std::vector<GeometryPtr> out;
  // Flattening the type removes the Z and M variants, so a polygon with heights takes the same
  // branch as a flat one.
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbPolygon: {
      const OGRPolygon* polygon = geometry.toPolygon();
      if (polygon->IsEmpty()) break;
      if (keepHoles) {
        out.emplace_back(polygon->clone());
      } else {
        for (auto& piece : SplitHoles(*polygon)) out.push_back(std::move(piece));
      }
      break;
    }
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
      const OGRGeometryCollection* collection = geometry.toGeometryCollection();
      for (int i = 0; i < collection->getNumGeometries(); ++i) {
        for (auto& piece : PolygonPieces(*collection->getGeometryRef(i), keepHoles)) out.push_back(std::move(piece));
      }
      break;
    }
    default:
      break;
  }
  return out;
}

std::vector<GeometryPtr> LineParts(const OGRGeometry& geometry) {
  std::vector<GeometryPtr> out;
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbLineString:
      // A line needs two points to have a length; shorter ones would reach the callers as empty
      // arcs or cuts.
      if (geometry.toLineString()->getNumPoints() >= 2) out.emplace_back(geometry.clone());
      break;
    case wkbMultiLineString:
    case wkbGeometryCollection: {
      const OGRGeometryCollection* collection = geometry.toGeometryCollection();
      for (int i = 0; i < collection->getNumGeometries(); ++i) {
        for (auto& part : LineParts(*collection->getGeometryRef(i))) out.push_back(std::move(part));
      }
      break;
    }
    default:
      break;
  }
  return out;
}

std::vector<OGRPoint> PointParts(const OGRGeometry& geometry) {
  std::vector<OGRPoint> out;
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbPoint:
      if (!geometry.IsEmpty()) out.push_back(*geometry.toPoint());
      break;
    case wkbMultiPoint:
    case wkbGeometryCollection: {
      const OGRGeometryCollection* collection = geometry.toGeometryCollection();
      for (int i = 0; i < collection->getNumGeometries(); ++i) {
        for (auto& p : PointParts(*collection->getGeometryRef(i))) out.push_back(p);
      }
      break;
    }
    default:
      break;
  }
  return out;
}

// Works in two stages: an optional cut along given lines, then repeated straight cuts on a stack
// of pieces, each with the number of cuts behind it. A polygon that already fits passes straight
// through as one clone. Pieces keep their holes, and one that reaches the depth bound may still
// exceed maxVertices, so callers must pass it to FitRing.
std::vector<GeometryPtr> SplitToFit(const OGRPolygon& polygon, int maxVertices, const std::vector<const OGRGeometry*>& along) {
  std::vector<GeometryPtr> done;
  std::vector<std::pair<GeometryPtr, int>> pending;
  // Interior rings are measured too, so a hole with too many vertices also forces a cut. The count
  // includes the closing vertex: a square counts as 5.
  auto largestRing = [](const OGRPolygon& p) {
    int largest = 0;
    for (const auto* ring : p) largest = std::max(largest, ring->getNumPoints());
    return largest;
  };
  if (largestRing(polygon) > maxVertices && !along.empty()) {
    // First along the given lines (or polygon outlines): those are drawn
    // anyway, so the cuts do not show. The outline and the lines are noded
    // together and the faces inside the polygon kept.
    OGREnvelope e;
    polygon.getEnvelope(&e);
    OGRMultiLineString cuts;
    for (const OGRGeometry* g : along) {
      OGREnvelope ge;
      g->getEnvelope(&ge);
      if (!ge.Intersects(e)) continue;
      const auto type = wkbFlatten(g->getGeometryType());
      // Polygons are reduced to their boundaries because the noding below needs lines; a union
      // with areas would not give edges to polygonize.
      GeometryPtr lines(type == wkbPolygon || type == wkbMultiPolygon ? g->Boundary() : g->clone());
      if (!lines) continue;
      for (auto& l : LineParts(*lines)) cuts.addGeometryDirectly(l.release());
    }
    bool cut = false;
    if (!cuts.IsEmpty()) {
      GeometryPtr outline(polygon.Boundary());
      // The union of lines splits them wherever they cross. Polygonize needs this, as it builds
      // faces only from edges that meet at their ends.
      GeometryPtr noded(outline ? outline->Union(&cuts) : nullptr);
      GeometryPtr faces(noded ? noded->Polygonize() : nullptr);
      if (faces) {
        double area = 0;
        std::vector<GeometryPtr> inside;
        for (auto& face : PolygonPieces(*faces, true)) {
          // Polygonize also returns faces outside the polygon or in its holes, where cutting lines
          // close a loop. One interior point decides for the whole face, which tolerates small
          // rounding shifts along the border that a containment test of the full face might not.
          GeometryPtr probe(OGRGeometry::FromHandle(OGR_G_PointOnSurface(OGRGeometry::ToHandle(face.get()))));
          if (!probe || !polygon.Contains(probe.get())) continue;
          area += face->toPolygon()->get_Area();
          inside.push_back(std::move(face));
        }
        // Only when the faces cover the polygon (noding can drop slivers).
        if (inside.size() > 1 && std::fabs(area - polygon.get_Area()) <= 1e-6 * polygon.get_Area()) {
          cut = true;
          for (auto& face : inside) pending.emplace_back(std::move(face), 0);
        }
      }
    }
    if (!cut) pending.emplace_back(GeometryPtr(polygon.clone()), 0);
  } else {
    pending.emplace_back(GeometryPtr(polygon.clone()), 0);
  }
  while (!pending.empty()) {
    auto [current, depth] = std::move(pending.back());
    pending.pop_back();
    const auto* piece = current->toPolygon();
    // Twenty halvings make pieces a millionth of the outline's size; what
    // still does not fit is left to FitRing.
    if (largestRing(*piece) <= maxVertices || depth >= 20) {
      done.push_back(std::move(current));
      continue;
    }
    // The straight cut, across either axis between a fifth and four fifths,
    // that crosses the least of the polygon: the cut is drawn as part of
    // the outline, so it should be short (across a neck, between inlets).
    OGREnvelope whole;
    piece->getEnvelope(&whole);
    double bestLength = INFINITY, bestCut = 0;
    bool bestWide = true;
    for (int axis = 0; axis < 2; ++axis) {
      const bool wide = axis == 0;
      for (int k = 2; k <= 8; ++k) {
        // For an envelope from 0 to 1000 the candidates lie at 200, 300 and so on to 800, seven
        // per axis. Staying off the edges avoids cutting away thin slivers that hardly lower the
        // vertex count.
        const double cut = wide ? whole.MinX + (whole.MaxX - whole.MinX) * k / 10.0
                                : whole.MinY + (whole.MaxY - whole.MinY) * k / 10.0;
        OGRLineString line;
        if (wide) line.addPoint(cut, whole.MinY - 1), line.addPoint(cut, whole.MaxY + 1);
        else line.addPoint(whole.MinX - 1, cut), line.addPoint(whole.MaxX + 1, cut);
        GeometryPtr inside(line.Intersection(piece));
        double length = 0;
        if (inside) {
          for (auto& l : LineParts(*inside)) length += l->toLineString()->get_Length();
        }
        // Cuts near the middle are preferred a little: they halve the work.
        length *= 1 + 0.5 * std::fabs(k - 5) / 3;
        if (length < bestLength) bestLength = length, bestCut = cut, bestWide = wide;
      }
    }
    for (int side = 0; side < 2; ++side) {
      const OGRPolygon half =
          bestWide ? (side == 0 ? Box(whole.MinX - 1, whole.MinY - 1, bestCut, whole.MaxY + 1)
                                : Box(bestCut, whole.MinY - 1, whole.MaxX + 1, whole.MaxY + 1))
                   : (side == 0 ? Box(whole.MinX - 1, whole.MinY - 1, whole.MaxX + 1, bestCut)
                                : Box(whole.MinX - 1, bestCut, whole.MaxX + 1, whole.MaxY + 1));
      GeometryPtr part(piece->Intersection(&half));
      if (!part) continue;
      // A half may fall apart into several pieces, for instance across inlets; each goes back on
      // the stack one level deeper, which is what makes the loop end.
      for (auto& p : PolygonPieces(*part, true)) pending.emplace_back(std::move(p), depth + 1);
    }
  }
  return done;
}

// Looks at the exterior ring only, so holes have to be cut away beforehand if they matter. An
// empty result means that no usable ring was found, and callers must check for it. Unlike
// SplitToFit this moves the outline, so neighbours may no longer share an edge.
std::vector<OGRRawPoint> FitRing(const OGRPolygon& polygon, int maxVertices) {
  std::vector<OGRRawPoint> out;
  const OGRLinearRing* ring = polygon.getExteriorRing();
  if (!ring || ring->getNumPoints() < 4) return out;
  GeometryPtr simplified;
  const OGRLinearRing* use = ring;
  OGREnvelope envelope;
  ring->getEnvelope(&envelope);
  // Tolerance doubles from a metre: the first one that fits is kept, so a
  // ring is never coarser than it must be.
  double tolerance = 1.0;
  while (use->getNumPoints() > maxVertices) {
    OGRPolygon outline;
    // Each round simplifies the original ring, not the last result, so errors do not add up.
    // addRing copies, so the const ring is not changed.
    outline.addRing(const_cast<OGRLinearRing*>(ring));
    simplified.reset(outline.SimplifyPreserveTopology(tolerance));
    tolerance *= 2;
    if (!simplified || wkbFlatten(simplified->getGeometryType()) != wkbPolygon) return out;
    use = simplified->toPolygon()->getExteriorRing();
    // Ends the doubling: tolerances 1, 2, 4 and so on up to 4,194,304 can yield a ring, while the
    // round at 8,388,608 raises the value to 16,777,216 and gives up.
    if (!use || tolerance > 1e7) return out;
  }
  // A closed ring needs four points, a triangle plus the repeated first one.
  if (use->getNumPoints() < 4) return out;
  for (int i = 0; i < use->getNumPoints(); ++i) out.push_back({use->getX(i), use->getY(i)});
  out.back() = out.front();  // closed exactly, whatever the source wrote
  return out;
}

bool LabelPoint(const OGRGeometry& geometry, OGRRawPoint& out) {
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbPoint:
      out = {geometry.toPoint()->getX(), geometry.toPoint()->getY()};
      return true;
    case wkbLineString: {
      const OGRLineString* line = geometry.toLineString();
      if (line->getNumPoints() == 0) return false;
      // With 5 vertices this is index 2, the true middle; with 2 it is index 1, the end of the
      // line. The label sits on a vertex, not at half the length.
      const int middle = line->getNumPoints() / 2;
      out = {line->getX(middle), line->getY(middle)};
      return true;
    }
    default: {
      // A point on the surface lies within the shape even when it is curved like a C, where a
      // centroid could fall outside. Multi-part geometries also come here. On failure out keeps
      // its old value.
      OGRGeometryH inside = OGR_G_PointOnSurface(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(&geometry)));
      if (!inside) return false;
      GeometryPtr owned(OGRGeometry::FromHandle(inside));
      if (owned->IsEmpty() || wkbFlatten(owned->getGeometryType()) != wkbPoint) return false;
      out = {owned->toPoint()->getX(), owned->toPoint()->getY()};
      return true;
    }
  }
}

}  // namespace atacor::import
