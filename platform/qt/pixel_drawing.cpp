// Integer line stepping and scanline polygon fill into a 32-bit pixel buffer.
// Set-up arithmetic that can see products of two int32 differences runs in
// 128 bits; the per-pixel loops then need only small 64-bit terms.
#include "platform/qt/pixel_drawing.h"

#include "platform/qt/row_bands.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace atacor::pixels {

namespace {

// A compiler extension of gcc and clang (both targets this builds for);
// __extension__ says so for this one declaration under -Wpedantic.
__extension__ using Wide = __int128;

// Floor and ceiling of n / d for d > 0.
template <typename T>
T FloorDiv(T n, T d) {
  T q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}
template <typename T>
T CeilDiv(T n, T d) {
  return -FloorDiv<T>(-n, d);
}

// Whether a drawing marks what it paints in a mask (see PaintedMask).
enum class Marking { kNone, kMark };

inline void MarkPixel(uint64_t* words, std::ptrdiff_t offset) {
  words[static_cast<size_t>(offset) >> 6] |= uint64_t{1} << (static_cast<size_t>(offset) & 63);
}

// Marks pixel offsets begin .. end - 1.
inline void MarkRun(uint64_t* words, std::ptrdiff_t begin, std::ptrdiff_t end) {
  if (begin >= end) return;
  const size_t first = static_cast<size_t>(begin) >> 6, last = static_cast<size_t>(end - 1) >> 6;
  const uint64_t head = ~uint64_t{0} << (static_cast<size_t>(begin) & 63);
  const uint64_t tail = ~uint64_t{0} >> (63 - (static_cast<size_t>(end - 1) & 63));
  if (first == last) {
    words[first] |= head & tail;
    return;
  }
  words[first] |= head;
  for (size_t w = first + 1; w < last; ++w) words[w] = ~uint64_t{0};
  words[last] |= tail;
}

// The first offset from at on (before end) whose mark is set (painted) or
// clear (not painted); end when there is none.
inline std::ptrdiff_t NextMarked(const uint64_t* words, std::ptrdiff_t at, std::ptrdiff_t end, bool set) {
  while (at < end) {
    const uint64_t word = words[static_cast<size_t>(at) >> 6];
    const uint64_t w = (set ? word : ~word) >> (static_cast<size_t>(at) & 63);
    if (w != 0) return std::min(end, at + std::countr_zero(w));
    at += 64 - static_cast<std::ptrdiff_t>(static_cast<size_t>(at) & 63);
  }
  return end;
}

template <Ink::Op op, Marking mark>
inline void Put(uint32_t* bits, uint64_t* marks, std::ptrdiff_t offset, uint32_t value) {
  if constexpr (op == Ink::Op::Set)
    bits[offset] = value;
  else
    bits[offset] ^= value;
  if constexpr (mark == Marking::kMark) MarkPixel(marks, offset);
}

// count pixels from offset; after each pixel the major step is taken, and the
// minor step too when the error term passes twoMajor.
template <Ink::Op op, Marking mark>
inline void Run(uint32_t* bits, uint64_t* marks, std::ptrdiff_t offset, int64_t count, int64_t rest, int64_t twoMinor,
                int64_t twoMajor, std::ptrdiff_t stepMajor, std::ptrdiff_t stepMinor, uint32_t value) {
  for (int64_t k = 0; k < count; ++k) {
    Put<op, mark>(bits, marks, offset, value);
    rest += twoMinor;
    if (rest >= twoMajor) {
      rest -= twoMajor;
      offset += stepMinor;
    }
    offset += stepMajor;
  }
}

template <Ink::Op op, Marking mark = Marking::kNone>
void LineWith(const Surface& s, Point from, Point to, uint32_t value, uint64_t* marks = nullptr) {
  const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  if (major == 0) return;
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::ptrdiff_t stepX = 1, stepY = s.stride;
  const std::ptrdiff_t stepMajor = majorSign * (xMajor ? stepX : stepY);
  const std::ptrdiff_t stepMinor = minorSign * (xMajor ? stepY : stepX);

  const bool inside = from.x >= 0 && from.x < s.width && from.y >= 0 && from.y < s.height && to.x >= 0 &&
                      to.x < s.width && to.y >= 0 && to.y < s.height;
  if (inside) {
    // Both ends on the surface: so is every pixel between them.
    Run<op, mark>(s.bits, marks, from.y * s.stride + from.x, major, major, 2 * minor, 2 * major, stepMajor, stepMinor,
                  value);
    return;
  }
  // Every pixel painted lies between the ends: a line wholly beside the
  // surface paints nothing, and is left before the exact clipping below.
  if (std::max(from.x, to.x) < 0 || std::min(from.x, to.x) >= s.width || std::max(from.y, to.y) < 0 ||
      std::min(from.y, to.y) >= s.height)
    return;

  // Step i (0 <= i < major) paints major coordinate a0 + majorSign * i and
  // minor coordinate b0 + minorSign * m(i), m(i) = floor((2 i minor + major) /
  // (2 major)). Keep the steps whose pixel lies on the surface; m is
  // monotonic, so they form one run.
  const int64_t a0 = xMajor ? from.x : from.y, b0 = xMajor ? from.y : from.x;
  const int64_t majorLimit = xMajor ? s.width : s.height, minorLimit = xMajor ? s.height : s.width;
  Wide lo = 0, hi = major - 1;
  if (majorSign > 0) {
    lo = std::max<Wide>(lo, -a0);
    hi = std::min<Wide>(hi, majorLimit - 1 - a0);
  } else {
    lo = std::max<Wide>(lo, a0 - (majorLimit - 1));
    hi = std::min<Wide>(hi, a0);
  }
  const int64_t mLow = minorSign > 0 ? -b0 : b0 - (minorLimit - 1);
  const int64_t mHigh = minorSign > 0 ? minorLimit - 1 - b0 : b0;
  if (mHigh < 0) return;
  if (minor == 0) {
    if (mLow > 0) return;
  } else {
    // m(i) >= k  <=>  i >= ceil((2k - 1) major / (2 minor));
    // m(i) <= k  <=>  i <= ceil((2k + 1) major / (2 minor)) - 1.
    if (mLow > 0) lo = std::max<Wide>(lo, CeilDiv<Wide>(Wide(2 * mLow - 1) * major, Wide(2) * minor));
    hi = std::min<Wide>(hi, CeilDiv<Wide>(Wide(2 * mHigh + 1) * major, Wide(2) * minor) - 1);
  }
  if (lo > hi) return;

  const Wide numerator = Wide(2) * lo * minor + major;
  const Wide m = FloorDiv<Wide>(numerator, Wide(2) * major);
  const int64_t rest = static_cast<int64_t>(numerator - m * 2 * major);
  const int64_t a = a0 + majorSign * static_cast<int64_t>(lo), b = b0 + minorSign * static_cast<int64_t>(m);
  const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
  Run<op, mark>(s.bits, marks, static_cast<std::ptrdiff_t>(y * s.stride + x), static_cast<int64_t>(hi - lo + 1), rest,
                2 * minor, 2 * major, stepMajor, stepMinor, value);
}

bool Usable(const Surface& s) { return s.bits != nullptr && s.width > 0 && s.height > 0; }

// A fill of more pixels than this (8 MB, a quarter of a 3840 x 2160
// picture) would not stay in the caches for the drawing that follows it
// anyway: it writes past them, so that the memory is written once instead of
// being read in first.
constexpr int64_t kStreamedFill = int64_t{1} << 21;

// Pixels begin .. end - 1 set to value; streamed writes for the aligned middle
// of a long run when stream is set.
inline void FillRun(uint32_t* begin, uint32_t* end, uint32_t value, bool stream) {
  if (begin >= end) return;
#if defined(__SSE2__)
  if (stream && end - begin >= 16) {
    while (reinterpret_cast<std::uintptr_t>(begin) % 16 != 0) *begin++ = value;
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; end - begin >= 4; begin += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(begin), four);
  }
#else
  (void)stream;
#endif
  std::fill(begin, end, value);
}

