// The chart of the chart window: up to 10 series of up to 100 points drawn as
// line graphs over a row of x labels, with a title, axis titles, a legend,
// grid lines and y tick labels, on any Canvas (the window's image or a page).
// The viewer has no caller that fills a chart; the window exists empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/canvas.h"

namespace atacor {

constexpr int kChartMaxSeries = 10;
constexpr int kChartMaxPoints = 100;

// The chart fields of the chart window, with their initial values. Texts are
// Latin-1. Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 clear, 6 inside frame (drawn solid).
struct ChartFields {
  bool hasData = false;
  std::string title;
  std::string yTitle;
  std::string xTitle;
  int32_t xLabelStep = 0;
  int32_t yStep = 0;
  int32_t seriesCount = 0;
  int32_t pointCount = 0;
  int32_t titleFontSize = 14;
  int32_t yTitleFontSize = 9;
  int32_t xTitleFontSize = 9;
  int32_t xLabelFontSize = 8;
  int32_t legendFontSize = 8;
  float values[kChartMaxSeries][kChartMaxPoints] = {};
  std::array<std::string, kChartMaxPoints> xLabels;
  std::array<std::string, kChartMaxSeries> seriesNames;
  std::array<Colour, kChartMaxSeries> seriesColours{};
  std::array<uint8_t, kChartMaxSeries> seriesPenStyles{};
};

// The y axis after fitting: lo and hi are the multiples of step around the
// data, scale is pixels per data unit (single precision).
struct ChartYAxis {
  double lo = 0;
  double hi = 0;
  double step = 0;
  float scale = 0;
};

// Fits the y range [dataLo, dataHi] into plotHeight pixels starting with the
// step yStep (values below 1 count as 1) and doubles the step while one step
// is fewer pixels than labelHeight (at least one pixel).
ChartYAxis FitChartYAxis(float dataLo, float dataHi, int32_t yStep, int plotHeight, int labelHeight);

enum class ChartOutcome {
  NoData,        // hasData is false: nothing drawn
  TooFewPoints,  // pointCount below 2: "Insuficiente rango X para graficar"
  TooSmall,      // plot under 10 pixels: "Agrande la ventana para poder ver el gráfico"
  Drawn,
};

// Draws the chart on a canvas of width x height with margins of marginPercent
// of each side. The two failures show their message boxes through CurrentUi().
ChartOutcome DrawChart(const ChartFields& chart, Canvas& canvas, int width, int height, int marginPercent);

}  // namespace atacor
