// PvAnnotLayer: the text annotations of one coverage from its ANO file
// (189-byte records in version 99 files, 188-byte records otherwise), drawn
// at their anchor in the font, style and colour of their class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "viewer/drawing/displaycontext.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/paleta.h"

namespace atacor {

// One annotation as held in memory; texts are NUL-terminated Latin-1.
struct AnnotRecord {
  int32_t Type = 0;
  uint8_t Active = 0;
  uint8_t CellMask[8] = {};
  Vertex Positions[4] = {};  // Positions[0] is the text's anchor
  char Text[101] = {};
  float TextHeight = 0;      // metres on the ground
  char Tail[22] = {};        // the short text at 167, not used by the viewer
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

class PvAnnotLayer {
 public:
  PvAnnotLayer(DisplayContext& displayContext, DrawingSettings& drawingSettings, const std::string& directory,
               const std::string& name, int capacity);

  void CloseFiles() { isOpen_ = false; }
  // The colour has no effect: it comes from the class table.
  void Draw(Colour colour);
  void DrawInto(Colour colour, DisplayContext& ctx);

  bool IsOpen() const { return isOpen_; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  const AnnotRecord& Item(int index) const { return items_[static_cast<size_t>(index)]; }
  const std::string& Path() const { return path_; }

 private:
  void Load();
  void DrawAnnotation(const AnnotRecord& item, DisplayContext& ctx);

  DisplayContext& displayContext_;
  DrawingSettings& drawingSettings_;
  std::string directory_;
  std::string name_;
  std::string path_;
  int capacity_;
  bool isOpen_ = false;
  int count_ = 0;
  std::vector<AnnotRecord> items_;  // the records read (slots taken as they arrive), at most capacity_
  PvPaleta palette_;
};

}  // namespace atacor