// Orders the streamed writes before whatever the caller does next.
inline void EndStreaming(bool stream) {
#if defined(__SSE2__)
  if (stream) _mm_sfence();
#else
  (void)stream;
#endif
}

template <Ink::Op op, Marking mark>
inline void Segment(const Surface& s, Point from, Point to, uint32_t value, uint64_t* marks) {
  // Most map segments are single steps to a neighbouring pixel, which paint
  // just their start.
  const uint32_t stepX = static_cast<uint32_t>(to.x) - static_cast<uint32_t>(from.x) + 1u;
  const uint32_t stepY = static_cast<uint32_t>(to.y) - static_cast<uint32_t>(from.y) + 1u;
  if (stepX <= 2u && stepY <= 2u) {
    if (from.x == to.x && from.y == to.y) return;
    if (static_cast<uint32_t>(from.x) < static_cast<uint32_t>(s.width) &&
        static_cast<uint32_t>(from.y) < static_cast<uint32_t>(s.height))
      Put<op, mark>(s.bits, marks, from.y * s.stride + from.x, value);
    return;
  }
  LineWith<op, mark>(s, from, to, value, marks);
}

template <Ink::Op op, Marking mark = Marking::kNone>
void PolylineWith(const Surface& s, const Point* points, int count, bool closed, uint32_t value,
                  uint64_t* marks = nullptr) {
  for (int i = 1; i < count; ++i) Segment<op, mark>(s, points[i - 1], points[i], value, marks);
  if (closed && count > 1) Segment<op, mark>(s, points[count - 1], points[0], value, marks);
}

}  // namespace

