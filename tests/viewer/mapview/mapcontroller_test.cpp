// The controller without widgets: every view change through the history with
// one redraw and the overview frame moved, navigation that cannot move leaving
// the picture alone, the wheel, the armed tool's hold on the window, and the
// point query, the typed point and the place search moving and marking the map.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/viewer/mapview/controller_fixture.h"
#include "viewer/drawing/graphtools.h"

namespace atacor::mapviewtest {
namespace {

using querytest::kOriginX;
using querytest::kOriginY;

const WorldRect kWhole{0, 0, 100000, 60000};

TEST_F(ControllerTest, ZoomToRecordsAViewRedrawsOnceAndMovesTheOverviewFrame) {
  EXPECT_TRUE(SameRect(Window(), kWhole));
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_TRUE(StillInverted(map).empty());
  const std::vector<Inverted> wholeFrame = StillInverted(overview);
  ASSERT_EQ(wholeFrame.size(), 4u) << "one frame of four strokes";
  const int clears = Clears(map);

  // 40 x 20 km shown at the image's 5:3 from its lower-left corner.
  controller.ZoomTo(WorldRect{20000, 10000, 60000, 30000});
  EXPECT_TRUE(SameRect(Window(), {20000, 10000, 60000, 34000}));
  EXPECT_EQ(HistoryCount(), 2);
  EXPECT_EQ(controller.Views().current, 1);
  EXPECT_EQ(Clears(map), clears + 1);
  const std::vector<Inverted> zoomedFrame = StillInverted(overview);
  EXPECT_EQ(zoomedFrame.size(), 4u) << "the old frame is erased before the new one is drawn";
  EXPECT_NE(zoomedFrame, wholeFrame);

  // The history steps take the same way back and forth.
  Button(Command::kPreviousView);
  EXPECT_TRUE(SameRect(Window(), kWhole));
  EXPECT_EQ(StillInverted(overview), wholeFrame);
  EXPECT_EQ(Clears(map), clears + 2);
  Button(Command::kNextView);
  EXPECT_TRUE(SameRect(Window(), {20000, 10000, 60000, 34000}));
  EXPECT_EQ(StillInverted(overview), zoomedFrame);

  // Several rectangles: each is recorded, the last one shown, one redraw.
  const WorldRect two[] = {{0, 0, 40000, 40000}, {50000, 20000, 60000, 26000}};
  controller.ZoomTo(two);
  EXPECT_EQ(HistoryCount(), 4);
  EXPECT_TRUE(SameRect(Window(), {50000, 20000, 60000, 26000}));
  EXPECT_EQ(Clears(map), clears + 4);
  Button(Command::kPreviousView);
  EXPECT_TRUE(SameRect(Window(), {0, 0, 100000.0 * 40 / 60, 40000}));
  // None: the view stays, drawn again.
  controller.ZoomTo(std::span<const WorldRect>());
  EXPECT_EQ(HistoryCount(), 4);
  EXPECT_EQ(Clears(map), clears + 6);
  EXPECT_EQ(StillInverted(overview).size(), 4u);
}

TEST(Controller, NothingMovesBeforeARegion) {
  querytest::QueryFixture fixture;
  RecordingUi ui;
  RecordingCanvas map(400, 240), overview(111, 146), legend(140, 144);
  MapController controller(map, overview, legend);
  controller.ZoomTo(WorldRect{0, 0, 1000, 1000});
  controller.WheelZoom(100, 100, 1);
  for (Command c : {Command::kZoomIn, Command::kZoomWindow, Command::kTypedPoint, Command::kPlaceSearch})
    controller.DispatchCommand(CommandSource::kButton, c, 0, 0);
  controller.MouseDown(true, false, 100, 100);
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
  EXPECT_EQ(controller.Views().count, 0);
  EXPECT_EQ(Clears(map), 0);
  EXPECT_TRUE(overview.calls.empty());
  EXPECT_EQ(ui.coordinateDialogs, 0);
  EXPECT_TRUE(ui.dialogReplies.empty() && ui.listsShown.empty());
}

// A navigation that cannot move (the whole map is shown) leaves history and
// picture alone; zoom in always redraws; from a view inside the map every
// command moves it.
TEST_F(ControllerTest, NavigationRedrawsWhenTheViewMoves) {
  const struct {
    Command command;
    bool movesTheWholeView;
  } cases[] = {
      {Command::kPanUp, false},   {Command::kPanRight, false}, {Command::kPanDown, false},
      {Command::kPanLeft, false}, {Command::kZoomOut, false},  {Command::kNextView, false},
      {Command::kZoomIn, true},
  };
  for (const auto& c : cases) {
    controller.FullExtent();
    const int clears = Clears(map), views = HistoryCount();
    const std::vector<Inverted> frame = StillInverted(overview);
    Button(c.command);
    EXPECT_EQ(Clears(map) - clears, c.movesTheWholeView ? 1 : 0) << static_cast<int>(c.command);
    EXPECT_EQ(HistoryCount() - views, c.movesTheWholeView ? 1 : 0) << static_cast<int>(c.command);
    EXPECT_EQ(StillInverted(overview).size(), 4u);
    if (!c.movesTheWholeView) {
      EXPECT_EQ(StillInverted(overview), frame) << static_cast<int>(c.command);
    }
  }
  for (Command c : {Command::kPanUp, Command::kPanRight, Command::kPanDown, Command::kPanLeft, Command::kZoomOut}) {
    controller.ZoomTo(WorldRect{40000, 20000, 60000, 32000});
    const WorldRect before = Window();
    const int clears = Clears(map);
    Button(c);
    EXPECT_FALSE(SameRect(Window(), before)) << static_cast<int>(c);
    EXPECT_EQ(Clears(map), clears + 1) << static_cast<int>(c);
    EXPECT_EQ(StillInverted(overview).size(), 4u);
  }
}

// Each wheel step halves the window (out doubles it) keeping the ground under
// the pointer at the pointer, recorded in the history; out stops at the whole map.
TEST_F(ControllerTest, WheelZoomsAroundThePointer) {
  const Point pointer{100, 60};
  const double groundX = WorldX(pointer.x), groundY = WorldY(pointer.y);
  controller.WheelZoom(pointer.x, pointer.y, 1);
  EXPECT_NEAR(Window().Width(), 50000, 0.001);
  EXPECT_NEAR(WorldX(pointer.x), groundX, 0.001);
  EXPECT_NEAR(WorldY(pointer.y), groundY, 0.001);
  EXPECT_EQ(HistoryCount(), 2);
  controller.WheelZoom(pointer.x, pointer.y, 2);
  EXPECT_NEAR(Window().Width(), 12500, 0.001);
  EXPECT_NEAR(WorldX(pointer.x), groundX, 0.001);
  controller.WheelZoom(pointer.x, pointer.y, -1);
  EXPECT_NEAR(Window().Width(), 25000, 0.001);
  EXPECT_EQ(HistoryCount(), 4);
  // Out beyond the map: the whole map, then nothing more.
  controller.WheelZoom(pointer.x, pointer.y, -3);
  EXPECT_TRUE(SameRect(Window(), kWhole));
  const int clears = Clears(map);
  controller.WheelZoom(pointer.x, pointer.y, -1);
  controller.WheelZoom(pointer.x, pointer.y, 0);
  EXPECT_EQ(HistoryCount(), 5);
  EXPECT_EQ(Clears(map), clears);
  // At most eight steps at a time.
  controller.WheelZoom(pointer.x, pointer.y, 30);
  EXPECT_NEAR(Window().Width(), 100000.0 / 256, 0.001);
  // Not while a tool is armed.
  Button(Command::kMeasure);
  const WorldRect armed = Window();
  controller.WheelZoom(pointer.x, pointer.y, -1);
  EXPECT_TRUE(SameRect(Window(), armed));
}

// An armed tool holds the map: its buttons and the wheel do nothing and the
// zone and comuna panels stay empty, until a right press (from the map or,
// as Escape, with the last position) cancels it. Idle, a right press does
// nothing.
TEST_F(ControllerTest, ArmedToolIgnoresCommandsUntilARightPress) {
  const struct {
    Command arm;
    InteractionMode mode;
  } tools[] = {{Command::kZoomWindow, InteractionMode::kZoomArmed},
               {Command::kCentre, InteractionMode::kCentreArmed},
               {Command::kMeasure, InteractionMode::kMeasuring}};
  const std::vector<std::function<void()>> cancels = {
      [&] { RightPress({50, 50}); },
      [&] { controller.DispatchCommand(CommandSource::kButton, Command::kRightPress, 0, 0); }};
  TextReport report;
  controller.SetReportWriter(&report);
  controller.ZoomTo(WorldRect{40000, 20000, 60000, 32000});
  Move({120, 200});
  EXPECT_EQ(Panel(1), "Zona III");
  EXPECT_EQ(Panel(2), "GENERAL LAGOS");
  for (const auto& tool : tools) {
    for (const auto& cancel : cancels) {
      Button(tool.arm);
      ASSERT_EQ(controller.Mode(), tool.mode);
      EXPECT_TRUE(controller.Busy());
      const WorldRect window = Window();
      const int clears = Clears(map), views = HistoryCount();
      for (Command c : {Command::kPanUp, Command::kPanRight, Command::kPanDown, Command::kPanLeft,
                        Command::kZoomIn, Command::kZoomOut, Command::kPreviousView, Command::kZoomWindow,
                        Command::kCentre, Command::kMeasure})
        Button(c);
      controller.WheelZoom(100, 100, 1);
      EXPECT_EQ(controller.Mode(), tool.mode);
      EXPECT_TRUE(SameRect(Window(), window));
      EXPECT_EQ(HistoryCount(), views);
      EXPECT_EQ(Clears(map), clears);
      Move({121, 200});
      EXPECT_EQ(Panel(1), "");
      if (tool.mode != InteractionMode::kMeasuring) {
        EXPECT_EQ(Panel(2), "");
      }
      cancel();
      EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
      EXPECT_FALSE(controller.Busy());
      EXPECT_EQ(Clears(map), clears);
      EXPECT_TRUE(StillInverted(map).empty());
      Move({120, 200});
      EXPECT_EQ(Panel(1), "Zona III");
      if (tool.mode == InteractionMode::kMeasuring) {
        // The measured length stays until a click.
        EXPECT_EQ(Panel(2).rfind("Distancia", 0), 0u) << Panel(2);
        Press({120, 200});
        EXPECT_EQ(Panel(2), "GENERAL LAGOS");
      } else {
        EXPECT_EQ(Panel(2), "GENERAL LAGOS");
      }
    }
  }
  const size_t drawn = map.calls.size();
  RightPress({50, 50});
  EXPECT_EQ(map.calls.size(), drawn);
  EXPECT_EQ(controller.Mode(), InteractionMode::kIdle);
}

// The menu's commands do what was asked, ending an armed tool first (its
// marks leave the picture): the place search, the typed point and a region.
TEST_F(ControllerTest, MenuCommandsEndAnArmedTool) {
  TextReport report;
  controller.SetReportWriter(&report);
  const struct {
    const char* what;
    std::function<void()> command;
    std::function<bool()> done;
  } commands[] = {
      {"place search", [&] { ui.dialogReplies.push_back({1, "lluta"}); Button(Command::kPlaceSearch); },
       [&] { return SameRect(Window(), {30000, 4000, 100000, 46000}); }},
      {"typed point",
       [&] {
         ScriptedDialog typed;
         typed.x = kOriginX + 35000;
         typed.y = kOriginY + 30000;
         ui.dialogReplies.push_back(typed);
         Button(Command::kTypedPoint);
       },
       [&] { return report.showCount > 0; }},
      {"region", [&] { EXPECT_TRUE(controller.LoadRegion(querytest::kRegion)); },
       [&] { return SameRect(Window(), kWhole) && HistoryCount() == 1; }},
  };
  for (const auto& c : commands) {
    for (Command arm : {Command::kZoomWindow, Command::kMeasure}) {
      ASSERT_TRUE(controller.LoadRegion(querytest::kRegion));
      report.showCount = 0;
      Button(arm);
      Press({100, 100});
      Move({200, 150});  // a rubber band or a measuring line on the map
      ASSERT_NE(controller.Mode(), InteractionMode::kIdle);
      ASSERT_FALSE(StillInverted(map).empty());
      c.command();
      EXPECT_EQ(controller.Mode(), InteractionMode::kIdle) << c.what;
      EXPECT_TRUE(c.done()) << c.what;
      EXPECT_TRUE(ui.dialogReplies.empty()) << c.what;
      EXPECT_TRUE(StillInverted(map).empty()) << c.what << ": the tool's marks are gone";
    }
  }
}

// A left press reports the point under it, the cross marker on screen while
// the report is open and gone afterwards; off the world window nothing happens.
TEST_F(ControllerTest, LeftPressReportsThePointUnderTheCross) {
  ShownReport report(map);
  controller.SetReportWriter(&report);
  std::vector<std::vector<Inverted>> presented;
  controller.SetPresenter([&] { presented.push_back(StillInverted(map)); });
  const Point p = PixelOf(10000, 10000);
  const size_t drawn = map.calls.size();
  Press(p);
  ASSERT_EQ(report.showCount, 1);
  EXPECT_EQ(report.invertedWhenShown, Cross(p));
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0], Cross(p)) << "on screen before the report opens";
  EXPECT_TRUE(StillInverted(map).empty());
  EXPECT_NE(report.text.find("ARICA"), std::string::npos) << report.text;
  EXPECT_EQ(map.calls.size(), drawn + 8) << "two crosses of two strokes, nothing else";
  EXPECT_EQ(HistoryCount(), 1);

