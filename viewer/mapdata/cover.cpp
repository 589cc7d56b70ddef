// Coverage: creates its three layers in order (arcs, annotations, points),
// closes and destroys them in reverse.
#include "viewer/mapdata/cover.h"

#include "platform/files.h"

namespace atacor {

const char* PartFileExtension(int kind) {
  switch (kind) {
    case 1: return "LIN";
    case 2: return "PTS";
    case 3: return "ANO";
    case 4: return "LAB";
    case 6: return "PTR";
    case 7: return "PAR";
    case 11: return "TAA";
    case 12: return "TAP";
    case 13: return "TAN";
    case 14: return "TAL";
    case 15: return "LNK";
    case 16: return "MRK";
    case 17: return "CAD";
    case 18: return "PCM";
    default: return "";
  }
}

PvCover::PvCover(const std::string& directory, const std::string& name) : directory_(directory), name_(name) {
  arcs_ = std::make_unique<PvArcLayer>(directory, name, kArcCapacity);
  annotations_ = std::make_unique<PvAnnotLayer>(directory, name, kAnnotationCapacity);
  points_ = std::make_unique<PvPointLayer>(directory, name, kPointCapacity);
}

PvCover::~PvCover() {
  CloseFiles();
  points_.reset();
  annotations_.reset();
  arcs_.reset();
}

std::string PvCover::PartFileName(int kind) const {
  return JoinPath(directory_, name_ + "." + PartFileExtension(kind));
}

void PvCover::CloseFiles() {
  arcs_->CloseFiles();
  annotations_->CloseFiles();
  points_->CloseFiles();
}

void PvCover::DrawShapes(const RenderJob& job, Canvas& canvas, Colour colour) {
  arcs_->Draw(job, canvas, colour);
  points_->Draw(job, canvas);
}

void PvCover::Draw(const RenderJob& job, Canvas& canvas, Colour colour) {
  DrawShapes(job, canvas, colour);
  annotations_->Draw(job, canvas);
}

}  // namespace atacor
