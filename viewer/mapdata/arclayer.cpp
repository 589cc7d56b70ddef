// Arc layer: loading (common procedure, vertex file opened first), drawing,
// filling, lookups. Vertex access goes through ReadVertices, which checks the
// record's range against the bytes the vertex file held, except for arcs
// known to be drawable (all their vertices were read so at load), whose
// bytes the drawing reads in place.
#include "viewer/mapdata/arclayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "platform/files.h"
#include "viewer/mapdata/maptools.h"

namespace atacor {

namespace {

// Pen widths from a palette file are used as given, within what a canvas
// can draw without stalling.
int SanePenWidth(int32_t width) { return std::clamp<int32_t>(width, 0, 200); }

}  // namespace

PvArcLayer::PvArcLayer(const std::string& directory, const std::string& name, int capacity)
    : RecordLayer(directory, name, "LIN", capacity),
      vertexPath_(JoinPath(directory, name + ".CAD")),
      palette_("DEFAULT", false) {
  lastInCell_.fill(-1);
  FilePtr index = OpenMainFile();
  if (!index) return;
  // A missing vertex file is silent too; one that cannot be read says why.
  FilePtr vertices = OpenLayerFileForLoading(name_, vertexPath_);
  Load(index.get(), vertices.get());
}

PvArcLayer::PvArcLayer(std::FILE* index, std::FILE* vertices, const std::string& name, int capacity)
    : RecordLayer("", name, "LIN", capacity), vertexPath_(name + ".CAD"), palette_("DEFAULT", false) {
  lastInCell_.fill(-1);
  Load(index, vertices);
}

void PvArcLayer::Load(std::FILE* index, std::FILE* vertices) {
  int version = 0;
  if (!CheckVersion(index, version)) return;
  // Without the vertex file the index is not read.
  if (!vertices) return;
  // Slots are taken as records arrive, up to the capacity: a small coverage
  // costs no more memory than its records.
  const bool read = ReadRecords(index, version, kKindArcs, kRecordSize, [](const uint8_t* r, ArcRecord& a) {
    using L = layout::ArcRecord;
    if (r[L::kActive] == 0) return false;
    int32_t vertexCount = GetInt32(r + L::kVertexCount);
    // More vertices than the buffers hold, or none: the record is unusable.
    if (vertexCount < 1 || vertexCount > kMaxVertices) return false;
    a.VertexCount = vertexCount;
    a.Id = GetInt32(r + L::kId);
    a.Type = GetInt32(r + L::kType);
    a.Subtype = GetInt32(r + L::kSubtype);
    a.Value = GetFloat(r + L::kValue);
    a.Active = r[L::kActive];
    std::copy(r + L::kCellMask, r + L::kCellMask + layout::kCellMaskSize, a.CellMask);
    a.VertexOffset = GetInt32(r + L::kVertexOffset);
    return true;
  });
  if (!read) return;
  LoadVertexBytes(vertices);
  // An arc reads only when all its vertices lie in the bytes loaded, so the
  // buffers need room for no more vertices than those bytes hold.
  const size_t room = std::min<size_t>(kMaxVertices, vertexBytes_.size() / 8);
  lookupBuffer_.assign(room, Vertex{});
  BuildIndex();
}

void PvArcLayer::LoadVertexBytes(std::FILE* file) {
  long long need = 0;
  for (int i = 0; i < count_; ++i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    if (a.VertexOffset >= 0) need = std::max(need, a.VertexOffset + 8LL * a.VertexCount);
  }
  // Read in pieces up to the last byte any record names, and never past the
  // file's end: a damaged offset costs no more memory than the file holds.
  bool sized = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size >= 0) need = std::min<long long>(need, size);
    sized = size >= 0;
  }
  if (std::fseek(file, 0, SEEK_SET) != 0) need = 0;
  constexpr size_t kPiece = 1 << 20;
  vertexBytes_.clear();
  // With the file's size known, room for all of need at once, so the pieces
  // land in place instead of moving the bytes read so far.
  if (sized) vertexBytes_.reserve(static_cast<size_t>(std::max(0LL, need)));
  while (static_cast<long long>(vertexBytes_.size()) < need) {
    size_t want = static_cast<size_t>(std::min<long long>(kPiece, need - static_cast<long long>(vertexBytes_.size())));
    size_t old = vertexBytes_.size();
    vertexBytes_.resize(old + want);
    size_t got = std::fread(vertexBytes_.data() + old, 1, want, file);
    vertexBytes_.resize(old + got);
    if (got < want) break;
  }
  if (vertexBytes_.capacity() > vertexBytes_.size()) vertexBytes_.shrink_to_fit();  // a short read
}