void Line(const Surface& surface, Point from, Point to, Ink ink) {
  if (!Usable(surface)) return;
  if (ink.op == Ink::Op::Set)
    LineWith<Ink::Op::Set>(surface, from, to, ink.value);
  else
    LineWith<Ink::Op::Xor>(surface, from, to, ink.value);
}

void Polyline(const Surface& surface, const Point* points, int count, bool closed, Ink ink) {
  if (!Usable(surface) || points == nullptr) return;
  if (ink.op == Ink::Op::Set)
    PolylineWith<Ink::Op::Set>(surface, points, count, closed, ink.value);
  else
    PolylineWith<Ink::Op::Xor>(surface, points, count, closed, ink.value);
}

void Polyline(const Surface& surface, const Point* points, int count, bool closed, uint32_t value,
              const PaintedMask& painted) {
  if (!Usable(surface) || points == nullptr) return;
  PolylineWith<Ink::Op::Set, Marking::kMark>(surface, points, count, closed, value, painted.words);
}

void FillRect(const Surface& s, int left, int top, int right, int bottom, uint32_t value,
              const PaintedMask* painted) {
  if (!Usable(s)) return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (left >= right || top >= bottom) return;
  const int64_t pixels = int64_t{right - left} * (bottom - top);
  const bool stream = pixels > kStreamedFill;
  ForRowBands(top, bottom, pixels, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint32_t* row = s.bits + y * s.stride;
      FillRun(row + left, row + right, value, stream);
      if (painted) MarkRun(painted->words, y * s.stride + left, y * s.stride + right);
    }
    EndStreaming(stream);
  });
}

