// Chart drawing. Integer divisions truncate toward zero and real values are
// truncated to pixels, so a chart lands on the same pixels on every canvas of
// the same size and fonts. Counts outside the field arrays are held to them
// and a y step below 1 counts as 1, so no field value can index outside the
// arrays or stall the grid loops.
#include "viewer/query/pvgrafico.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/ui.h"

namespace atacor {

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kGrey = 0x808080;
constexpr Colour kBlack = 0x000000;
constexpr int kMaxDoublings = 200;       // enough to pass any float range
constexpr int kMaxGridLines = 100000;   // far above any canvas height

int Pixel(double v) {
  constexpr double kLimit = 1073741824.0;  // 2^30
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// The multiple of d reached from trunc(v) by division toward zero.
double TowardZeroMultiple(double v, double d) {
  double t = std::trunc(v);
  return t - std::fmod(t, d);
}

PenStyle StyleOf(uint8_t style) {
  switch (style) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    case 5: return PenStyle::Clear;
    default: return PenStyle::Solid;  // 0, and 6 (inside frame) for these thin lines
  }
}

std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

float Scale(int plotHeight, double lo, double hi) {
  return static_cast<float>(plotHeight) / static_cast<float>(hi - lo);
}

void SetPen(Canvas& canvas, Colour colour, int width) {
  canvas.SetPenColour(colour);
  canvas.SetPenWidth(width);
}

void Line(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

}  // namespace

ChartYAxis FitChartYAxis(float dataLo, float dataHi, int32_t yStep, int plotHeight, int labelHeight) {
  ChartYAxis axis;
  double d = std::max<int32_t>(yStep, 1);
  double lo = dataLo, hi = dataHi;
  double L = TowardZeroMultiple(lo, d);
  lo = L >= lo ? L - d : L;
  double U = TowardZeroMultiple(hi, d);
  hi = U <= hi ? U + d : U;
  float scale = Scale(plotHeight, lo, hi);
  // A label height of 0 (a canvas without fonts) would let every unit have
  // its own grid line; one pixel per step is the least that is drawn.
  const double needed = std::max(labelHeight, 1);
  // Once the step is well beyond the data the range no longer changes with
  // it (0..d, -d..d or -d..0), so more doubling cannot give more pixels per
  // step: a plot too short for that stops there instead of doubling forever.
  const double enough = 4.0 * (std::max(std::fabs(static_cast<double>(dataLo)),
                                        std::fabs(static_cast<double>(dataHi))) + 1.0);
  for (int i = 0; i < kMaxDoublings && d * scale < needed && d <= enough; ++i) {
    d *= 2;
    L = TowardZeroMultiple(lo, d);
    lo = L > lo ? L - d : L;
    U = TowardZeroMultiple(hi, d);
    hi = U < hi ? U + d : U;
    scale = Scale(plotHeight, lo, hi);
  }
  axis.lo = lo;
  axis.hi = hi;
  axis.step = d;
  axis.scale = scale;
  return axis;
}

ChartOutcome DrawChart(const ChartFields& chart, Canvas& canvas, int W, int H, int m) {
  if (!chart.hasData) return ChartOutcome::NoData;
  if (chart.pointCount < 2) {
    CurrentUi().ShowMessage("ERROR DE GRAFICO", "Insuficiente rango X para graficar");
    return ChartOutcome::TooFewPoints;
  }
  const int N = std::min(chart.pointCount, kChartMaxPoints);
  const int series = std::clamp(chart.seriesCount, 0, kChartMaxSeries);

  // 3. Data range.
  float lo = std::numeric_limits<float>::max();
  float hi = -std::numeric_limits<float>::max();
  for (int s = 0; s < series; ++s) {
    for (int i = 0; i < N; ++i) {
      float v = chart.values[s][i];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  // 4. Tick label width, in the font the canvas holds on entry.
  const int T = std::max(canvas.TextWidth(Format("+%.0f", lo)), canvas.TextWidth(Format("+%.0f", hi)));
  if (lo > hi) lo = hi = 0;  // no values: the axis spans one step around zero

  // 5. to 7.
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(kWhite);
  canvas.FillRect({0, 0, W, H});
  const int mx = W * m / 100;
  const int my = H * m / 100;
  int left = mx + 10, right = W - mx - 10, top = my + 10, bottom = H - my - 10;
  SetPen(canvas, kGrey, 2);

  // 8. Title.
  canvas.SetFontSize(chart.titleFontSize);
  canvas.TextOut(W / 2 - canvas.TextWidth(chart.title) / 2, top, chart.title);
  top += canvas.TextHeight("M") + 10;
  // 9. Room for the y title and tick labels.
  canvas.SetFontSize(chart.yTitleFontSize);
  canvas.SetPenWidth(1);
  left += canvas.TextWidth(chart.yTitle) + T + 15;
  // 10. Room for the legend.
  canvas.SetFontSize(chart.legendFontSize);
  int widest = 0;
  for (int s = 0; s < series; ++s) widest = std::max(widest, canvas.TextWidth(chart.seriesNames[s]));
  right -= widest + 35;
  // 11., 12. Room for the x title and the x labels.
  canvas.SetFontSize(chart.xTitleFontSize);
  bottom -= canvas.TextHeight("M") + 10;
  canvas.SetFontSize(chart.xLabelFontSize);
  bottom -= canvas.TextHeight("M") + 6;

  // 13.
  const int P = right - left;
  if (P < 10 || bottom - top < 10) {
    CurrentUi().ShowMessage("ERROR DE GRAFICACION", "Agrande la ventana para poder ver el gr\xE1" "fico");
    return ChartOutcome::TooSmall;
  }

  // 14. Label step: labels at least their mean width plus 5 pixels apart.
  long long labelWidths = 0;
  for (int i = 0; i < N; ++i) labelWidths += canvas.TextWidth(chart.xLabels[i]);
  const long long A = labelWidths / N;
  int step = std::max(chart.xLabelStep, 1);
  while (step < N && static_cast<long long>(P) * step / N < A + 5) ++step;

  auto xAt = [&](int i) { return static_cast<int>(static_cast<long long>(P) * i / (N - 1)) + left; };

  // 15. y title; 16. x title.
  canvas.SetFontSize(chart.yTitleFontSize);
  canvas.TextOut(mx + 10, (top + bottom) / 2, chart.yTitle);
  canvas.SetFontSize(chart.xTitleFontSize);
  canvas.TextOut((left + right) / 2 - canvas.TextWidth(chart.xTitle) / 2, H - my - canvas.TextHeight("M") - 10,
                 chart.xTitle);

  // 17. Legend; the row height divides the sum of top and bottom.
  canvas.SetFontSize(chart.legendFontSize);
  const int R = (top + bottom) / (series + 1);
  for (int s = 0; s < series; ++s) {
    canvas.SetPenWidth(3);
    canvas.SetPenColour(chart.seriesColours[s]);
    canvas.SetPenStyle(StyleOf(chart.seriesPenStyles[s]));
    const int y = top + R / 2 + R * s;
    Line(canvas, right + 10, y, right + 30, y);
    canvas.SetPenColour(kGrey);
    canvas.TextOut(right + 35, y - canvas.TextHeight("M") / 2, chart.seriesNames[s]);
  }

  // 18. x labels.
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetFontSize(chart.xLabelFontSize);
  for (int i = 0; i < N; i += step) {
    canvas.SetPenWidth(1);
    canvas.TextOut(xAt(i) - canvas.TextWidth(chart.xLabels[i]) / 2, bottom + 6, chart.xLabels[i]);
  }

  // 19. Vertical grid, at least 5 pixels apart; the first line black.
  SetPen(canvas, kGrey, 1);
  int k = 1;
  while (static_cast<long long>(P) * k / N < 5) ++k;
  for (int i = 0; i < N; i += k) {
    if (i == 0) {
      SetPen(canvas, kBlack, 2);
    } else {
      SetPen(canvas, kGrey, 1);
    }
    Line(canvas, xAt(i), top, xAt(i), bottom);
  }

  // 20. to 22. y range, horizontal grid and tick labels.
  const int h9 = canvas.TextHeight("9");
  const ChartYAxis axis = FitChartYAxis(lo, hi, chart.yStep, bottom - top, h9);
  const double S = axis.scale;
  for (int j = 0; j < kMaxGridLines; ++j) {
    const double v = axis.lo + j * axis.step;
    if (!(axis.hi + 0.00001 > v)) break;
    const bool zeroLine = axis.lo <= 0 && 0 <= axis.hi && -0.00001 < v && v < 0.00001;
    const bool baseLine = (axis.lo > 0 && v == axis.lo) || (axis.hi < 0 && v == axis.hi);
    if (zeroLine || baseLine) {
      SetPen(canvas, kBlack, 2);
    } else {
      SetPen(canvas, kGrey, 1);
    }
    const int y = Pixel(bottom - (v - axis.lo) * S);
    Line(canvas, left, y, right, y);
    canvas.TextOut(left - 5 - T, Pixel(bottom - (v - axis.lo) * S - h9 / 2), Format("%5.0f", v));
  }

  // 23. Series.
  for (int s = 0; s < series; ++s) {
    canvas.SetPenWidth(2);
    canvas.SetPenColour(chart.seriesColours[s]);
    canvas.SetPenStyle(StyleOf(chart.seriesPenStyles[s]));
    auto yAt = [&](int i) { return Pixel(bottom - (static_cast<double>(chart.values[s][i]) - axis.lo) * S); };
    canvas.MoveTo(left, yAt(0));
    for (int i = 1; i < N; ++i) canvas.LineTo(xAt(i), yAt(i));
  }
  return ChartOutcome::Drawn;
}

}  // namespace atacor
