// The time limit of one request. Drawing a picture cannot be stopped from
// outside, so the drawing goes to a DeadlineCanvas: it hands every call on
// until the time is up and drops them afterwards, so that the rest of the
// drawing runs through in moments and the request ends with a refusal
// instead of holding a thread.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/canvas.h"

namespace atacor::wms {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Deadline(double seconds)
      : end_(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))) {}
  bool Passed() const { return Clock::now() >= end_; }

 private:
  Clock::time_point end_;
};

class DeadlineCanvas : public Canvas {
 public:
  DeadlineCanvas(Canvas& inner, const Deadline& deadline) : inner_(inner), deadline_(deadline) {}

  // True once a call came after the deadline (the picture is not whole).
  bool Expired() const { return expired_; }

  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  void SetPenColour(Colour colour) override { inner_.SetPenColour(colour); }
  void SetPenWidth(int width) override { inner_.SetPenWidth(width); }
  void SetPenStyle(PenStyle style) override { inner_.SetPenStyle(style); }
  void SetPenMode(PenMode mode) override { inner_.SetPenMode(mode); }
  Colour PenColour() const override { return inner_.PenColour(); }
  int PenWidth() const override { return inner_.PenWidth(); }
  void SetBrushColour(Colour colour) override { inner_.SetBrushColour(colour); }
  void SetBrushStyle(BrushStyle style) override { inner_.SetBrushStyle(style); }
  void SetFont(const std::string& name, int sizePoints, bool bold, bool italic) override {
    inner_.SetFont(name, sizePoints, bold, italic);
  }
  void SetFontSize(int sizePoints) override { inner_.SetFontSize(sizePoints); }
  int FontSize() const override { return inner_.FontSize(); }
  void SetFontColour(Colour colour) override { inner_.SetFontColour(colour); }
  void MoveTo(int x, int y) override {
    if (Go()) inner_.MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    if (Go()) inner_.LineTo(x, y);
  }
  void Polyline(const Point* points, int count) override {
    if (Go()) inner_.Polyline(points, count);
  }
  void Polygon(const Point* points, int count) override {
    if (Go()) inner_.Polygon(points, count);
  }
  void Ellipse(int left, int top, int right, int bottom) override {
    if (Go()) inner_.Ellipse(left, top, right, bottom);
  }
  void FillRect(const Rect& rect) override {
    if (Go()) inner_.FillRect(rect);
  }
  void DrawFocusRect(const Rect& rect) override {
    if (Go()) inner_.DrawFocusRect(rect);
  }
  void TextOut(int x, int y, const std::string& latin1) override {
    if (Go()) inner_.TextOut(x, y, latin1);
  }
  int TextWidth(const std::string& latin1) override { return inner_.TextWidth(latin1); }
  int TextHeight(const std::string& latin1) override { return inner_.TextHeight(latin1); }
  double PixelRatio() const override { return inner_.PixelRatio(); }
  Colour PixelAt(int x, int y) const override { return inner_.PixelAt(x, y); }

 private:
  // The clock is read every 64 drawing calls: a call is a few microseconds.
  bool Go() {
    if (expired_) return false;
    if ((++calls_ & 63) == 0 && deadline_.Passed()) expired_ = true;
    return !expired_;
  }

  Canvas& inner_;
  const Deadline& deadline_;
  uint32_t calls_ = 0;
  bool expired_ = false;
};

}  // namespace atacor::wms
