// PvArcLayer: the arcs of one coverage (lines and closed rings), their 42-byte
// records from the LIN file and their vertices from the CAD file. Draws
// polylines and filled rings, finds arcs by id or value, gives bounds and the
// ring under a point.
//
// The vertex file is read into memory when the layer loads (through OpenFile,
// up to the last byte any record names) and released by CloseFiles: reading
// it from disk per ring is far too slow for the lookup that runs on every
// mouse move. An arc whose vertices lie outside what the file holds is kept
// but skipped by drawing and lookup, as a short read would make it.
//
// Drawing touches only what the picture can show: the boxes of the arcs and
// of the chunks of long arcs (ArcBoxes, built at load) decide which arcs,
// and which stretches of a long line, are converted to pixels; the picture
// is the same as if every arc were drawn, and so is the pen and brush left on
// the canvas. A job with a pixel projection draws every arc.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "formats/layouts.h"
#include "platform/canvas.h"
#include "viewer/drawing/graphtools.h"
#include "viewer/drawing/paleta.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/drawing/worldrect.h"
#include "viewer/mapdata/arcboxes.h"
#include "viewer/mapdata/recordlayer.h"
#include "viewer/mapdata/regiongrid.h"
#include "viewer/mapdata/ringindex.h"

namespace atacor {

struct ArcRecord {
  int32_t VertexCount = 0;
  int32_t Id = 0;
  int32_t Type = 0;
  int32_t Subtype = 0;
  float Value = 0;
  uint8_t Active = 0;
  uint8_t CellMask[8] = {};
  int32_t VertexOffset = 0;  // bytes into the vertex file, 8 a vertex
};

class PvArcLayer : public RecordLayer<ArcRecord> {
 public:
  static constexpr int kRecordSize = layout::ArcRecord::kSize;
  static constexpr int kMaxVertices = layout::kMaxArcVertices;

  // Loads <directory>\<name>.LIN and its vertex file <name>.CAD.
  PvArcLayer(const std::string& directory, const std::string& name, int capacity);
  // Loads from an open arc file and vertex file (null: one that could not be
  // opened), as the constructor above loads the files it opens; the layer
  // has no directory.
  PvArcLayer(std::FILE* index, std::FILE* vertices, const std::string& name, int capacity);

  void CloseFiles();
  void SetPalette(const std::string& paletteName);

  // Vertices of Item(index) into buffer (room for kMaxVertices); false when
  // the index is out of range, the layer is closed or the file does not hold them.
  bool ReadVertices(int index, Vertex* buffer) const;
  bool ReadVertices(const ArcRecord& arc, Vertex* buffer) const;

  // The arcs as lines in colour, pen widths from the palette. An edge that two
  // closed rings of the same value share (either way round) is left out: it
  // is a seam where one polygon was cut into pieces (around a hole, or to keep
  // rings within the vertex limit), not a boundary on the ground.
  //
  // Drawing and filling change nothing a drawing reads but the seams, found
  // once under a lock: several threads may draw the layer at once, each with
  // its own canvas, as long as none loads or closes it meanwhile. Each thread
  // converts vertices in room of its own.
  void Draw(const RenderJob& job, Canvas& canvas, Colour colour);
  // The closed rings filled: in the palette's colour for each, in one colour,
  // or in one colour where the value truncates to valueA or valueB. A
  // negative colour fills with a sequence of pale colours instead.
  void FillByPalette(const RenderJob& job, Canvas& canvas);
  void Fill(const RenderJob& job, Canvas& canvas, Colour colour);
  void FillWhereValue(const RenderJob& job, Canvas& canvas, Colour colour, int valueA, int valueB);

  const ArcRecord* FindById(int32_t id) const;
  // The active arc of that value with the highest index.
  const ArcRecord* FindByValue(float value) const;
  // The bounding box of an arc's vertices; false for no arc or unreadable vertices.
  bool Bounds(const ArcRecord* arc, WorldRect& bounds);
  bool BoundsById(int32_t id, WorldRect& bounds);
  // The box around every active arc of that value (a polygon stored as
  // several rings: islands, pieces cut at the vertex limit); false when no
  // such arc has readable vertices.
  bool BoundsByValue(float value, WorldRect& bounds);

