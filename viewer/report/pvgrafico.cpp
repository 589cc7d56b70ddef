// Chart drawing. Integer divisions truncate toward zero and real values are
// truncated to pixels, so a chart lands on the same pixels on every canvas of
// the same size and fonts. Counts outside the field arrays are held to them
// and a y step below 1 counts as 1, so no field value can index outside the
// arrays or stall the grid loops.
#include "viewer/report/pvgrafico.h"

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

namespace {

// What the steps of a chart share: the points and series drawn, the data
// range, the widest tick label, the margins and the plot rectangle.
struct ChartFrame {
  int N = 0;       // points per series
  int series = 0;  // series drawn
  float lo = 0, hi = 0;
  int T = 0;       // width of the widest tick label
  int mx = 0, my = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  int P() const { return right - left; }
  int XAt(int i) const { return static_cast<int>(static_cast<long long>(P()) * i / (N - 1)) + left; }
};

// The smallest and largest value of every series, and the width of the
// widest tick label in the font the canvas holds on entry.
void FindDataRange(const ChartFields& chart, Canvas& canvas, ChartFrame& f) {
  f.lo = std::numeric_limits<float>::max();
  f.hi = -std::numeric_limits<float>::max();
  for (int s = 0; s < f.series; ++s) {
    for (int i = 0; i < f.N; ++i) {
      float v = chart.values[s][i];
      if (v < f.lo) f.lo = v;
      if (v > f.hi) f.hi = v;
    }
  }
  f.T = std::max(canvas.TextWidth(Format("+%.0f", f.lo)), canvas.TextWidth(Format("+%.0f", f.hi)));
  if (f.lo > f.hi) f.lo = f.hi = 0;  // no values: the axis spans one step around zero
}

// Clears the canvas, writes the title and takes the room of the titles, tick
// labels, legend and x labels from the sides of the plot.
void LayOutPlot(const ChartFields& chart, Canvas& canvas, int W, int H, int m, ChartFrame& f) {
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(kWhite);
  canvas.FillRect({0, 0, W, H});
  f.mx = W * m / 100;
  f.my = H * m / 100;
  f.left = f.mx + 10;
  f.right = W - f.mx - 10;
  f.top = f.my + 10;
  f.bottom = H - f.my - 10;
  SetPen(canvas, kGrey, 2);

  canvas.SetFontSize(chart.titleFontSize);
  canvas.TextOut(W / 2 - canvas.TextWidth(chart.title) / 2, f.top, chart.title);
  f.top += canvas.TextHeight("M") + 10;
  canvas.SetFontSize(chart.yTitleFontSize);
  canvas.SetPenWidth(1);
  f.left += canvas.TextWidth(chart.yTitle) + f.T + 15;
  canvas.SetFontSize(chart.legendFontSize);
  int widest = 0;
  for (int s = 0; s < f.series; ++s) widest = std::max(widest, canvas.TextWidth(chart.seriesNames[s]));
  f.right -= widest + 35;
  canvas.SetFontSize(chart.xTitleFontSize);
  f.bottom -= canvas.TextHeight("M") + 10;
  canvas.SetFontSize(chart.xLabelFontSize);
  f.bottom -= canvas.TextHeight("M") + 6;
}

// Every how many points an x label stands: labels at least their mean width
// plus 5 pixels apart.
int XLabelStep(const ChartFields& chart, Canvas& canvas, const ChartFrame& f) {
  long long labelWidths = 0;
  for (int i = 0; i < f.N; ++i) labelWidths += canvas.TextWidth(chart.xLabels[i]);
  const long long A = labelWidths / f.N;
  int step = std::max(chart.xLabelStep, 1);
  while (step < f.N && static_cast<long long>(f.P()) * step / f.N < A + 5) ++step;
  return step;
}

void DrawAxisTitles(const ChartFields& chart, Canvas& canvas, int H, const ChartFrame& f) {
  canvas.SetFontSize(chart.yTitleFontSize);
  canvas.TextOut(f.mx + 10, (f.top + f.bottom) / 2, chart.yTitle);
  canvas.SetFontSize(chart.xTitleFontSize);
  canvas.TextOut((f.left + f.right) / 2 - canvas.TextWidth(chart.xTitle) / 2, H - f.my - canvas.TextHeight("M") - 10,
                 chart.xTitle);
}

// One row per series right of the plot; the row height divides the sum of
// top and bottom.
void DrawLegend(const ChartFields& chart, Canvas& canvas, const ChartFrame& f) {
  canvas.SetFontSize(chart.legendFontSize);
  const int R = (f.top + f.bottom) / (f.series + 1);
  for (int s = 0; s < f.series; ++s) {
    canvas.SetPenWidth(3);
    canvas.SetPenColour(chart.seriesColours[s]);
    canvas.SetPenStyle(StyleOf(chart.seriesPenStyles[s]));
    const int y = f.top + R / 2 + R * s;
    Line(canvas, f.right + 10, y, f.right + 30, y);
    canvas.SetPenColour(kGrey);
    canvas.TextOut(f.right + 35, y - canvas.TextHeight("M") / 2, chart.seriesNames[s]);
  }
}

void DrawXLabels(const ChartFields& chart, Canvas& canvas, const ChartFrame& f, int step) {
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetFontSize(chart.xLabelFontSize);
  for (int i = 0; i < f.N; i += step) {
    canvas.SetPenWidth(1);
    canvas.TextOut(f.XAt(i) - canvas.TextWidth(chart.xLabels[i]) / 2, f.bottom + 6, chart.xLabels[i]);
  }
}

// Vertical grid lines at least 5 pixels apart; the first one black.
void DrawVerticalGrid(Canvas& canvas, const ChartFrame& f) {
  SetPen(canvas, kGrey, 1);
  int k = 1;
  while (static_cast<long long>(f.P()) * k / f.N < 5) ++k;
  for (int i = 0; i < f.N; i += k) {
    if (i == 0) {
      SetPen(canvas, kBlack, 2);
    } else {
      SetPen(canvas, kGrey, 1);
    }
    Line(canvas, f.XAt(i), f.top, f.XAt(i), f.bottom);
  }
}

// Fits the y range to the data, then draws a horizontal grid line and its
// tick label per step; the zero line, or else the line nearest the data when
// zero is out of range, is black.
ChartYAxis DrawHorizontalGrid(const ChartFields& chart, Canvas& canvas, const ChartFrame& f) {
  const int h9 = canvas.TextHeight("9");
  const ChartYAxis axis = FitChartYAxis(f.lo, f.hi, chart.yStep, f.bottom - f.top, h9);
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
    const int y = Pixel(f.bottom - (v - axis.lo) * S);
    Line(canvas, f.left, y, f.right, y);
    canvas.TextOut(f.left - 5 - f.T, Pixel(f.bottom - (v - axis.lo) * S - h9 / 2), Format("%5.0f", v));
  }
  return axis;
}

