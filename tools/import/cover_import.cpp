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

bool IsCoverName(const std::string& name) { return !name.empty() && name.find_first_of("/\\.") == std::string::npos; }

// Every attribute the options name is a column of the source.
bool CheckAttributes(const CoverOptions& options, const SourceFeatures& features, std::string& error) {
  for (const std::string* field : {&options.valueField, &options.typeField, &options.idField, &options.nameField,
                                   &options.labelField, &options.labelTypeField, &options.textHeightField,
                                   &options.labelTailField}) {
    if (!FieldExists(features, *field)) {
      error = "no attribute '" + *field + "' in " + options.source;
      return false;
    }
  }
  return true;
}

// The region's extent rectangle as a polygon.
GeometryPtr ExtentPolygon(const formats::MapExtent& e) {
  OGRLinearRing ring;
  ring.addPoint(e.xMin, e.yMin);
  ring.addPoint(e.xMax, e.yMin);
  ring.addPoint(e.xMax, e.yMax);
  ring.addPoint(e.xMin, e.yMax);
  ring.closeRings();
  auto* box = new OGRPolygon;
  box->addRing(&ring);
  return GeometryPtr(box);
}

// What the geometry is clipped to: the clip source's polygons, the region's
// extent, or both; none when neither is asked for.
bool MakeClipArea(const CoverOptions& options, const RegionFrame& frame, std::unique_ptr<ClipArea>& clipArea,
                  std::string& error) {
  GeometryPtr clip;
  if (!options.clip.empty()) {
    clip = ReadClipPolygon(options.clip, error);
    if (!clip) return false;
  }
  if (options.clipToExtent) {
    GeometryPtr box = ExtentPolygon(frame.extent);
    clip = clip ? GeometryPtr(clip->Intersection(box.get())) : std::move(box);
  }
  if (clip) clipArea = std::make_unique<ClipArea>(*clip);
  return true;
}

// Arcs are written in ascending Id order; without an id attribute the
// source order is kept.
std::vector<size_t> ArcOrder(const SourceFeatures& features, const std::string& idField) {
  std::vector<size_t> order(features.items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!idField.empty()) {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return FieldReader{features.items[a].attributes}.Number(idField, 0) <
             FieldReader{features.items[b].attributes}.Number(idField, 0);
    });
  }
  return order;
}

// What every arc of one feature carries.
struct ArcAttributes {
  float value = 0;
  int type = 0;
  std::string name;
  double wantedId = 0;
};

// The records of a coverage as its features are added one by one, in the
// region's map coordinates with cell masks against its extent.
class CoverRecords {
 public:
  CoverRecords(const CoverOptions& options, const RegionFrame& frame, const std::vector<const OGRGeometry*>& along)
      : options_(options), frame_(frame), along_(along) {}

  void AddFeature(const OGRGeometry& geometry, const FieldReader& fields) {
    const ArcAttributes attributes{static_cast<float>(fields.Number(options_.valueField, options_.value)),
                                   static_cast<int>(fields.Number(options_.typeField, options_.type)),
                                   fields.Text(options_.nameField), fields.Number(options_.idField, 0)};
    if (options_.arcs) {
      AddPolygonRings(geometry, attributes);
      AddLines(geometry, attributes);
    }
    if (options_.points) AddPoints(geometry);
    if (!options_.labelField.empty()) AddLabel(geometry, fields);
  }

  // False, with the reason in error, when the coverage holds more than the
  // viewer's layers take.
  bool FitsTheViewer(std::string& error) const {
    if (arcs_.size() <= kMaxArcs && points_.size() <= kMaxPoints && annotations_.size() <= kMaxAnnotations) {
      return true;
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "coverage %s exceeds the viewer's capacity: %zu arcs (%d), %zu points (%d), "
                  "%zu annotations (%d)",
                  options_.name.c_str(), arcs_.size(), kMaxArcs, points_.size(), kMaxPoints, annotations_.size(),
                  kMaxAnnotations);
    error = text;
    return false;
  }

  // The coverage's files, each only when it has records, old ones removed first.
  bool Write(std::string& error) const {
    RemoveCoverFiles(options_.region, options_.name);
    bool written = true;
    if (!arcs_.empty()) written &= formats::WriteArcLayer(options_.region, options_.name, arcs_);
    if (!points_.empty()) written &= formats::WritePointLayer(options_.region, options_.name, points_);
    if (!annotations_.empty()) written &= formats::WriteAnnotLayer(options_.region, options_.name, annotations_, 99);
    if (!names_.empty()) written &= formats::WriteNameTable(options_.region, options_.name, names_);
    if (!written) error = "cannot write the files of coverage " + options_.name + " in " + options_.region;
    return written;
  }

  CoverCounts Counts() const {
    return CoverCounts{static_cast<int>(arcs_.size()), static_cast<int>(points_.size()),
                       static_cast<int>(annotations_.size()), static_cast<int>(names_.size())};
  }

 private:
  void AddArc(std::vector<formats::XY> vertices, const ArcAttributes& attributes) {
    if (vertices.size() < 2) return;
    formats::ArcFileRecord arc;
    arc.cellMask = MaskOf(vertices, frame_);
    arc.vertices = std::move(vertices);
    // Ids ascend strictly and never fall below the arc's index, so that
    // the viewer's downward search by id finds every arc.
    int32_t id = std::max<int32_t>(lastId_ + 1, static_cast<int32_t>(arcs_.size()) + 1);
    if (!options_.idField.empty() && attributes.wantedId > id && attributes.wantedId < 2e9) {
      id = static_cast<int32_t>(attributes.wantedId);
    }
    lastId_ = id;
    arc.id = id;
    arc.type = attributes.type;
    arc.subtype = options_.subtype;
    arc.value = attributes.value;
    if (!attributes.name.empty()) names_.push_back({id, attributes.name, true});
    arcs_.push_back(std::move(arc));
  }

