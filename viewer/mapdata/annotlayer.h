// PvAnnotLayer: the text annotations of one coverage from its ANO file
// (189-byte records in version 99 files, 188-byte records otherwise), placed
// around their anchor at draw time (labelplacer.h) in the font, style and
// colour of their class.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/mapdata/labelplacer.h"
#include "viewer/mapdata/recordlayer.h"

namespace atacor {

// One annotation as held in memory; texts are NUL-terminated Latin-1.
struct AnnotRecord {
  int32_t Type = 0;
  uint8_t Active = 0;
  uint8_t CellMask[8] = {};
  Vertex Positions[4] = {};  // Positions[0] is the text's anchor
  char Text[101] = {};
  float TextHeight = 0;      // metres on the ground
  char Tail[22] = {};        // the short text at 167: a place's population (LabelPopulation)
  // Field by field (positions compared as floats).
  bool operator==(const AnnotRecord& other) const;
};

// Font, style and colour of an annotation class.
struct AnnotClass {
  const char* font;
  bool bold;
  bool italic;
  Colour colour;
};
AnnotClass AnnotClassFor(int32_t type);

class PvAnnotLayer : public RecordLayer<AnnotRecord> {
 public:
  // Loads <directory>\<name>.ANO.
  PvAnnotLayer(const std::string& directory, const std::string& name, int capacity);
  // Loads from an open annotation file (null: one that could not be opened),
  // as the constructor above loads the file it opens; the layer has no directory.
  PvAnnotLayer(std::FILE* file, const std::string& name, int capacity);

  // The labels this job shows of this layer alone, where and at what size
  // they are drawn (PlaceLabels).
  std::vector<PlacedLabel> Labels(const RenderJob& job, Canvas& canvas) const;
  // Those labels, each in the font, style and colour of its class.
  void Draw(const RenderJob& job, Canvas& canvas) const;

 private:
  void Load(std::FILE* file);
};

}  // namespace atacor
