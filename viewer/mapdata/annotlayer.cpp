// Annotation layer: loading of both record sizes into one memory layout, the
// class table and the size rules of drawing.
#include "viewer/mapdata/annotlayer.h"

#include <algorithm>
#include <cmath>

#include "viewer/mapdata/maptools.h"

namespace atacor {

namespace {

constexpr Colour kBlue = 0xFF0000, kMaroon = 0x000080, kBlack = 0x000000, kRed = 0x0000FF,
                 kNavy = 0x800000, kGreen = 0x008000;

// Copies a text field up to its terminator, at most maxChars bytes, and
// terminates it.
void CopyText(char* dest, const uint8_t* source, int maxChars) {
  int n = 0;
  while (n < maxChars && source[n] != 0) {
    dest[n] = static_cast<char>(source[n]);
    ++n;
  }
  dest[n] = '\0';
}

}  // namespace

bool AnnotRecord::operator==(const AnnotRecord& o) const {
  for (int i = 0; i < 4; ++i)
    if (Positions[i].x != o.Positions[i].x || Positions[i].y != o.Positions[i].y) return false;
  return Type == o.Type && Active == o.Active && std::equal(CellMask, CellMask + 8, o.CellMask) &&
         std::equal(Text, Text + sizeof Text, o.Text) && TextHeight == o.TextHeight &&
         std::equal(Tail, Tail + sizeof Tail, o.Tail);
}

AnnotClass AnnotClassFor(int32_t type) {
  switch (type) {
    case 1: case 2: case 3: case 4: return {"Georgia Ref", false, true, kBlue};
    case 5: case 21: return {"Georgia Ref", true, false, kBlue};
    case 7: return {"Courier New", false, true, kMaroon};
    case 8: return {"Courier New", true, false, kMaroon};
    case 10: return {"Arial", true, false, kBlack};
    case 11: case 12: case 13: return {"Arial", false, true, kBlack};
    case 14: case 15: case 16: return {"Verdana", false, true, kRed};
    case 18: return {"MS Sans Serif", true, false, kNavy};
    default: return {"Arial", true, false, kGreen};
  }
}

PvAnnotLayer::PvAnnotLayer(const std::string& directory, const std::string& name, int capacity)
    : RecordLayer(directory, name, "ANO", capacity) {
  if (FilePtr main = OpenMainFile()) Load(main.get());
}

PvAnnotLayer::PvAnnotLayer(std::FILE* file, const std::string& name, int capacity)
    : RecordLayer("", name, "ANO", capacity) {
  Load(file);
}

void PvAnnotLayer::Load(std::FILE* file) {
  int version = 0;
  if (!CheckVersion(file, version)) return;
  ReadRecords(file, version, kKindAnnotations, layout::AnnotRecordSize(version), [](const uint8_t* r, AnnotRecord& a) {
    using L = layout::AnnotRecord;
    if (r[L::kActive] == 0) return false;
    a.Type = GetInt32(r + L::kType);
    a.Active = r[L::kActive];
    std::copy(r + L::kCellMask, r + L::kCellMask + layout::kCellMaskSize, a.CellMask);
    for (int i = 0; i < L::kPositionCount; ++i) {
      a.Positions[i].x = GetFloat(r + L::kPositions + 8 * i);
      a.Positions[i].y = GetFloat(r + L::kPositions + 8 * i + 4);
    }
    CopyText(a.Text, r + L::kText, L::kTextLength);
    a.TextHeight = GetFloat(r + L::kTextHeight);
    CopyText(a.Tail, r + L::kTail, L::kTailLength);
    return true;
  });
}

std::vector<PlacedLabel> PvAnnotLayer::Labels(const RenderJob& job, Canvas& canvas) const {
  const PvAnnotLayer* self[] = {this};
  return PlaceLabels(self, job, canvas);
}

void PvAnnotLayer::Draw(const RenderJob& job, Canvas& canvas) const {
  const PvAnnotLayer* self[] = {this};
  DrawLabels(self, job, canvas);
}

}  // namespace atacor