void DrawSeries(const ChartFields& chart, Canvas& canvas, const ChartFrame& f, const ChartYAxis& axis) {
  for (int s = 0; s < f.series; ++s) {
    canvas.SetPenWidth(2);
    canvas.SetPenColour(chart.seriesColours[s]);
    canvas.SetPenStyle(StyleOf(chart.seriesPenStyles[s]));
    auto yAt = [&](int i) { return Pixel(f.bottom - (static_cast<double>(chart.values[s][i]) - axis.lo) * axis.scale); };
    canvas.MoveTo(f.left, yAt(0));
    for (int i = 1; i < f.N; ++i) canvas.LineTo(f.XAt(i), yAt(i));
  }
}

}  // namespace

ChartOutcome DrawChart(const ChartFields& chart, Canvas& canvas, int W, int H, int m) {
  if (!chart.hasData) return ChartOutcome::NoData;
  if (chart.pointCount < 2) {
    CurrentUi().ShowMessage("ERROR DE GRAFICO", "Insuficiente rango X para graficar");
    return ChartOutcome::TooFewPoints;
  }
  ChartFrame f;
  f.N = std::min(chart.pointCount, kChartMaxPoints);
  f.series = std::clamp(chart.seriesCount, 0, kChartMaxSeries);
  FindDataRange(chart, canvas, f);
  LayOutPlot(chart, canvas, W, H, m, f);
  if (f.P() < 10 || f.bottom - f.top < 10) {
    CurrentUi().ShowMessage("ERROR DE GRAFICACION", "Agrande la ventana para poder ver el gr\xE1" "fico");
    return ChartOutcome::TooSmall;
  }
  const int step = XLabelStep(chart, canvas, f);
  DrawAxisTitles(chart, canvas, H, f);
  DrawLegend(chart, canvas, f);
  DrawXLabels(chart, canvas, f, step);
  DrawVerticalGrid(canvas, f);
  const ChartYAxis axis = DrawHorizontalGrid(chart, canvas, f);
  DrawSeries(chart, canvas, f, axis);
  return ChartOutcome::Drawn;
}

}  // namespace atacor