void PvArcLayer::BuildIndex() {
  index_ = RingIndex();
  boxes_ = ArcBoxes();
  lastInCell_.fill(-1);
  drawable_.assign(static_cast<size_t>(count_), 0);
  regions_.reset();
  seamsKnown_ = false;
  long long vertices = 0;
  for (int i = 0; i < count_; ++i) vertices += records_[static_cast<size_t>(i)].VertexCount;
  index_.Reserve(vertices, count_);
  minX_ = minY_ = HUGE_VALF;
  maxX_ = maxY_ = -HUGE_VALF;
  for (int i = 0; i < count_; ++i) {
    bool readable = ReadVertices(i, lookupBuffer_.data());
    const int n = records_[static_cast<size_t>(i)].VertexCount;
    bool finite = readable;
    for (int k = 0; k < n && readable; ++k) {
      const Vertex& v = lookupBuffer_[static_cast<size_t>(k)];
      finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
      // NaN fails every comparison and stays out of the box.
      if (v.x < minX_) minX_ = v.x;
      if (v.x > maxX_) maxX_ = v.x;
      if (v.y < minY_) minY_ = v.y;
      if (v.y > maxY_) maxY_ = v.y;
    }
    drawable_[static_cast<size_t>(i)] = finite;
    boxes_.Add(finite ? lookupBuffer_.data() : nullptr, n);
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    if (finite && a.Active)
      for (int cell = 0; cell < 64; ++cell)
        if (a.CellMask[cell / 8] & (1 << (cell % 8))) lastInCell_[cell] = i;
    index_.AddRing(lookupBuffer_.data(), n, readable);
  }
  boxes_.Finish();
  largest_ = std::max({std::fabs(minX_), std::fabs(maxX_), std::fabs(minY_), std::fabs(maxY_)});
  index_.Finish();
}

void PvArcLayer::CloseFiles() {
  if (!isOpen_) return;
  RecordLayer::CloseFiles();
  std::vector<uint8_t>().swap(vertexBytes_);
  index_ = RingIndex();
  boxes_ = ArcBoxes();
  lastInCell_.fill(-1);
  regions_.reset();
  seamsKnown_ = false;
  seamStart_.clear();
  seams_.clear();
}

void PvArcLayer::SetPalette(const std::string& paletteName) { palette_.Load(paletteName); }

bool PvArcLayer::ReadVertices(const ArcRecord& arc, Vertex* buffer) const {
  if (!isOpen_ || arc.VertexCount < 1 || arc.VertexCount > kMaxVertices || arc.VertexOffset < 0) return false;
  const long long end = arc.VertexOffset + 8LL * arc.VertexCount;
  if (end > static_cast<long long>(vertexBytes_.size())) return false;
  const uint8_t* p = vertexBytes_.data() + arc.VertexOffset;
  for (int i = 0; i < arc.VertexCount; ++i, p += 8) {
    buffer[i].x = GetFloat(p);
    buffer[i].y = GetFloat(p + 4);
  }
  return true;
}

bool PvArcLayer::ReadVertices(int index, Vertex* buffer) const {
  if (index < 0 || index >= count_) return false;
  return ReadVertices(records_[static_cast<size_t>(index)], buffer);
}

// One thread's room for drawing: an arc's vertices, their pixels and, for a
// job with a projection, their real pixel positions.
struct PvArcLayer::DrawScratch {
  std::vector<Vertex> vertices;
  std::vector<Point> pixels;
  std::vector<double> positions;
};

