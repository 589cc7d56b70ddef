// The chart drawing on a recording canvas with fixed text metrics (6 pixels
// per character and 13 pixels per line at 8 points, in proportion to the font
// size): the y range and its step, the layout of titles, legend and labels,
// the grid lines and their colours, the series lines, and the two messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/month_chart.h"
#include "tests/fixtures/recording_canvas.h"
#include "viewer/report/pvgrafico.h"

namespace atacor {
namespace {

using testing::Stroke;
using testing::FontScaledText;
using testing::RecordingCanvas;

constexpr Colour kGrey = 0x808080;
constexpr Colour kBlack = 0x000000;

TEST(ChartYAxis, RangeIsTheMultiplesOfTheStepStrictlyAroundTheData) {
  struct Case {
    const char* name;
    float lo, hi;
    int32_t step;
    int plotHeight;
    double expectLo, expectHi, expectStep;
  } cases[] = {
      {"12 to 37 by 10", 12, 37, 10, 400, 10, 40, 10},
      {"-5 to 20 by 10", -5, 20, 10, 400, -10, 30, 10},
      {"maximum on a multiple gets one more", 12, 40, 10, 400, 10, 50, 10},
      {"minimum on a multiple gets one less", 10, 37, 10, 400, 0, 40, 10},
      {"all negative", -37, -12, 10, 400, -40, -10, 10},
      {"fractions", 0.5f, 0.75f, 1, 400, 0, 1, 1},
      {"one value", 5, 5, 10, 400, 0, 10, 10},
      {"step below 1 counts as 1", 2, 4, 0, 400, 1, 5, 1},
      // 30 units in 30 pixels: a step of 10 is 10 pixels, under the 13 of a
      // label, so it doubles once and the range widens to multiples of 20.
      {"short plot doubles the step", 12, 37, 10, 30, 0, 40, 20},
      {"shorter plot doubles twice", 12, 37, 10, 20, 0, 40, 40},
      {"doubling widens both ends", -25, 35, 10, 40, -40, 40, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartYAxis axis = FitChartYAxis(c.lo, c.hi, c.step, c.plotHeight, 13);
    EXPECT_EQ(axis.lo, c.expectLo);
    EXPECT_EQ(axis.hi, c.expectHi);
    EXPECT_EQ(axis.step, c.expectStep);
    EXPECT_FLOAT_EQ(axis.scale, static_cast<float>(c.plotHeight) / static_cast<float>(c.expectHi - c.expectLo));
    EXPECT_GE(axis.step * axis.scale, 13.0f);
  }
}

TEST(ChartYAxis, APlotTooShortForAnyStepEndsWithTheRangeAroundTheData) {
  // Data on both sides of zero always spans two steps: 20 pixels never give
  // 13 per step, however large the step grows.
  ChartYAxis axis = FitChartYAxis(-5, 20, 10, 20, 13);
  EXPECT_LT(axis.step * axis.scale, 13.0f);
  EXPECT_LE(axis.lo, -5);
  EXPECT_GE(axis.hi, 20);
  EXPECT_LE(axis.step, 4 * 21 * 2);
  // Huge and infinite data end as well.
  for (float v : {3e38f, -3e38f, HUGE_VALF}) {
    ChartYAxis big = FitChartYAxis(-v, v, 1, 100, 13);
    EXPECT_GT(big.step, 0) << v;
  }
}

// A chart of one series of twelve months laid out on a 400 x 335 canvas:
// left 56, right 325, top 42, bottom 282, so 240 pixels hold the range 10..40
// at exactly 8 pixels per unit.
struct MonthChart {
  ChartFields chart;
  MonthChart() {
    fixtures::FillMonthChart(chart, 0x0000FF);
    chart.title = "Evapo";
    const float values[12] = {12, 15, 20, 25, 30, 37, 33, 28, 22, 18, 14, 13};
    const char* months[12] = {"E", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
    for (int i = 0; i < 12; ++i) {
      chart.values[0][i] = values[i];
      chart.xLabels[i] = months[i];
    }
  }
};

std::vector<Stroke> TextsOf(const RecordingCanvas& canvas, const std::string& text) {
  std::vector<Stroke> out;
  for (const Stroke& s : canvas.Of(Stroke::Text)) {
    if (s.text == text) out.push_back(s);
  }
  return out;
}

bool IsHorizontal(const Stroke& s) { return s.points[0].y == s.points[1].y && s.points[0].x != s.points[1].x; }

TEST(ChartDrawing, LaysOutTitlesLegendAndLabelsAroundThePlot) {
  MonthChart month;
  RecordingCanvas canvas(400, 335, FontScaledText());
  RecordingUi ui;
  ASSERT_EQ(DrawChart(month.chart, canvas, 400, 335, 0), ChartOutcome::Drawn);
  EXPECT_TRUE(ui.messages.empty());

  ASSERT_FALSE(canvas.strokes.empty());
  const Stroke& clear = canvas.strokes[0];
  EXPECT_EQ(clear.kind, Stroke::Fill);
  EXPECT_EQ(clear.brushColour, 0xFFFFFF);
  EXPECT_EQ(clear.points[1].x, 400);
  EXPECT_EQ(clear.points[1].y, 335);

  struct Placed {
    const char* text;
    int x, y, fontSize;
  } placed[] = {
      {"Evapo", 200 - 52 / 2, 10, 14},     // centred on the canvas, at the top
      {"mm", 10, (42 + 282) / 2, 9},       // left edge, half-way down
      {"Mes", 190 - 20 / 2, 335 - 14 - 10, 9},
      {"Total", 325 + 35, 42 + 81 - 6, 8}, // legend row 0 of height (42 + 282) / 2
      {"E", 56 - 3, 282 + 6, 8},
      {"D", 269 + 56 - 3, 282 + 6, 8},
  };
  for (const Placed& p : placed) {
    std::vector<Stroke> found = TextsOf(canvas, p.text);
    ASSERT_FALSE(found.empty()) << p.text;
    EXPECT_EQ(found[0].points[0].x, p.x) << p.text;
    EXPECT_EQ(found[0].points[0].y, p.y) << p.text;
    EXPECT_EQ(found[0].fontSize, p.fontSize) << p.text;
  }
  // Every month labelled: the labels are narrow enough for a step of 1.
  EXPECT_EQ(canvas.Of(Stroke::Text).size(), 3u + 1u + 12u + 4u);

  // Legend line: width 3 in the series colour, 20 pixels right of the plot.
  bool legendLine = false;
  for (const Stroke& s : canvas.Of(Stroke::Line)) {
    if (s.points[0].x == 335 && s.points[1].x == 355 && s.points[0].y == 123 && s.points[1].y == 123) {
      legendLine = s.penWidth == 3 && s.penColour == 0x0000FF;
    }
  }
  EXPECT_TRUE(legendLine);
}

TEST(ChartDrawing, GridLinesTickLabelsAndTheSeries) {
  MonthChart month;
  RecordingCanvas canvas(400, 335, FontScaledText());
  RecordingUi ui;
  ASSERT_EQ(DrawChart(month.chart, canvas, 400, 335, 0), ChartOutcome::Drawn);

  // Horizontal grid: 10, 20, 30, 40 at 8 pixels per unit up from the bottom;
  // the line at the range's bottom (data above zero) is black.
  struct Tick {
    int y;
    const char* label;
    Colour colour;
    int width;
  } ticks[] = {{282, "   10", kBlack, 2}, {202, "   20", kGrey, 1}, {122, "   30", kGrey, 1}, {42, "   40", kGrey, 1}};
  std::vector<Stroke> horizontal;
  for (const Stroke& s : canvas.Of(Stroke::Line)) {
    if (IsHorizontal(s) && s.points[0].x == 56 && s.points[1].x == 325) horizontal.push_back(s);
  }
  ASSERT_EQ(horizontal.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(horizontal[i].points[0].y, ticks[i].y) << i;
    EXPECT_EQ(horizontal[i].penColour, ticks[i].colour) << i;
    EXPECT_EQ(horizontal[i].penWidth, ticks[i].width) << i;
    std::vector<Stroke> label = TextsOf(canvas, ticks[i].label);
    ASSERT_EQ(label.size(), 1u) << ticks[i].label;
    EXPECT_EQ(label[0].points[0].x, 56 - 5 - 18);  // T: the width of "+12" or "+37"
    EXPECT_EQ(label[0].points[0].y, ticks[i].y - 6);
  }

  // Vertical grid: one line per month (22 pixels apart), the first black.
  std::vector<Stroke> vertical;
  for (const Stroke& s : canvas.Of(Stroke::Line)) {
    if (s.points[0].x == s.points[1].x && s.points[0].y == 42 && s.points[1].y == 282) vertical.push_back(s);
  }
  ASSERT_EQ(vertical.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(vertical[i].points[0].x, static_cast<int>(269 * i / 11 + 56)) << i;
    EXPECT_EQ(vertical[i].penColour, i == 0 ? kBlack : kGrey) << i;
    EXPECT_EQ(vertical[i].penWidth, i == 0 ? 2 : 1) << i;
  }

  // The series: the last eleven lines, width 2, through every month.
  std::vector<Stroke> lines = canvas.Of(Stroke::Line);
  ASSERT_GE(lines.size(), 11u);
  std::vector<Stroke> series(lines.end() - 11, lines.end());
  const float values[12] = {12, 15, 20, 25, 30, 37, 33, 28, 22, 18, 14, 13};
  for (int i = 1; i < 12; ++i) {
    const Stroke& s = series[i - 1];
    EXPECT_EQ(s.points[1].x, 269 * i / 11 + 56) << i;
    EXPECT_EQ(s.points[1].y, static_cast<int>(282 - (values[i] - 10) * 8)) << i;
    EXPECT_EQ(s.penWidth, 2);
    EXPECT_EQ(s.penColour, 0x0000FF);
  }
  EXPECT_EQ(series[0].points[0].x, 56);
  EXPECT_EQ(series[0].points[0].y, 282 - 2 * 8);
}

// The black horizontal line of a range: the zero line inside it, else its
// bottom above zero or its top below zero.
TEST(ChartDrawing, BlackHorizontalLineByWhereZeroIs) {
  struct Case {
    float lo, hi;
    const char* blackLabel;
  } cases[] = {{-5, 20, "    0"}, {12, 37, "   10"}, {-37, -12, "  -10"}, {-35, -5, "    0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blackLabel);
    MonthChart month;
    for (int i = 0; i < 12; ++i) month.chart.values[0][i] = c.lo + (c.hi - c.lo) * static_cast<float>(i) / 11;
    RecordingCanvas canvas(400, 600, FontScaledText());
    RecordingUi ui;
    ASSERT_EQ(DrawChart(month.chart, canvas, 400, 600, 0), ChartOutcome::Drawn);
    std::vector<Stroke> label = TextsOf(canvas, c.blackLabel);
    ASSERT_EQ(label.size(), 1u);
    int blackLines = 0;
    for (const Stroke& s : canvas.Of(Stroke::Line)) {
      if (!IsHorizontal(s) || s.points[1].x != 325) continue;  // the right edge of the plot
      bool black = s.penColour == kBlack && s.penWidth == 2;
      if (black) {
        ++blackLines;
        EXPECT_EQ(s.points[0].y, label[0].points[0].y + 6);
      }
    }
    EXPECT_EQ(blackLines, 1);
  }
}

TEST(ChartDrawing, LabelStepAndVerticalGridSpacingFollowThePlotWidth) {
  struct Case {
    const char* name;
    int points;
    int labelLength;
    int32_t xLabelStep;
    size_t labels;
    size_t gridLines;
  } cases[] = {
      // 269 pixels for 12 labels of 60 pixels: every third one.
      {"wide labels", 12, 10, 0, 4, 12},
      {"a larger step is kept", 12, 1, 5, 3, 12},
      {"step below 1 counts as 1", 12, 1, -4, 12, 12},
      // 100 points: a label every fifth point, a grid line every second.
      {"many points", 100, 1, 0, 20, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonthChart month;
    month.chart.pointCount = c.points;
    month.chart.xLabelStep = c.xLabelStep;
    for (int i = 0; i < c.points; ++i) {
      month.chart.xLabels[i] = std::string(static_cast<size_t>(c.labelLength), 'x');
      month.chart.values[0][i] = 12 + static_cast<float>(i % 26);
    }
    RecordingCanvas canvas(400, 335, FontScaledText());
    RecordingUi ui;
    ASSERT_EQ(DrawChart(month.chart, canvas, 400, 335, 0), ChartOutcome::Drawn);
    const std::string label(static_cast<size_t>(c.labelLength), 'x');
    EXPECT_EQ(TextsOf(canvas, label).size(), c.labels);
    size_t vertical = 0;
    for (const Stroke& s : canvas.Of(Stroke::Line)) {
      if (s.points[0].x == s.points[1].x && s.points[0].y != s.points[1].y) ++vertical;
    }
    EXPECT_EQ(vertical, c.gridLines);
  }
}

TEST(ChartDrawing, MessagesForTooFewPointsAndTooSmallAWindow) {
  RecordingUi ui;
  {
    MonthChart month;
    month.chart.pointCount = 1;
    RecordingCanvas canvas(400, 335, FontScaledText());
    EXPECT_EQ(DrawChart(month.chart, canvas, 400, 335, 0), ChartOutcome::TooFewPoints);
    EXPECT_TRUE(canvas.strokes.empty());
  }
  {
    // 140 pixels wide: the plot is 140 - 10 - 46 - 65 - 10 = 9 pixels.
    MonthChart month;
    RecordingCanvas canvas(140, 335, FontScaledText());
    EXPECT_EQ(DrawChart(month.chart, canvas, 140, 335, 0), ChartOutcome::TooSmall);
    // What was drawn stays: the white background and the title.
    EXPECT_EQ(canvas.Of(Stroke::Fill).size(), 1u);
    EXPECT_EQ(TextsOf(canvas, "Evapo").size(), 1u);
    EXPECT_TRUE(canvas.Of(Stroke::Line).empty());
    RecordingCanvas wider(141, 335, FontScaledText());
    EXPECT_EQ(DrawChart(month.chart, wider, 141, 335, 0), ChartOutcome::Drawn);
  }
  {
    // Height: top 42 and bottom H - 53 must be 10 apart.
    MonthChart month;
    RecordingCanvas canvas(400, 104, FontScaledText());
    EXPECT_EQ(DrawChart(month.chart, canvas, 400, 104, 0), ChartOutcome::TooSmall);
    RecordingCanvas taller(400, 105, FontScaledText());
    EXPECT_EQ(DrawChart(month.chart, taller, 400, 105, 0), ChartOutcome::Drawn);
  }
  const std::vector<RecordedMessage> expected = {
      {"ERROR DE GRAFICO", "Insuficiente rango X para graficar"},
      {"ERROR DE GRAFICACION", "Agrande la ventana para poder ver el gr\xE1" "fico"},
      {"ERROR DE GRAFICACION", "Agrande la ventana para poder ver el gr\xE1" "fico"},
  };
  EXPECT_EQ(ui.messages, expected);
}

TEST(ChartDrawing, NothingWithoutDataAndMarginsShrinkThePlot) {
  RecordingUi ui;
  MonthChart month;
  month.chart.hasData = false;
  RecordingCanvas canvas(400, 335, FontScaledText());
  EXPECT_EQ(DrawChart(month.chart, canvas, 400, 335, 0), ChartOutcome::NoData);
  EXPECT_TRUE(canvas.strokes.empty());

  // A page margin of 8 percent moves every edge in by 8 percent of its side.
  month.chart.hasData = true;
  RecordingCanvas page(1000, 1000, FontScaledText());
  ASSERT_EQ(DrawChart(month.chart, page, 1000, 1000, 8), ChartOutcome::Drawn);
  std::vector<Stroke> title = TextsOf(page, "Evapo");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].points[0].y, 80 + 10);
  std::vector<Stroke> yTitle = TextsOf(page, "mm");
  ASSERT_EQ(yTitle.size(), 1u);
  EXPECT_EQ(yTitle[0].points[0].x, 80 + 10);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ChartDrawing, PenStylesAndCountsOutsideTheArrays) {
  RecordingUi ui;
  MonthChart month;
  month.chart.seriesCount = 3;
  month.chart.seriesPenStyles = {1, 6, 5};
  RecordingCanvas canvas(400, 335, FontScaledText());
  ASSERT_EQ(DrawChart(month.chart, canvas, 400, 335, 0), ChartOutcome::Drawn);
  std::vector<Stroke> lines = canvas.Of(Stroke::Line);
  ASSERT_GE(lines.size(), 33u);
  const PenStyle expected[3] = {PenStyle::Dash, PenStyle::Solid, PenStyle::Clear};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(lines[lines.size() - 33 + static_cast<size_t>(s) * 11].penStyle, expected[s]) << s;
  }

  // Counts beyond the arrays are held to them; a step of 0 counts as 1.
  month.chart.seriesCount = 50;
  month.chart.pointCount = 500;
  month.chart.yStep = 0;
  RecordingCanvas big(2000, 2000, FontScaledText());
  EXPECT_EQ(DrawChart(month.chart, big, 2000, 2000, 0), ChartOutcome::Drawn);
  size_t legendLines = 0;
  for (const Stroke& s : big.Of(Stroke::Line)) legendLines += s.penWidth == 3 ? 1 : 0;
  EXPECT_EQ(legendLines, 10u);
}

}  // namespace
}  // namespace atacor
