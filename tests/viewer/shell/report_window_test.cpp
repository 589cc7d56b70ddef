// The report window opens beside the point it reports, so that the cross
// marking the point stays in sight: for clicks across the map and for a
// typed point.
#include <gtest/gtest.h>

#include <QScreen>

#include "tests/viewer/shell/on_screen.h"
#include "tests/viewer/shell/query_window.h"

namespace atacor {
namespace {

using testing::WhenShown;

class ReportBeside : public QueryWindow {
 protected:
  // Clicks the map pixel; the report's frame and the cross's place on screen
  // while the report is open, and the map as the screen shows it then.
  void ClickAndLook(Point p) {
    WhenShown(forms->Report.get(), [this] {
      frame = forms->Report->frameGeometry();
      const std::optional<Point> marked = form->State().MarkedPixel();
      ASSERT_TRUE(marked.has_value());
      cross = form->ImageMapa->mapToGlobal(QPoint(marked->x, marked->y));
      shown = shelltest::OnScreen(form->ImageMapa);
      forms->Report->Close1->trigger();
    });
    QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  }
  QRect frame;
  QPoint cross;
  QImage shown;
};

TEST_F(ReportBeside, TheReportLeavesTheCrossInSight) {
  const QImage before = shelltest::OnScreen(form->ImageMapa);
  const QRect screen = form->screen()->availableGeometry();
  // Points of the zoned south of the map, left, middle and right.
  for (double x : {9448.0, 45000.0, 85000.0}) {
    const Point p = PixelOf(x, 24538);
    ClickAndLook(p);
    ASSERT_FALSE(frame.isNull()) << x;
    EXPECT_FALSE(frame.contains(cross)) << x << ": the report covers the cross";
    EXPECT_TRUE(screen.contains(frame)) << x;
    EXPECT_NE(shown.pixel(p.x + 5, p.y), before.pixel(p.x + 5, p.y)) << x << ": the cross is on the map";
  }
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
