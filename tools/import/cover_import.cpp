// Import of one coverage from a vector source through the layer writer.
#include "tools/import/cover_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "common/encoding.h"
#include "formats/layer_writer.h"
#include "tools/import/geometry_tools.h"
#include "tools/import/region_map.h"

namespace atacor::import {
namespace {

// Capacities of the viewer's layers.
constexpr int kMaxArcs = layout::kArcCapacity;
constexpr int kMaxPoints = layout::kPointCapacity;
constexpr int kMaxAnnotations = layout::kAnnotationCapacity;
constexpr int kMaxVertices = layout::kMaxArcVertices;

struct FieldReader {
  const OGRFeature* feature;
  bool Has(const std::string& field) const {
    if (field.empty()) return false;
    const int index = feature->GetFieldIndex(field.c_str());
    return index >= 0 && feature->IsFieldSetAndNotNull(index);
  }
  double Number(const std::string& field, double fallback) const {
    return Has(field) ? feature->GetFieldAsDouble(field.c_str()) : fallback;
  }
  std::string Text(const std::string& field) const {
    return Has(field) ? Utf8ToLatin1(feature->GetFieldAsString(field.c_str())) : std::string();
  }
};

bool FieldExists(const SourceFeatures& features, const std::string& field) {
  if (field.empty() || features.items.empty()) return true;
  return features.items.front().attributes->GetFieldIndex(field.c_str()) >= 0;
}

std::vector<formats::XY> ToMap(const std::vector<OGRRawPoint>& points, const RegionFrame& frame) {
  std::vector<formats::XY> out;
  out.reserve(points.size());
  for (const auto& p : points) {
    out.push_back({static_cast<float>(frame.MapX(p.x)), static_cast<float>(frame.MapY(p.y))});
  }
  return out;
}

formats::CellMask MaskOf(const std::vector<formats::XY>& vertices, const RegionFrame& frame) {
  return formats::CellMaskOfVertices(vertices, 0.0f, frame.Width(), 0.0f, frame.Height());
}

// Drops consecutive vertices that became equal in single precision.
std::vector<formats::XY> WithoutRepeats(const std::vector<formats::XY>& vertices) {
  std::vector<formats::XY> out;
  for (const auto& v : vertices) {
    if (!out.empty() && out.back().x == v.x && out.back().y == v.y) continue;
    out.push_back(v);
  }
  return out;
}

void RemoveCoverFiles(const std::string& directory, const std::string& name) {
  for (const char* extension : {"LIN", "CAD", "PTS", "ANO", "TAA"}) {
    std::remove((directory + "/" + name + "." + extension).c_str());
  }
}

}  // namespace

std::optional<CoverCounts> ImportCover(const CoverOptions& options, std::string& error) {
  auto frame = ReadRegionFrame(options.region, error);
  if (!frame) return std::nullopt;
  if (options.name.empty() || options.name.find_first_of("/\\.") != std::string::npos) {
    error = "invalid coverage name '" + options.name + "'";
    return std::nullopt;
  }
  SourceFeatures features;
  if (!ReadSource(options.source, options.layer, options.where, features, error)) return std::nullopt;
  for (const std::string* field : {&options.valueField, &options.typeField, &options.idField, &options.nameField,
                                   &options.labelField, &options.labelTypeField, &options.textHeightField}) {
    if (!FieldExists(features, *field)) {
      error = "no attribute '" + *field + "' in " + options.source;
      return std::nullopt;
    }
  }
  GeometryPtr clip;
  if (!options.clip.empty()) {
    clip = ReadClipPolygon(options.clip, error);
    if (!clip) return std::nullopt;
  }
  if (options.clipToExtent) {
    const auto& e = frame->extent;
    OGRLinearRing ring;
    ring.addPoint(e.xMin, e.yMin);
    ring.addPoint(e.xMax, e.yMin);
    ring.addPoint(e.xMax, e.yMax);
    ring.addPoint(e.xMin, e.yMax);
    ring.closeRings();
    auto* box = new OGRPolygon;
    box->addRing(&ring);
    GeometryPtr boxed(box);
    clip = clip ? GeometryPtr(clip->Intersection(box)) : std::move(boxed);
  }
  std::unique_ptr<ClipArea> clipArea;
  if (clip) clipArea = std::make_unique<ClipArea>(*clip);
  SourceFeatures cutters;
  std::vector<const OGRGeometry*> along;
  if (!options.splitAlong.empty()) {
    if (!ReadSource(options.splitAlong, "", "", cutters, error)) return std::nullopt;
    for (auto& item : cutters.items) along.push_back(item.geometry.get());
  }

  // Arcs are written in ascending Id order; without an id attribute the
  // source order is kept.
  std::vector<size_t> order(features.items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!options.idField.empty()) {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return FieldReader{features.items[a].attributes}.Number(options.idField, 0) <
             FieldReader{features.items[b].attributes}.Number(options.idField, 0);
    });
  }

  std::vector<formats::ArcFileRecord> arcs;
  std::vector<formats::PointFileRecord> points;
  std::vector<formats::AnnotFileRecord> annotations;
  std::vector<formats::NameRecord> names;
  int32_t lastId = 0;

  for (size_t index : order) {
    SourceFeature& item = features.items[index];
    FieldReader fields{item.attributes};
    GeometryPtr geometry;
    if (clipArea) {
      geometry = clipArea->Clip(*item.geometry);
      if (!geometry || geometry->IsEmpty()) continue;
    } else {
      geometry.reset(item.geometry->clone());
    }
    const float value = static_cast<float>(fields.Number(options.valueField, options.value));
    const int type = static_cast<int>(fields.Number(options.typeField, options.type));
    const std::string name = fields.Text(options.nameField);
    const double wantedId = fields.Number(options.idField, 0);

    auto addArc = [&](std::vector<formats::XY> vertices) {
      if (vertices.size() < 2) return;
      formats::ArcFileRecord arc;
      arc.cellMask = MaskOf(vertices, *frame);
      arc.vertices = std::move(vertices);
      // Ids ascend strictly and never fall below the arc's index, so that
      // the viewer's downward search by id finds every arc.
      int32_t id = std::max<int32_t>(lastId + 1, static_cast<int32_t>(arcs.size()) + 1);
      if (!options.idField.empty() && wantedId > id && wantedId < 2e9) id = static_cast<int32_t>(wantedId);
      lastId = id;
      arc.id = id;
      arc.type = type;
      arc.subtype = options.subtype;
      arc.value = value;
      if (!name.empty()) names.push_back({id, name, true});
      arcs.push_back(std::move(arc));
    };

    if (options.arcs) {
      std::vector<GeometryPtr> fitting;
      for (auto& piece : PolygonPieces(*geometry, options.keepHoles)) {
        if (options.minArea > 0 && piece->toPolygon()->get_Area() < options.minArea) continue;
        for (auto& part : SplitToFit(*piece->toPolygon(), kMaxVertices, along)) fitting.push_back(std::move(part));
      }
      for (auto& piece : fitting) {
        const OGRPolygon* polygon = piece->toPolygon();
        std::vector<const OGRLinearRing*> rings;
        for (int r = 0; r <= polygon->getNumInteriorRings(); ++r) {
          const OGRLinearRing* ring = r == 0 ? polygon->getExteriorRing() : polygon->getInteriorRing(r - 1);
          OGRPolygon single;
          single.addRing(const_cast<OGRLinearRing*>(ring));  // copied
          auto fitted = WithoutRepeats(ToMap(FitRing(single, kMaxVertices), *frame));
          if (fitted.size() < 4) continue;
          fitted.back() = fitted.front();
          addArc(std::move(fitted));
        }
      }
      for (auto& part : LineParts(*geometry)) {
        const OGRLineString* line = part->toLineString();
        std::vector<OGRRawPoint> raw(line->getNumPoints());
        line->getPoints(raw.data());
        auto vertices = WithoutRepeats(ToMap(raw, *frame));
        // Long lines are cut into pieces that share their end vertices.
        for (size_t start = 0; start + 1 < vertices.size(); start += kMaxVertices - 1) {
          const size_t end = std::min(vertices.size(), start + kMaxVertices);
          addArc(std::vector<formats::XY>(vertices.begin() + start, vertices.begin() + end));
        }
      }
    }
    if (options.points) {
      for (const OGRPoint& point : PointParts(*geometry)) {
        formats::PointFileRecord record;
        record.x = static_cast<float>(frame->MapX(point.getX()));
        record.y = static_cast<float>(frame->MapY(point.getY()));
        record.cellMask = MaskOf({{record.x, record.y}}, *frame);
        points.push_back(record);
      }
    }
    if (!options.labelField.empty()) {
      const std::string text = fields.Text(options.labelField);
      OGRRawPoint anchor;
      if (!text.empty() && LabelPoint(*geometry, anchor)) {
        formats::AnnotFileRecord annotation;
        annotation.type = static_cast<int32_t>(fields.Number(options.labelTypeField, options.labelType));
        annotation.anchor = {static_cast<float>(frame->MapX(anchor.x)), static_cast<float>(frame->MapY(anchor.y))};
        annotation.otherPositions = {annotation.anchor, annotation.anchor, annotation.anchor};
        annotation.text = text.substr(0, layout::AnnotRecord::kTextLength);
        annotation.textHeight = static_cast<float>(fields.Number(options.textHeightField, options.textHeight));
        annotation.cellMask = MaskOf({annotation.anchor}, *frame);
        annotations.push_back(std::move(annotation));
      }
    }
  }

  if (arcs.size() > kMaxArcs || points.size() > kMaxPoints || annotations.size() > kMaxAnnotations) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "coverage %s exceeds the viewer's capacity: %zu arcs (%d), %zu points (%d), "
                  "%zu annotations (%d)",
                  options.name.c_str(), arcs.size(), kMaxArcs, points.size(), kMaxPoints, annotations.size(),
                  kMaxAnnotations);
    error = text;
    return std::nullopt;
  }

  RemoveCoverFiles(options.region, options.name);
  bool written = true;
  if (!arcs.empty()) written &= formats::WriteArcLayer(options.region, options.name, arcs);
  if (!points.empty()) written &= formats::WritePointLayer(options.region, options.name, points);
  if (!annotations.empty()) written &= formats::WriteAnnotLayer(options.region, options.name, annotations, 99);
  if (!names.empty()) written &= formats::WriteNameTable(options.region, options.name, names);
  if (!written) {
    error = "cannot write the files of coverage " + options.name + " in " + options.region;
    return std::nullopt;
  }
  return CoverCounts{static_cast<int>(arcs.size()), static_cast<int>(points.size()),
                     static_cast<int>(annotations.size()), static_cast<int>(names.size())};
}

}  // namespace atacor::import