PvArcLayer::DrawScratch& PvArcLayer::ThreadScratch() const {
  thread_local DrawScratch scratch;
  // Room for the largest arc a layer can read (see the constructor).
  const size_t room = lookupBuffer_.size();
  if (scratch.vertices.size() < room) {
    scratch.vertices.resize(room);
    scratch.pixels.resize(room);
  }
  return scratch;
}

int PvArcLayer::ToPixels(const ArcRecord& arc, int first, int count, const RenderJob& job,
                         DrawScratch& scratch) const {
  // The caller has checked that the arc's vertices lie in the bytes loaded.
  const uint8_t* in = vertexBytes_.data() + arc.VertexOffset + 8LL * first;
  Point* out = scratch.pixels.data();
  int n = 0;
  Point previous{};
  if (job.projection) {
    Vertex* vertices = scratch.vertices.data();
    for (int i = 0; i < count; ++i) vertices[i] = Vertex{GetFloat(in + 8 * i), GetFloat(in + 8 * i + 4)};
    if (scratch.positions.size() < 2 * static_cast<size_t>(count)) scratch.positions.resize(2 * static_cast<size_t>(count));
    const double* uv = scratch.positions.data();
    job.projection->Project(vertices, count, scratch.positions.data());
    for (int i = 0; i < count; ++i) {
      const Point p = RoundedPixel(uv[2 * i], uv[2 * i + 1], job.pixelHeight);
      out[n] = p;
      n += static_cast<int>(i == 0 || p.x != previous.x || p.y != previous.y);
      previous = p;
    }
    return n;
  }
  // The transform in locals, so that the stores below cannot alias the job's
  // fields, and a branch-free drop of repeated pixels: at small scales about
  // half the vertices fall on the pixel before them, in no predictable order.
  const LayerTransform transform(job);
  for (int i = 0; i < count; ++i, in += 8) {
    const Point p = transform(GetFloat(in), GetFloat(in + 4));
    out[n] = p;
    n += static_cast<int>(i == 0 || p.x != previous.x || p.y != previous.y);
    previous = p;
  }
  return n;
}

namespace {

// An edge by its two ends in a fixed order, as float bit patterns, so that an
// edge and the same edge walked the other way have one key.
struct EdgeKey {
  std::uint32_t w[4];
  bool operator==(const EdgeKey& o) const {
    return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2] && w[3] == o.w[3];
  }
};

std::uint32_t Bits(float v) {
  if (v == 0) v = 0;  // -0 and 0 are one point
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

EdgeKey KeyOf(const Vertex& a, const Vertex& b) {
  const std::uint32_t ax = Bits(a.x), ay = Bits(a.y), bx = Bits(b.x), by = Bits(b.y);
  if (ax < bx || (ax == bx && ay <= by)) return {{ax, ay, bx, by}};
  return {{bx, by, ax, ay}};
}

std::uint64_t HashOf(const EdgeKey& k) {
  std::uint64_t h = (static_cast<std::uint64_t>(k.w[0]) << 32 | k.w[1]) * 0x9E3779B97F4A7C15ULL;
  h ^= (static_cast<std::uint64_t>(k.w[2]) << 32 | k.w[3]) * 0xC2B2AE3D27D4EB4FULL;
  return h ^ (h >> 29);
}

}  // namespace

