// PvCover: one named theme of a region map, owning its arc, annotation and
// point layers (loaded from <Directory>\<Name>.LIN/CAD, .ANO and .PTS) and
// drawing them for a job.
#pragma once

#include <memory>
#include <string>

#include "formats/layouts.h"
#include "platform/canvas.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/pointlayer.h"

namespace atacor {

class PvCover {
 public:
  static constexpr int kArcCapacity = layout::kArcCapacity;
  static constexpr int kAnnotationCapacity = layout::kAnnotationCapacity;
  static constexpr int kPointCapacity = layout::kPointCapacity;

  PvCover(const std::string& directory, const std::string& name);
  ~PvCover();
  PvCover(const PvCover&) = delete;
  PvCover& operator=(const PvCover&) = delete;

  // <Directory>\<Name>.<extension of kind>; kinds without an extension end in the dot.
  std::string PartFileName(int kind) const;
  void CloseFiles();

  // The arcs in colour and the points (town discs), without the labels.
  void DrawShapes(const RenderJob& job, Canvas& canvas, Colour colour);
  // DrawShapes, then this coverage's labels placed on their own.
  void Draw(const RenderJob& job, Canvas& canvas, Colour colour);

  const std::string& Directory() const { return directory_; }
  const std::string& Name() const { return name_; }
  PvArcLayer& Arcs() { return *arcs_; }
  PvAnnotLayer& Annotations() { return *annotations_; }
  PvPointLayer& Points() { return *points_; }

 private:
  std::string directory_;
  std::string name_;
  std::unique_ptr<PvArcLayer> arcs_;
  std::unique_ptr<PvAnnotLayer> annotations_;
  std::unique_ptr<PvPointLayer> points_;
};

// Extension of a part-file kind (1 LIN, 2 PTS, 3 ANO, ..., 17 CAD, 18 PCM);
// empty for kinds that have none.
const char* PartFileExtension(int kind);

}  // namespace atacor