void FillUnpainted(const Surface& s, const ValueRect* rects, int count, const PaintedMask& painted) {
  if (!Usable(s) || count <= 0) return;
  std::vector<ValueRect> clipped;
  for (int i = 0; i < count; ++i) {
    ValueRect r = rects[i];
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, s.width);
    r.bottom = std::min(r.bottom, s.height);
    if (r.left >= r.right || r.top >= r.bottom) continue;
    clipped.push_back(r);
  }
  struct Span {
    int left, right;
  };
  int top = s.height, bottom = 0;
  int64_t pixels = 0;
  for (const ValueRect& r : clipped) {
    top = std::min(top, r.top);
    bottom = std::max(bottom, r.bottom);
    pixels += int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  // Each pixel is written by one rectangle at most, so bands of rows are
  // filled apart, every rectangle's share of them in turn.
  ForRowBands(top, bottom, pixels, [&](int bandTop, int bandEnd) {
    std::vector<Span> spans, cut;
    bool streamed = false;
    for (size_t i = 0; i < clipped.size(); ++i) {
      const ValueRect& r = clipped[i];
      const bool stream = int64_t{r.right - r.left} * (r.bottom - r.top) > kStreamedFill;
      streamed = streamed || stream;
      for (int y = std::max(r.top, bandTop); y < std::min(r.bottom, bandEnd); ++y) {
        // The columns of this rectangle on row y that no later one covers.
        spans.assign(1, Span{r.left, r.right});
        for (size_t j = i + 1; j < clipped.size(); ++j) {
          const ValueRect& later = clipped[j];
          if (y < later.top || y >= later.bottom) continue;
          cut.clear();
          for (const Span& span : spans) {
            if (span.left < later.left) cut.push_back({span.left, std::min(span.right, later.left)});
            if (span.right > later.right) cut.push_back({std::max(span.left, later.right), span.right});
          }
          spans.swap(cut);
        }
        const std::ptrdiff_t row = y * s.stride;
        for (const Span& span : spans) {
          const std::ptrdiff_t end = row + span.right;
          for (std::ptrdiff_t at = NextMarked(painted.words, row + span.left, end, false); at < end;) {
            const std::ptrdiff_t stop = NextMarked(painted.words, at, end, true);
            FillRun(s.bits + at, s.bits + stop, r.value, stream);
            at = NextMarked(painted.words, stop, end, false);
          }
        }
      }
    }
    EndStreaming(streamed);
  });
}