void PvArcLayer::KnowSeams() {
  if (seamsKnown_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(seamsMutex_);
  if (seamsKnown_.load(std::memory_order_relaxed)) return;
  FindSeams();
  seamsKnown_.store(true, std::memory_order_release);
}

void PvArcLayer::FindSeams() {
  seamStart_.assign(static_cast<size_t>(count_) + 1, 0);
  seams_.clear();
  // The closed rings and how many edges they have. A drawable arc holds all
  // its vertices, so its ends are read alone.
  auto vertexAt = [this](int32_t arc, int32_t k) {
    const uint8_t* p = vertexBytes_.data() + records_[static_cast<size_t>(arc)].VertexOffset + 8LL * k;
    return Vertex{GetFloat(p), GetFloat(p + 4)};
  };
  std::vector<int32_t> rings;
  size_t edges = 0;
  for (int i = 0; i < count_; ++i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    if (!a.Active || !drawable_[static_cast<size_t>(i)] || a.VertexCount < 4) continue;
    const Vertex first = vertexAt(i, 0), last = vertexAt(i, a.VertexCount - 1);
    if (first.x != last.x || first.y != last.y) continue;  // not a closed ring
    rings.push_back(i);
    edges += static_cast<size_t>(a.VertexCount - 1);
  }
  if (edges == 0) return;
  // Their edges in an open-addressed table of small slots (an edge's hash
  // and where it is; the ends are read again only when hashes agree), which
  // stays in the caches; an edge met again in a ring of the same value makes
  // both a seam.
  struct Slot {
    std::uint32_t hash;
    int32_t arc;  // -1: empty
    int32_t k;
  };
  size_t capacity = 16;
  while (capacity < edges + edges / 2) capacity *= 2;
  std::unique_ptr<Slot[]> table(new (std::nothrow) Slot[capacity]);
  if (!table) return;  // every edge drawn, as before seams were known
  for (size_t at = 0; at < capacity; ++at) table[at].arc = -1;
  std::vector<Vertex> vertices(lookupBuffer_.size());
  std::vector<std::pair<int32_t, int32_t>> found;  // (arc, k)
  for (int32_t i : rings) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    ReadVertices(a, vertices.data());
    for (int k = 1; k < a.VertexCount; ++k) {
      const Vertex& p = vertices[static_cast<size_t>(k - 1)];
      const Vertex& q = vertices[static_cast<size_t>(k)];
      if (p.x == q.x && p.y == q.y) continue;
      const EdgeKey key = KeyOf(p, q);
      const std::uint64_t hash = HashOf(key);
      for (size_t at = hash & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
        Slot& slot = table[at];
        if (slot.arc < 0) {
          slot = {static_cast<std::uint32_t>(hash >> 32), i, k};
          break;
        }
        if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
            KeyOf(vertexAt(slot.arc, slot.k - 1), vertexAt(slot.arc, slot.k)) == key) {
          if (records_[static_cast<size_t>(slot.arc)].Value == a.Value) {
            found.emplace_back(slot.arc, slot.k);
            found.emplace_back(i, k);
          }
          break;
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (const auto& [arc, k] : found) ++seamStart_[static_cast<size_t>(arc) + 1];
  for (size_t i = 1; i < seamStart_.size(); ++i) seamStart_[i] += seamStart_[i - 1];
  seams_.reserve(found.size());
  for (const auto& entry : found) seams_.push_back(entry.second);
}

namespace {

void SetLinePen(Canvas& canvas, Colour colour, int width) {
  canvas.SetPenColour(colour);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(width);
}

// The widest pen a palette may give (SanePenWidth) reaches this far beyond
// its line, in pixels; the margin of the grid query.
constexpr int kWidestReach = 201;

}  // namespace

int PvArcLayer::LastDrawnAt(const RenderJob& job) const {
  int last = -1;
  for (int cell = 0; cell < 64; ++cell)
    if (job.cellMask[cell / 8] & (1 << (cell % 8))) last = std::max(last, lastInCell_[cell]);
  return last;
}

void PvArcLayer::DrawRun(int arc, int start, int end, const RenderJob& job, const PixelCull& cull, int margin,
                         Canvas& canvas, DrawScratch& scratch) const {
  const ArcRecord& a = records_[static_cast<size_t>(arc)];
  auto polyline = [&](int first, int last) {
    canvas.Polyline(scratch.pixels.data(), ToPixels(a, first, last - first + 1, job, scratch));
  };
  const std::span<const MapBox> chunks = boxes_.Chunks(arc);
  if (chunks.empty()) {
    polyline(start, end - 1);
    return;
  }
  // Edge k (from vertex k - 1 to k) lies in chunk (k - 1) / K. The edges of
  // the run in chunks the picture can show, as pieces of consecutive edges:
  // a solid line is the same pixels drawn whole or in pieces.
  constexpr int K = ArcBoxes::kChunkEdges;
  int pieceStart = -1;  // first edge of the piece being gathered
  for (int k = start + 1; k < end;) {
    const int chunk = (k - 1) / K;
    if (cull.Shows(chunks[static_cast<size_t>(chunk)], margin)) {
      if (pieceStart < 0) pieceStart = k;
    } else if (pieceStart >= 0) {
      polyline(pieceStart - 1, k - 1);
      pieceStart = -1;
    }
    k = (chunk + 1) * K + 1;
  }
  if (pieceStart >= 0) polyline(pieceStart - 1, end - 1);
}

void PvArcLayer::Draw(const RenderJob& job, Canvas& canvas, Colour colour) {
  if (!isOpen_) return;
  KnowSeams();
  DrawScratch& scratch = ThreadScratch();
  // The arcs whose box the picture can show, in index order; the others
  // would paint nothing.
  const PixelCull cull(job, canvas.Width(), canvas.Height());
  int lastDrawn = -1;
  boxes_.ForArcsMeeting(cull.Area(kWidestReach), [&](int i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    if (!a.Active || !CellMaskVisible(a.CellMask, job)) return;
    const int width = SanePenWidth(palette_.WidthFor(a.Type, a.Subtype, a.Value));
    // A wide pen reaches half its width beyond the line, and a pixel more
    // by rounding.
    const int margin = width + 1;
    if (!cull.Shows(boxes_.ArcBox(i), margin)) return;
    SetLinePen(canvas, colour, width);
    lastDrawn = i;
    // The runs of vertices between seams, each as one line.
    const bool hasSeams = static_cast<size_t>(i) + 1 < seamStart_.size();
    const int32_t* seam = hasSeams ? seams_.data() + seamStart_[static_cast<size_t>(i)] : nullptr;
    const int32_t* seamEnd = hasSeams ? seams_.data() + seamStart_[static_cast<size_t>(i) + 1] : nullptr;
    int start = 0;
    for (; seam != seamEnd; ++seam) {
      if (*seam - 1 > start) DrawRun(i, start, *seam, job, cull, margin, canvas, scratch);
      start = *seam;
    }
    if (a.VertexCount - start >= (start == 0 ? 1 : 2)) DrawRun(i, start, a.VertexCount, job, cull, margin, canvas, scratch);
  });
  // The pen as the last arc the cell mask lets through leaves it, drawn or
  // not: the points drawn after the arcs take its colour.
  const int last = LastDrawnAt(job);
  if (last >= 0 && last != lastDrawn) {
    const ArcRecord& a = records_[static_cast<size_t>(last)];
    SetLinePen(canvas, colour, SanePenWidth(palette_.WidthFor(a.Type, a.Subtype, a.Value)));
  }
}

bool PvArcLayer::ClosedFor(int index, const RenderJob& job) const {
  const ArcRecord& a = records_[static_cast<size_t>(index)];
  const uint8_t* first = vertexBytes_.data() + a.VertexOffset;
  const uint8_t* last = first + 8LL * (a.VertexCount - 1);
  return SquaredDistance(GetFloat(first), GetFloat(first + 4), GetFloat(last), GetFloat(last + 4)) <=
         job.settings.squaredClosureTolerance;
}

template <typename Chosen, typename ColourOf>
void PvArcLayer::FillRings(const RenderJob& job, Canvas& canvas, Chosen&& chosen, ColourOf&& colourOf) {
  if (!isOpen_) return;
  // What the fill looks at for every ring: a drawable ring (its vertices
  // held and finite), chosen, that the cell mask lets through and whose ends
  // meet within the closure tolerance.
  auto filled = [&](int i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    return a.Active && CellMaskVisible(a.CellMask, job) && chosen(a) && drawable_[static_cast<size_t>(i)] &&
           ClosedFor(i, job);
  };
  // The rings whose box the picture can show, in index order: a fill and its
  // one-pixel outline paint only between the pixels of the ring's vertices.
  const PixelCull cull(job, canvas.Width(), canvas.Height());
  DrawScratch& scratch = ThreadScratch();
  int lastFilled = -1;
  boxes_.ForArcsMeeting(cull.Area(1), [&](int i) {
    if (!filled(i) || !cull.Shows(boxes_.ArcBox(i), 1)) return;
    const Colour colour = colourOf(i);
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    const int n = ToPixels(a, 0, a.VertexCount, job, scratch);
    SetFillPenAndBrush(canvas, colour);
    canvas.Polygon(scratch.pixels.data(), n);
    lastFilled = i;
  });
  // The pen and brush as the last ring filled leaves them, drawn or not.
  for (int i = count_ - 1; i >= 0; --i) {
    if (!filled(i)) continue;
    if (i != lastFilled) SetFillPenAndBrush(canvas, colourOf(i));
    break;
  }
}

void PvArcLayer::FillByPalette(const RenderJob& job, Canvas& canvas) {
  FillRings(job, canvas, [](const ArcRecord&) { return true; }, [this](int i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    return palette_.ColourFor(a.Type, a.Subtype, a.Value);
  });
}

namespace {

// The pale colour of ring i when Fill is given a negative colour: the rings
// in turn step one component (green, blue, red, ...) by 10 modulo 64 over a
// grey of 191, so ring i has had (i + 3) / 3 green, (i + 2) / 3 blue and
// (i + 1) / 3 red steps.
Colour PaleColour(int i) {
  const int calls = i + 1;
  const int red = 10 * (calls / 3) % 64, green = 10 * ((calls + 2) / 3) % 64, blue = 10 * ((calls + 1) / 3) % 64;
  return red + 256 * green + 65536 * blue + 12566463;
}

bool TruncatesTo(float value, int a, int b) {
  if (!(std::fabs(value) < 2147483648.0f)) return false;
  const int t = static_cast<int>(value);
  return t == a || t == b;
}

}  // namespace

void PvArcLayer::Fill(const RenderJob& job, Canvas& canvas, Colour colour) {
  FillRings(job, canvas, [](const ArcRecord&) { return true; },
            [colour](int i) { return colour < 0 ? PaleColour(i) : colour; });
}

void PvArcLayer::FillWhereValue(const RenderJob& job, Canvas& canvas, Colour colour, int valueA, int valueB) {
  FillRings(job, canvas, [valueA, valueB](const ArcRecord& a) { return TruncatesTo(a.Value, valueA, valueB); },
            [colour](int i) { return colour < 0 ? PaleColour(i) : colour; });
}

const ArcRecord* PvArcLayer::FindById(int32_t id) const {
  if (id < 0 || count_ == 0) return nullptr;
  for (int i = std::min(id, count_ - 1); i >= 0; --i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    if (a.Active && a.Id == id) return &a;
  }
  return nullptr;
}

const ArcRecord* PvArcLayer::FindByValue(float value) const {
  for (int i = count_ - 1; i >= 0; --i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    if (a.Active && a.Value == value) return &a;
  }
  return nullptr;
}

bool PvArcLayer::Bounds(const ArcRecord* arc, WorldRect& bounds) {
  if (!arc || !ReadVertices(*arc, lookupBuffer_.data())) return false;
  float x0 = lookupBuffer_[0].x, x1 = x0, y0 = lookupBuffer_[0].y, y1 = y0;
  for (int i = 1; i < arc->VertexCount; ++i) {
    const Vertex& v = lookupBuffer_[static_cast<size_t>(i)];
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  bounds = {x0, y0, x1, y1};
  return true;
}

bool PvArcLayer::BoundsById(int32_t id, WorldRect& bounds) { return Bounds(FindById(id), bounds); }

bool PvArcLayer::BoundsByValue(float value, WorldRect& bounds) {
  bool found = false;
  for (int i = 0; i < count_; ++i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    WorldRect ring;
    if (!a.Active || a.Value != value || !Bounds(&a, ring)) continue;
    if (!found) {
      bounds = ring;
      found = true;
      continue;
    }
    bounds.xMin = std::min(bounds.xMin, ring.xMin);
    bounds.yMin = std::min(bounds.yMin, ring.yMin);
    bounds.xMax = std::max(bounds.xMax, ring.xMax);
    bounds.yMax = std::max(bounds.yMax, ring.yMax);
  }
  return found;
}

namespace {

// Nearest float, without the undefined conversion of out-of-range doubles.
float ToFloat(double v) {
  if (v > 3.4028234663852886e38) return v < 3.4028235677973366e38 ? 3.4028234663852886e38f : HUGE_VALF;
  if (v < -3.4028234663852886e38) return v > -3.4028235677973366e38 ? -3.4028234663852886e38f : -HUGE_VALF;
  return static_cast<float>(v);
}

// Room for the vertices of one ring, one per thread, for lookups that walk
// a ring's vertices (lookups may come from several threads at once).
Vertex* LookupScratch(size_t room) {
  thread_local std::vector<Vertex> scratch;
  if (scratch.size() < room) scratch.resize(room);
  return scratch.data();
}

}  // namespace

int PvArcLayer::PolygonAtPlain(double x, double y) const {
  if (!isOpen_) return -1;
  const float fx = ToFloat(x), fy = ToFloat(y);
  Vertex* vertices = LookupScratch(lookupBuffer_.size());
  for (int i = 0; i < count_; ++i) {
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    if (!a.Active || !ReadVertices(a, vertices)) continue;
    if (PointInRing(fx, fy, vertices, a.VertexCount)) return i;
  }
  return -1;
}

bool PvArcLayer::NoRingHolds(float x, float y) const {
  // Without a vertex no ring reads; a NaN point meets no edge.
  if (!(minX_ <= maxX_) || x != x || y != y) return true;
  // North or south of every vertex: both ends of every edge lie on one side
  // of the rays' line (the float differences keep their sign), so no edge is
  // crossed and no vertex is level with the point.
  if (y < minY_ || y > maxY_) return true;
  // East or west of every vertex by more than the rounding of the rays'
  // side products can bridge (as in the ring index, with room to spare): the
  // ray away from the rings crosses nothing. Rings reaching to infinity
  // leave this to the rule.
  if (!std::isfinite(largest_)) return false;
  if (std::isinf(x)) return true;
  const double margin = (std::fabs(static_cast<double>(x)) + largest_) * 0x1p-16;
  return x < minX_ - margin || x > maxX_ + margin;
}

void PvArcLayer::PrepareForManyLookups() {
  regions_.reset();
  if (!isOpen_) return;
  auto grid = std::make_unique<RegionGrid>(*this);
  if (!grid->Empty()) regions_ = std::move(grid);
}

int PvArcLayer::PolygonAt(double x, double y) const {
  if (!isOpen_) return -1;
  if (regions_) {
    const int settled = regions_->Answer(x, y);
    if (settled != RegionGrid::kUnsettled) return settled;
  }
  const float fx = ToFloat(x), fy = ToFloat(y);
  if (!RingIndex::Indexable(fx, fy)) return NoRingHolds(fx, fy) ? -1 : PolygonAtPlain(x, y);
  return index_.ForCandidates(fx, fy, [&](int i) {
    if (index_.Kind(i) == RingIndex::Ring::Indexed) return index_.Contains(i, fx, fy);
    const ArcRecord& a = records_[static_cast<size_t>(i)];
    Vertex* vertices = LookupScratch(lookupBuffer_.size());
    return ReadVertices(a, vertices) && PointInRing(fx, fy, vertices, a.VertexCount);
  });
}

float PvArcLayer::ValueAt(int index) const {
  if (index < 0 || index >= count_) return 0;
  return records_[static_cast<size_t>(index)].Value;
}

}  // namespace atacor