  // Each ring of the polygons (without holes unless asked, small ones
  // dropped), cut first so that every ring keeps within the vertex limit.
  void AddPolygonRings(const OGRGeometry& geometry, const ArcAttributes& attributes) {
    std::vector<GeometryPtr> fitting;
    for (auto& piece : PolygonPieces(geometry, options_.keepHoles)) {
      if (options_.minArea > 0 && piece->toPolygon()->get_Area() < options_.minArea) continue;
      for (auto& part : SplitToFit(*piece->toPolygon(), kMaxVertices, along_)) fitting.push_back(std::move(part));
    }
    for (auto& piece : fitting) {
      const OGRPolygon* polygon = piece->toPolygon();
      for (int r = 0; r <= polygon->getNumInteriorRings(); ++r) {
        const OGRLinearRing* ring = r == 0 ? polygon->getExteriorRing() : polygon->getInteriorRing(r - 1);
        OGRPolygon single;
        single.addRing(const_cast<OGRLinearRing*>(ring));  // copied
        auto fitted = WithoutRepeats(ToMap(FitRing(single, kMaxVertices), frame_));
        if (fitted.size() < 4) continue;
        fitted.back() = fitted.front();
        AddArc(std::move(fitted), attributes);
      }
    }
  }

  // Lines, long ones cut into pieces that share their end vertices.
  void AddLines(const OGRGeometry& geometry, const ArcAttributes& attributes) {
    for (auto& part : LineParts(geometry)) {
      const OGRLineString* line = part->toLineString();
      std::vector<OGRRawPoint> raw(line->getNumPoints());
      line->getPoints(raw.data());
      auto vertices = WithoutRepeats(ToMap(raw, frame_));
      for (size_t start = 0; start + 1 < vertices.size(); start += kMaxVertices - 1) {
        const size_t end = std::min(vertices.size(), start + kMaxVertices);
        AddArc(std::vector<formats::XY>(vertices.begin() + start, vertices.begin() + end), attributes);
      }
    }
  }

  void AddPoints(const OGRGeometry& geometry) {
    for (const OGRPoint& point : PointParts(geometry)) {
      formats::PointFileRecord record;
      record.x = static_cast<float>(frame_.MapX(point.getX()));
      record.y = static_cast<float>(frame_.MapY(point.getY()));
      record.cellMask = MaskOf({{record.x, record.y}}, frame_);
      points_.push_back(record);
    }
  }

  void AddLabel(const OGRGeometry& geometry, const FieldReader& fields) {
    const std::string text = fields.Text(options_.labelField);
    OGRRawPoint anchor;
    if (text.empty() || !LabelPoint(geometry, anchor)) return;
    formats::AnnotFileRecord annotation;
    annotation.type = static_cast<int32_t>(fields.Number(options_.labelTypeField, options_.labelType));
    annotation.anchor = {static_cast<float>(frame_.MapX(anchor.x)), static_cast<float>(frame_.MapY(anchor.y))};
    annotation.otherPositions = {annotation.anchor, annotation.anchor, annotation.anchor};
    annotation.text = text.substr(0, layout::AnnotRecord::kTextLength);
    annotation.textHeight = static_cast<float>(fields.Number(options_.textHeightField, options_.textHeight));
    annotation.tail = fields.Text(options_.labelTailField).substr(0, layout::AnnotRecord::kTailLength);
    annotation.cellMask = MaskOf({annotation.anchor}, frame_);
    annotations_.push_back(std::move(annotation));
  }

  const CoverOptions& options_;
  const RegionFrame& frame_;
  const std::vector<const OGRGeometry*>& along_;
  std::vector<formats::ArcFileRecord> arcs_;
  std::vector<formats::PointFileRecord> points_;
  std::vector<formats::AnnotFileRecord> annotations_;
  std::vector<formats::NameRecord> names_;
  int32_t lastId_ = 0;
};

}  // namespace

std::optional<CoverCounts> ImportCover(const CoverOptions& options, std::string& error) {
  auto frame = ReadRegionFrame(options.region, error);
  if (!frame) return std::nullopt;
  if (!IsCoverName(options.name)) {
    error = "invalid coverage name '" + options.name + "'";
    return std::nullopt;
  }
  SourceFeatures features;
  if (!ReadSource(options.source, options.layer, options.where, features, error)) return std::nullopt;
  if (!CheckAttributes(options, features, error)) return std::nullopt;
  std::unique_ptr<ClipArea> clipArea;
  if (!MakeClipArea(options, *frame, clipArea, error)) return std::nullopt;
  SourceFeatures cutters;
  std::vector<const OGRGeometry*> along;
  if (!options.splitAlong.empty()) {
    if (!ReadSource(options.splitAlong, "", "", cutters, error)) return std::nullopt;
    for (auto& item : cutters.items) along.push_back(item.geometry.get());
  }

  CoverRecords records(options, *frame, along);
  for (size_t index : ArcOrder(features, options.idField)) {
    const SourceFeature& item = features.items[index];
    GeometryPtr geometry;
    if (clipArea) {
      geometry = clipArea->Clip(*item.geometry);
      if (!geometry || geometry->IsEmpty()) continue;
    } else {
      geometry.reset(item.geometry->clone());
    }
    records.AddFeature(*geometry, FieldReader{item.attributes});
  }
  if (!records.FitsTheViewer(error) || !records.Write(error)) return std::nullopt;
  return records.Counts();
}

}  // namespace atacor::import
