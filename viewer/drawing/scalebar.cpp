// Scale bar: length choice and drawing.
#include "viewer/drawing/scalebar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/canvas.h"

namespace atacor {

namespace {

constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr double kLongestBarMetres = 1e7;

std::string LabelFor(double metres) {
  char text[32];
  if (metres >= 1000)
    std::snprintf(text, sizeof text, "%.0f km", metres / 1000);
  else
    std::snprintf(text, sizeof text, "%.0f m", metres);
  return text;
}

}  // namespace

ScaleBar ChooseScaleBar(double pixelsPerMetre, int maxPixels) {
  ScaleBar bar;
  if (!std::isfinite(pixelsPerMetre) || pixelsPerMetre <= 0 || maxPixels < 1) return bar;
  double best = 0;
  for (double power = 1; power <= kLongestBarMetres; power *= 10) {
    for (double step : {1.0, 2.0, 5.0}) {
      double metres = step * power;
      if (metres > kLongestBarMetres) break;
      double pixels = metres * pixelsPerMetre;
      if (pixels <= maxPixels && pixels >= 1) best = metres;
    }
  }
  if (best == 0) return bar;
  bar.metres = best;
  bar.pixels = static_cast<int>(std::lround(best * pixelsPerMetre));
  bar.pixels = std::clamp(bar.pixels, 1, maxPixels);
  bar.label = LabelFor(best);
  return bar;
}

ScaleBar DrawScaleBar(const RenderJob& job, Canvas& c) {
  const int width = c.Width(), height = c.Height();
  c.SetFont("Liberation Sans", 8, false, false);
  const int textHeight = std::max(c.TextHeight("0"), 1);
  const int margin = std::max(textHeight * 2 / 3, 4);
  const int padding = std::max(textHeight / 4, 2);
  const int barHeight = std::max(textHeight / 3, 3);
  // At most a quarter of the width, so the bar stays in its corner.
  const int maxPixels = std::min(width / 4, textHeight * 14);
  const int boxHeight = padding + textHeight + padding + barHeight + padding;
  if (maxPixels < 4 || boxHeight + 2 * margin > height) return {};
  ScaleBar bar = ChooseScaleBar(job.scaleX, maxPixels);
  if (bar.metres == 0) return bar;

  const int labelWidth = c.TextWidth(bar.label);
  const int boxWidth = padding + std::max(bar.pixels, labelWidth) + padding;
  const int left = margin, bottom = height - margin;
  const int top = bottom - boxHeight;
  c.SetPenMode(PenMode::Copy);
  c.SetPenStyle(PenStyle::Solid);
  c.SetPenWidth(1);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColour(kWhite);
  c.FillRect({left, top, left + boxWidth, bottom});

  const int barLeft = left + padding;
  const int barTop = bottom - padding - barHeight;
  c.SetBrushColour(kBlack);
  c.FillRect({barLeft, barTop, barLeft + bar.pixels, barTop + barHeight});
  // White second and fourth quarters inside the black outline.
  if (bar.pixels >= 8 && barHeight >= 3) {
    c.SetBrushColour(kWhite);
    for (int q : {1, 3}) {
      int x0 = barLeft + bar.pixels * q / 4, x1 = barLeft + bar.pixels * (q + 1) / 4;
      if (q == 3) x1 -= 1;
      c.FillRect({x0, barTop + 1, x1, barTop + barHeight - 1});
    }
  }
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetFontColour(kBlack);
  c.TextOut(barLeft + std::max((bar.pixels - labelWidth) / 2, 0), top + padding, bar.label);
  c.SetBrushStyle(BrushStyle::Solid);
  return bar;
}

}  // namespace atacor