void FillPolygon(const Surface& s, const Point* points, int count, uint32_t value, FillScratch& scratch,
                 const PaintedMask* painted) {
  if (!Usable(s) || points == nullptr || count < 3) return;
  int minY = points[0].y, maxY = points[0].y;
  for (int k = 1; k < count; ++k) {
    minY = std::min(minY, points[k].y);
    maxY = std::max(maxY, points[k].y);
  }
  // Rows whose centre the polygon can cover.
  const int rowTop = std::max(minY, 0), rowEnd = std::min(maxY, s.height);
  if (rowTop >= rowEnd) return;
  const int rows = rowEnd - rowTop;

  // Each edge crosses the centres of rows upper.y .. lower.y - 1; count the
  // crossings per row, then give every row its slice of one array.
  using Edge = FillScratch::Edge;
  std::vector<Edge>& edges = scratch.edges;
  std::vector<int>& first = scratch.first;
  edges.clear();
  first.assign(static_cast<size_t>(rows) + 2, 0);
  for (int k = 0; k < count; ++k) {
    Point upper = points[k], lower = points[k + 1 < count ? k + 1 : 0];
    if (upper.y == lower.y) continue;
    if (upper.y > lower.y) std::swap(upper, lower);
    const int top = std::max(upper.y, rowTop), end = std::min(lower.y, rowEnd);
    if (top >= end) continue;
    // On row y the crossing is at X = x0 + (y + 0.5 - y0) dx / dy; the first
    // pixel whose centre is at or right of it is ceil(X - 0.5) =
    // ceil(N / D) with N = (2 x0 - 1) dy + (2 (y - y0) + 1) dx, D = 2 dy.
    const int64_t dx = int64_t{lower.x} - upper.x, dy = int64_t{lower.y} - upper.y;
    Edge e;
    e.denominator = 2 * dy;
    if (dy == 1) {
      // One row, the usual case after one-pixel steps: N = 2 x0 - 1 + dx.
      e.x = (2 * int64_t{upper.x} + dx) >> 1;  // floor((N + 1) / 2)
      e.rest = 2 * e.x - (2 * int64_t{upper.x} - 1 + dx);
      e.stepX = dx;
      e.stepRest = 0;
    } else if (dy < (int64_t{1} << 20)) {
      // |N| < 2^55: 64 bits suffice.
      const int64_t numerator = (2 * int64_t{upper.x} - 1) * dy + (2 * (int64_t{top} - upper.y) + 1) * dx;
      e.x = CeilDiv<int64_t>(numerator, e.denominator);
      e.rest = e.x * e.denominator - numerator;
      e.stepX = FloorDiv<int64_t>(2 * dx, e.denominator);
      e.stepRest = 2 * dx - e.stepX * e.denominator;
    } else {
      const Wide numerator = Wide(2 * int64_t{upper.x} - 1) * dy + Wide(2 * (int64_t{top} - upper.y) + 1) * dx;
      const Wide x = CeilDiv<Wide>(numerator, e.denominator);
      e.x = static_cast<int64_t>(x);
      e.rest = static_cast<int64_t>(x * e.denominator - numerator);
      e.stepX = FloorDiv<int64_t>(2 * dx, e.denominator);
      e.stepRest = 2 * dx - e.stepX * e.denominator;
    }
    e.top = top;
    e.end = end;
    edges.push_back(e);
    first[static_cast<size_t>(top - rowTop) + 1] += 1;
    first[static_cast<size_t>(end - rowTop) + 1] -= 1;
  }
  if (edges.empty()) return;
  // first[r + 1] holds the change of the count at row r: two running sums
  // turn it into counts and then into each row's first slot.
  for (int r = 1; r <= rows + 1; ++r) first[static_cast<size_t>(r)] += first[static_cast<size_t>(r) - 1];
  int total = 0;
  for (int r = 0; r <= rows; ++r) {
    const int rowCount = first[static_cast<size_t>(r) + 1];
    first[static_cast<size_t>(r)] = total;
    total += rowCount;
  }
  // Now first[r] is the first slot of row r and first[rows] the total.
  std::vector<int>& cursor = scratch.cursor;
  std::vector<int>& crossings = scratch.crossings;
  cursor.assign(first.begin(), first.begin() + rows);
  crossings.resize(static_cast<size_t>(total));
  // Columns are held to 0 .. width: that keeps their order and clips the runs.
  auto column = [&s](int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, 0, s.width)); };
  for (Edge& e : edges) {
    for (int y = e.top; y < e.end; ++y) {
      crossings[static_cast<size_t>(cursor[static_cast<size_t>(y - rowTop)]++)] = column(e.x);
      e.x += e.stepX;
      e.rest -= e.stepRest;
      if (e.rest < 0) {
        e.rest += e.denominator;
        ++e.x;
      }
    }
  }
  // A polygon whose box covers much of a large picture writes past the caches.
  int minX = points[0].x, maxX = points[0].x;
  for (int k = 1; k < count; ++k) {
    minX = std::min(minX, points[k].x);
    maxX = std::max(maxX, points[k].x);
  }
  const int64_t columns = std::min<int64_t>(maxX, s.width) - std::max(minX, 0);
  const bool stream = columns * rows > kStreamedFill;
  // Rows are independent from here on: bands of them are filled apart.
  ForRowBands(rowTop, rowEnd, columns * rows, [&](int firstRow, int endRow) {
    for (int r = firstRow - rowTop; r < endRow - rowTop; ++r) {
      int* begin = crossings.data() + first[static_cast<size_t>(r)];
      int* end = crossings.data() + first[static_cast<size_t>(r) + 1];
      // Rows hold few crossings, mostly two: insertion sort.
      for (int* i = begin + 1; i < end; ++i)
        for (int* j = i; j > begin && j[-1] > j[0]; --j) std::swap(j[-1], j[0]);
      uint32_t* row = s.bits + (rowTop + r) * s.stride;
      const std::ptrdiff_t rowStart = (rowTop + r) * s.stride;
      for (int* c = begin; c + 1 < end; c += 2) {
        if (c[0] >= c[1]) continue;
        FillRun(row + c[0], row + c[1], value, stream);
        if (painted) MarkRun(painted->words, rowStart + c[0], rowStart + c[1]);
      }
    }
    EndStreaming(stream);
  });
}

}  // namespace atacor::pixels
