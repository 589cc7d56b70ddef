// The report window opens beside the point it reports, so that the cross
// marking the point stays in sight: for clicks across the map and for a
// typed point.
#include <gtest/gtest.h>

#include <QScreen>
#include <cstdlib>
#include <filesystem>

#include "tests/fixtures/program_run.h"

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

// The x of the first word of pdftotext's bounding boxes that is word, in points.
double WordX(const std::string& pdf, const std::string& word) {
  const std::string boxes = fixtures::RunCommand("pdftotext -bbox '" + pdf + "' -").out;
  const std::string tag = ">" + word + "</word>";
  const size_t at = boxes.find(tag);
  if (at == std::string::npos) return -1;
  const size_t start = boxes.rfind("xMin=\"", at);
  return start == std::string::npos ? -1 : std::atof(boxes.c_str() + start + 6);
}

// The PDF page sets the report's title where the window shows it, two tab
// stops in (7 and 36 points), not pushed across the page; and it gives the
// data's credit.
TEST_F(ReportBeside, PdfPageKeepsTheTitleAtItsTabStopsAndCreditsTheData) {
  const std::string pdf = fixture.root() + "/pagina.pdf";
  const Point p = PixelOf(9448, 24538);
  WhenShown(forms->Report.get(), [&] {
    EXPECT_TRUE(forms->Report->ExportPdf(QString::fromStdString(pdf)));
    forms->Report->Close1->trigger();
  });
  QTest::mousePress(form->ImageMapa, Qt::LeftButton, {}, QPoint(p.x, p.y));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const double margin = 15 / 25.4 * 72;  // the page's left margin in points
  const double title = WordX(pdf, "INFORME"), comuna = WordX(pdf, "Comuna:");
  ASSERT_GT(title, 0);
  EXPECT_NEAR(comuna, margin, 2.0);
  EXPECT_NEAR(title, margin + 36, 3.0) << "the second tab stop";
  const std::string text = fixtures::RunCommand("pdftotext '" + pdf + "' -").out;
  EXPECT_NE(text.find("Biblioteca del Congreso Nacional de Chile"), std::string::npos) << text;
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace atacor
