// The plain QPainter peer of the map picture.
#include "bench/plain_painter.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_canvas.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/cover.h"
#include "viewer/mapdata/maptools.h"

namespace atacor::bench {

namespace {

QColor Qc(Colour c) { return ToQColor(c < 0 ? 0 : c); }

}  // namespace

PlainPainter::PlainPainter(PvMap& map) : map_(map), buffer_(PvArcLayer::kMaxVertices) {
  boxes_.resize(kRegionCovers.size());
  for (size_t c = 0; c < kRegionCovers.size(); ++c) {
    PvCover* cover = map.Cover(static_cast<int>(c));
    if (!cover) continue;
    PvArcLayer& arcs = cover->Arcs();
    for (int k = 0; k < arcs.Count(); ++k) {
      Box b{1, 1, 0, 0};  // empty: never shown
      if (arcs.ReadVertices(k, buffer_.data())) {
        b = {buffer_[0].x, buffer_[0].y, buffer_[0].x, buffer_[0].y};
        for (int v = 1; v < arcs.Item(k).VertexCount; ++v) {
          const Vertex& p = buffer_[static_cast<size_t>(v)];
          b = {std::min(b.xMin, p.x), std::min(b.yMin, p.y), std::max(b.xMax, p.x), std::max(b.yMax, p.y)};
        }
      }
      boxes_[c].push_back(b);
    }
  }
}

void PlainPainter::Draw(const RenderJob& job, QImage& image, bool cullByBox) {
  const DrawingSettings& settings = job.settings;
  // The picture's ground in map coordinates, grown by the widest pen.
  const double margin = 64 / std::max(job.scaleX, 1e-300);
  const double x0 = job.window.xMin - margin, x1 = job.window.xMin + image.width() / job.scaleX + margin;
  const double y0 = job.window.yMin - margin, y1 = job.window.yMin + image.height() / job.scaleY + margin;
  auto shown = [&](int cover, int k) {
    const Box& b = boxes_[static_cast<size_t>(cover)][static_cast<size_t>(k)];
    if (b.xMin > b.xMax) return false;
    return !cullByBox || (b.xMax >= x0 && b.xMin <= x1 && b.yMax >= y0 && b.yMin <= y1);
  };
  auto pixels = [&](PvArcLayer& arcs, int k) {
    points_.clear();
    if (!arcs.ReadVertices(k, buffer_.data())) return false;
    for (int v = 0; v < arcs.Item(k).VertexCount; ++v) {
      const Point p = LayerPixel(buffer_[static_cast<size_t>(v)].x, buffer_[static_cast<size_t>(v)].y, job);
      points_.emplace_back(p.x, p.y);
    }
    return true;
  };
  auto closed = [&](PvArcLayer& arcs, int k) {
    const Vertex& a = buffer_[0];
    const Vertex& b = buffer_[static_cast<size_t>(arcs.Item(k).VertexCount - 1)];
    return SquaredDistance(a.x, a.y, b.x, b.y) <= settings.squaredClosureTolerance;
  };
  // Fills: cover, colour (-2: palette), values (or none), as the picture
  // fills them; outlines in the picture's order, the salt flats first.
  struct FillStep {
    int cover;
    Colour colour;
    bool byValue;
    int a, b;
  };
  std::vector<FillStep> fills = {{kCascoUr, kRegionCovers[kCascoUr].fill, false, 0, 0}};
  if (job.fill == MapFill::kComunas) fills.push_back({kComunas, -2, false, 0, 0});
  if (job.fill == MapFill::kZonas) fills.push_back({kIsoevapo, -2, false, 0, 0});
  fills.push_back({kHidro, kRegionCovers[kHidro].fill, true, 7, 9});
  fills.push_back({kSalares, kRegionCovers[kSalares].fill, true, -1, -1});
  std::vector<std::pair<int, Colour>> outlines = {{kSalares, kRegionCovers[kSalares].outline}};
  for (int index = 0; index < static_cast<int>(kRegionCovers.size()); ++index)
    if (index != kSalares) outlines.emplace_back(index, kRegionCovers[index].outline);

  QPainter painter(&image);
  painter.fillRect(image.rect(), QColor(224, 224, 224));
  const Point lo = LayerPixel(job.extent.xMin, job.extent.yMin, job);
  const Point hi = LayerPixel(job.extent.xMax, job.extent.yMax, job);
  painter.fillRect(QRect(QPoint(lo.x, hi.y), QPoint(hi.x, lo.y)), Qt::white);
  for (const FillStep& f : fills) {
    PvCover* cover = map_.Cover(f.cover);
    if (!cover) continue;
    PvArcLayer& arcs = cover->Arcs();
    for (int k = 0; k < arcs.Count(); ++k) {
      const ArcRecord& a = arcs.Item(k);
      if (f.byValue && static_cast<int>(a.Value) != f.a && static_cast<int>(a.Value) != f.b) continue;
      if (!shown(f.cover, k) || !pixels(arcs, k) || !closed(arcs, k)) continue;
      const QColor colour = Qc(f.colour == -2 ? arcs.Palette().ColourFor(a.Type, a.Subtype, a.Value) : f.colour);
      painter.setPen(QPen(colour, 0));
      painter.setBrush(colour);
      painter.drawPolygon(points_.data(), static_cast<int>(points_.size()));
    }
  }
  painter.setBrush(Qt::NoBrush);
  for (const auto& [index, colour] : outlines) {
    PvCover* cover = map_.Cover(index);
    if (!cover) continue;
    PvArcLayer& arcs = cover->Arcs();
    for (int k = 0; k < arcs.Count(); ++k) {
      const ArcRecord& a = arcs.Item(k);
      if (!shown(index, k) || !pixels(arcs, k)) continue;
      const int width = arcs.Palette().WidthFor(a.Type, a.Subtype, a.Value);
      QPen pen(Qc(colour), width > 1 ? width : 0);
      if (width > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
      }
      painter.setPen(pen);
      painter.drawPolyline(points_.data(), static_cast<int>(points_.size()));
    }
  }
}

}  // namespace atacor::bench
