// Geometry helpers of the importer on OGR (reprojection, clip, hole
// splitting, ring fitting).
#include "tools/import/geometry_tools.h"

#include <cmath>

#include <ogr_api.h>
#include <ogr_spatialref.h>

namespace atacor::import {

SourceFeatures::~SourceFeatures() {
  for (auto& item : items) OGRFeature::DestroyFeature(item.attributes);
}

namespace {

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
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference to;
  to.importFromEPSG(kUtm19South);
  to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return std::unique_ptr<OGRCoordinateTransformation>(OGRCreateCoordinateTransformation(&from, &to));
}

}  // namespace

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
    OGRGeometry* geometry = feature->StealGeometry();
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
  GeometryPtr clip;
  for (auto& item : features.items) {
    for (auto& piece : PolygonPieces(*item.geometry, true)) {
      if (!clip) {
        clip.reset(piece.release());
      } else {
        GeometryPtr joined(clip->Union(piece.get()));
        if (joined) clip = std::move(joined);
      }
    }
  }
  if (!clip) error = "no polygon in clip source " + path;
  return clip;
}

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
      OGRLinearRing ring;
      const double x0 = side == 0 ? whole.MinX - 1 : cut;
      const double x1 = side == 0 ? cut : whole.MaxX + 1;
      ring.addPoint(x0, whole.MinY - 1);
      ring.addPoint(x1, whole.MinY - 1);
      ring.addPoint(x1, whole.MaxY + 1);
      ring.addPoint(x0, whole.MaxY + 1);
      ring.addPoint(x0, whole.MinY - 1);
      OGRPolygon half;
      half.addRing(&ring);
      GeometryPtr part(piece->Intersection(&half));
      if (!part) continue;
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

std::vector<GeometryPtr> PolygonPieces(const OGRGeometry& geometry, bool keepHoles) {
  std::vector<GeometryPtr> out;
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
    outline.addRing(const_cast<OGRLinearRing*>(ring));
    simplified.reset(outline.SimplifyPreserveTopology(tolerance));
    tolerance *= 2;
    if (!simplified || wkbFlatten(simplified->getGeometryType()) != wkbPolygon) return out;
    use = simplified->toPolygon()->getExteriorRing();
    if (!use || tolerance > 1e7) return out;
  }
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
      const int middle = line->getNumPoints() / 2;
      out = {line->getX(middle), line->getY(middle)};
      return true;
    }
    default: {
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