  Press({-5, -5});
  Press({400, 241});
  EXPECT_EQ(report.showCount, 1);
  EXPECT_EQ(presented.size(), 1u);
  EXPECT_EQ(map.calls.size(), drawn + 8);

  // Without a report window the point is only marked.
  controller.SetReportWriter(nullptr);
  Press(p);
  EXPECT_EQ(presented.size(), 2u);
  EXPECT_EQ(presented[1], Cross(p));
  EXPECT_TRUE(StillInverted(map).empty());
  EXPECT_EQ(report.showCount, 1);
}

// "Confirmar Valor": the typed point is shown 40 km across, redrawn, then
// marked while its report is open.
TEST_F(ControllerTest, TypedPointZoomsMarksAndReports) {
  ShownReport report(map);
  controller.SetReportWriter(&report);
  int presents = 0;
  controller.SetPresenter([&] { ++presents; });
  ScriptedDialog typed;
  typed.x = kOriginX + 35000;
  typed.y = kOriginY + 30000;
  ui.dialogReplies.push_back(typed);
  const int clears = Clears(map);
  Button(Command::kTypedPoint);
  EXPECT_EQ(ui.coordinateDialogs, 1);
  // 15..55 km east and 10..50 km north, the height fitted into the image.
  EXPECT_TRUE(SameRect(Window(), {15000, 10000, 15000 + 40000.0 * 400 / 240, 50000}));
  EXPECT_EQ(HistoryCount(), 2);
  EXPECT_EQ(Clears(map), clears + 1);
  EXPECT_EQ(StillInverted(overview).size(), 4u);
  ASSERT_EQ(report.showCount, 1);
  EXPECT_EQ(report.invertedWhenShown, Cross(PixelOf(35000, 30000))) << "marked on the new picture";
  EXPECT_EQ(presents, 1);
  EXPECT_TRUE(StillInverted(map).empty());
  EXPECT_NE(report.text.find("GENERAL LAGOS"), std::string::npos) << report.text;

  // Cancelled, escaped or off the map: nothing moves, nothing is reported;
  // off the map says why.
  const WorldRect shown = Window();
  ScriptedDialog cancelled;
  cancelled.result = -1;
  ScriptedDialog escaped;
  escaped.result = 0;
  ScriptedDialog outside;
  outside.x = kOriginX + 150000;
  outside.y = kOriginY + 10000;
  for (const ScriptedDialog& reply : {cancelled, escaped, outside}) {
    ui.dialogReplies.push_back(reply);
    Button(Command::kTypedPoint);
  }
  EXPECT_EQ(ui.coordinateDialogs, 4);
  EXPECT_TRUE(SameRect(Window(), shown));
  EXPECT_EQ(HistoryCount(), 2);
  EXPECT_EQ(Clears(map), clears + 1);
  EXPECT_EQ(report.showCount, 1);
  EXPECT_EQ(presents, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0],
            (RecordedMessage{"ADVERTENCIA", "El punto est\xE1 fuera de la regi\xF3n cargada y fuera de Chile."}));

  // Without a report window the command does not ask.
  controller.SetReportWriter(nullptr);
  Button(Command::kTypedPoint);
  EXPECT_EQ(ui.coordinateDialogs, 4);
}

