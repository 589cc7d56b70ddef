// The typed point over the fixture region: what the dialog's answers give.
#include <gtest/gtest.h>

#include <optional>

#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/query/querydata.h"
#include "viewer/query/typedpoint.h"

namespace atacor {
namespace {

using namespace querytest;

TEST(TypedPoint, APointOnOrOffTheMapOrNothing) {
  QueryFixture fixture;
  QueryData data;
  ASSERT_TRUE(data.LoadRegion(kRegion));
  const RenderJob view = RenderJobFor(data.map, 400, 300);
  RecordingUi ui;
  const struct {
    const char* what;
    int result;
    double X, Y;
    bool found, onMap;
  } cases[] = {
      {"inside", 1, kOriginX + 25000, kOriginY + 40000, true, true},
      {"the map's corner", 1, kOriginX, kOriginY, true, true},
      {"the far corner", 1, kOriginX + 100000, kOriginY + 60000, true, true},
      {"east of the map", 1, kOriginX + 150000, kOriginY + 10000, true, false},
      {"south of the map", 1, kOriginX + 10000, kOriginY - 1, true, false},
      {"cancelled", -1, kOriginX + 25000, kOriginY + 40000, false, false},
      {"escape", 0, kOriginX + 25000, kOriginY + 40000, false, false},
  };
  for (const auto& c : cases) {
    ScriptedDialog reply;
    reply.result = c.result;
    reply.x = c.X;
    reply.y = c.Y;
    ui.dialogReplies.push_back(reply);
    std::optional<TypedPoint> point = AskTypedPoint(view, ui);
    ASSERT_EQ(point.has_value(), c.found) << c.what;
    if (!point) continue;
    EXPECT_EQ(point->onMap, c.onMap) << c.what;
    EXPECT_EQ(point->X, c.X) << c.what;
    EXPECT_EQ(point->Y, c.Y) << c.what;
    EXPECT_EQ(point->x, c.X - kOriginX) << c.what;
    EXPECT_EQ(point->y, c.Y - kOriginY) << c.what;
  }
  EXPECT_EQ(ui.coordinateDialogs, 7);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.dialogReplies.empty());
}

}  // namespace
}  // namespace atacor
