// The peer of the map picture in the drawing benchmarks: what the picture
// draws of a region's arcs, done the plain way with QPainter. Every vertex of
// an arc drawn is converted to a pixel and handed to drawPolygon or
// drawPolyline, a pen per arc, wide pens stroked as round-joined polylines,
// no repeated pixels dropped; the labels and the town discs are left out, so
// the peer does less work than the picture. With box culling (the usual
// first step of a renderer) an arc whose bounding box, computed once when the
// peer is made, misses the picture is skipped whole.
#pragma once

#include <QImage>
#include <vector>

#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/map.h"

namespace atacor::bench {

class PlainPainter {
 public:
  explicit PlainPainter(PvMap& map);
  // Draws the job's picture (the background, the extent in white, the fills
  // of the job's fill choice and every outline) into image.
  void Draw(const RenderJob& job, QImage& image, bool cullByBox);

 private:
  struct Box {
    float xMin, yMin, xMax, yMax;
  };
  PvMap& map_;
  std::vector<std::vector<Box>> boxes_;  // per coverage, per arc; empty for unreadable arcs
  std::vector<Vertex> buffer_;
  std::vector<QPoint> points_;
};

}  // namespace atacor::bench