  // Index of the first ring containing the map point, or -1. Uses the ring
  // index; PolygonAtPlain applies the rule ring by ring and gives the same answers.
  // Both change nothing in the layer: several threads may ask at once, as long
  // as none loads, closes or prepares the layer meanwhile.
  int PolygonAt(double x, double y) const;
  int PolygonAtPlain(double x, double y) const;
  // Builds a grid of settled answers (RegionGrid) that PolygonAt reads first,
  // for a long run of lookups such as a batch of points; the same answers,
  // most of them from one array read. Dropped when the files close.
  void PrepareForManyLookups();
  // Starts the memory reads of a coming PolygonAt(x, y) (with the grid only).
  void PrefetchLookup(double x, double y) const {
    if (regions_) regions_->Prefetch(x, y);
  }
  float ValueAt(int index) const;

  const std::string& VertexPath() const { return vertexPath_; }
  const PvPaleta& Palette() const { return palette_; }

 private:
  void Load(std::FILE* index, std::FILE* vertices);
  void LoadVertexBytes(std::FILE* file);
  void BuildIndex();
  // True for a point that no ring can hold by the plain rule, told from the
  // box of every readable vertex: a point the ring index does not take
  // (beyond 1e30, not finite) is then answered without reading each ring.
  bool NoRingHolds(float x, float y) const;
  struct DrawScratch;
  // The calling thread's room for one arc's vertices and pixels.
  DrawScratch& ThreadScratch() const;
  // Pixels of count vertices of a drawable arc from first on, into the
  // scratch's pixels, consecutive duplicates dropped; returns how many.
  int ToPixels(const ArcRecord& arc, int first, int count, const RenderJob& job, DrawScratch& scratch) const;
  // Draws the vertices start .. end - 1 of an arc as a line: whole, or the
  // pieces in the chunks that the picture can show.
  void DrawRun(int arc, int start, int end, const RenderJob& job, const PixelCull& cull, int margin, Canvas& canvas,
               DrawScratch& scratch) const;
  // The last arc whose outline the cell mask of the job lets through.
  int LastDrawnAt(const RenderJob& job) const;
  // Whether the ends of a drawable arc meet within the job's closure tolerance.
  bool ClosedFor(int index, const RenderJob& job) const;
  // Fills the rings chosen(record) picks, ring i in colourOf(i).
  template <typename Chosen, typename ColourOf>
  void FillRings(const RenderJob& job, Canvas& canvas, Chosen&& chosen, ColourOf&& colourOf);
  // Finds the seams (see Draw) once the layer is drawn for the first time.
  void KnowSeams();
  void FindSeams();

  std::string vertexPath_;
  std::vector<uint8_t> drawable_;      // per arc: vertices held and all finite
  std::vector<uint8_t> vertexBytes_;   // the vertex file, as far as any record reaches
  mutable std::vector<Vertex> lookupBuffer_;
  PvPaleta palette_;
  RingIndex index_;
  ArcBoxes boxes_;
  std::array<int32_t, 64> lastInCell_{};  // per cell of the 8 x 8 mask, the last drawable arc it holds, or -1
  // The box of the vertices of every readable arc (NaN left out), and the
  // largest magnitude in it; minX_ > maxX_ when there is none.
  float minX_ = 0, maxX_ = -1, minY_ = 0, maxY_ = -1, largest_ = 0;
  std::unique_ptr<RegionGrid> regions_;
  std::mutex seamsMutex_;
  std::atomic<bool> seamsKnown_ = false;
  std::vector<int32_t> seamStart_;  // per arc, its first entry in seams_; count_ + 1 entries
  std::vector<int32_t> seams_;      // per arc, ascending: k for the seam edge from vertex k-1 to k
};

}  // namespace atacor