// "Buscar Lugar": the screen is brought up to date before the dialog, the
// choice is shown with one redraw and every view it gives in the history.
TEST_F(ControllerTest, PlaceSearchMovesTheView) {
  std::vector<size_t> repliesWhenPresented;
  controller.SetPresenter([&] { repliesWhenPresented.push_back(ui.dialogReplies.size()); });
  auto search = [&](const std::string& text) {
    ui.dialogReplies.push_back({1, text});
    Button(Command::kPlaceSearch);
  };
  int clears = Clears(map);
  search("lluta");
  EXPECT_EQ(repliesWhenPresented, std::vector<size_t>{1});
  // The Lluta arcs widened by 1 km, x 39..66 km and y 4..46 km, fitted by
  // height: 70 km wide, moved west to end at the map's edge.
  EXPECT_TRUE(SameRect(Window(), {30000, 4000, 100000, 46000}));
  EXPECT_EQ(HistoryCount(), 2);
  EXPECT_EQ(Clears(map), ++clears);
  EXPECT_EQ(StillInverted(overview).size(), 4u);

  // A toponym at two places: the list offers both, and the one chosen is
  // shown as one view.
  ui.dialogReplies.push_back({1, "putre"});
  ui.dialogReplies.push_back({1, "", 1});  // the second entry: the Putre of comuna ARICA
  Button(Command::kPlaceSearch);
  EXPECT_EQ(HistoryCount(), 3);
  EXPECT_EQ(Clears(map), ++clears);
  EXPECT_TRUE(SameRect(Window(), {0, 0, 40000.0 * 400 / 240, 40000}));
  Button(Command::kPreviousView);
  ++clears;
  Button(Command::kNextView);
  ++clears;
  EXPECT_TRUE(SameRect(Window(), {0, 0, 40000.0 * 400 / 240, 40000}));

  // A name whose arc is not in the layer: the view stays, drawn again.
  formats::WriteNameTable(fixture.root() + "/REGIONES/1ERA", "Hidro", {{7, "Rio Seco", true}});
  const WorldRect before = Window();
  search("seco");
  EXPECT_TRUE(SameRect(Window(), before));
  EXPECT_EQ(HistoryCount(), 3);
  EXPECT_EQ(Clears(map), ++clears);

  // Cancelled or not found: nothing moves.
  ui.dialogReplies.push_back({0, ""});
  Button(Command::kPlaceSearch);
  search("zzz");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(SameRect(Window(), before));
  EXPECT_EQ(HistoryCount(), 3);
  EXPECT_EQ(Clears(map), clears);
}

}  // namespace
}  // namespace atacor::mapviewtest
