// Thin solid lines and solid polygon fills written straight into a 32-bit
// pixel buffer (the memory of a QImage in Format_RGB32). The canvas uses them
// for the many short one-pixel strokes and the ring fills of a map redraw,
// where the painter's fixed cost per call dominates; everything else stays
// with the painter.
//
// Pixel rules, with integer end points:
//  - A line from A to B paints max(|dx|, |dy|) pixels: A included, B left out.
//    Along the major axis every step moves one pixel; the minor coordinate of
//    step i is the start's plus i * minor / major rounded to nearest, halves
//    away from the start. A polyline paints each joint exactly once (as the
//    start of the next segment), so drawing one twice by exclusive-or
//    restores the picture.
//  - A polygon fill paints the pixels whose centre (x + 0.5, y + 0.5) is inside
//    by the odd-even rule; a centre exactly on an edge belongs to the pixel
//    run on the edge's right. A rectangle (l, t)-(r, b) therefore fills
//    columns l .. r-1 and rows t .. b-1.
//  - Everything is clipped to the buffer; clipping never changes which pixels
//    of the visible part are painted, and coordinates anywhere in the int32
//    range are handled without overflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace atacor::pixels {

// A buffer of width x height pixels, stride pixels from one row to the next.
struct Surface {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
};

// What a painted pixel becomes: set to value, or exclusive-or with value.
struct Ink {
  enum class Op { Set, Xor };
  Op op = Op::Set;
  uint32_t value = 0;
};

// Which pixels of a surface a drawing painted: one bit a pixel, the bit of a
// pixel at the same offset as the pixel in the surface's memory (bit k of
// word w is offset 64 w + k), so room for height x stride bits. Drawings that
// are given a mask set the bits of what they paint.
struct PaintedMask {
  uint64_t* words = nullptr;
};

void Line(const Surface& surface, Point from, Point to, Ink ink);

// Segments points[0]-points[1], ..., and with closed also the last point back
// to the first.
void Polyline(const Surface& surface, const Point* points, int count, bool closed, Ink ink);
// The same pixels set to value, and marked.
void Polyline(const Surface& surface, const Point* points, int count, bool closed, uint32_t value,
              const PaintedMask& painted);

// Scratch storage that a caller keeps between fills to avoid reallocating.
struct FillScratch {
  struct Edge {
    int64_t x;      // first pixel column at or right of the edge on the current row
    int64_t rest;   // x * denominator - numerator, in [0, denominator)
    int64_t stepX;  // whole columns the edge moves per row
    int64_t stepRest;
    int64_t denominator;
    int top;  // first row (already clipped)
    int end;  // one past the last row (already clipped)
  };
  std::vector<Edge> edges;
  std::vector<int> first;      // per row, its first slot in crossings
  std::vector<int> cursor;     // per row, the next free slot
  std::vector<int> crossings;  // per row, the columns where runs start and end
};

// Fills that cover more than a core's cache holds write past the caches.
void FillPolygon(const Surface& surface, const Point* points, int count, uint32_t value, FillScratch& scratch,
                 const PaintedMask* painted = nullptr);

// The rectangle's columns left .. right-1 and rows top .. bottom-1, clipped.
void FillRect(const Surface& surface, int left, int top, int right, int bottom, uint32_t value,
              const PaintedMask* painted = nullptr);
// Rectangles filled in order, as FillRect would fill them, but only where
// the mark is clear: such a pixel gets the value of the last rectangle that
// holds it.
struct ValueRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  uint32_t value = 0;
};
void FillUnpainted(const Surface& surface, const ValueRect* rects, int count, const PaintedMask& painted);

}  // namespace atacor::pixels
