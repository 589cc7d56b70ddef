// The PDF page of a report. The map excerpt and the chart are pictures drawn
// by the engine's own drawing code (the chart on a canvas of its own), placed
// side by side under the text; a crop's section has a page of its own.
#include "viewer/forms/reportpdf.h"

#include <QIODevice>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "common/syserror.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/save_device.h"
#include "platform/qt/latin1.h"
#include "viewer/forms/reporttabs.h"
#include "viewer/help/credit.h"
#include "viewer/query/geographic.h"
#include "viewer/report/reportdocument.h"

namespace atacor {

namespace {

constexpr int kResolution = 300;  // dots per inch of the page
constexpr double kMarginMm = 15;
constexpr int kChartWidth = 900, kChartHeight = 800;  // chart picture pixels

double MmToDots(double mm) { return mm / 25.4 * kResolution; }

const double kCreditHeight = MmToDots(9);  // the foot of the page that the credit takes

QImage ChartPicture(const ReportPoint& point, const CropReport* crop) {
  ChartFields chart;
  FillMonthlyChart(point, chart, crop);
  QtCanvas canvas(kChartWidth, kChartHeight);
  canvas.SetPixelRatio(2);  // the chart's fonts at twice the screen's dots per inch
  canvas.Resize(kChartWidth, kChartHeight);
  if (DrawChart(chart, canvas, kChartWidth, kChartHeight, 4) != ChartOutcome::Drawn) return {};
  return canvas.Image().copy();
}

QFont MonospaceFont() {
  QFont mono("Liberation Mono");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSizeF(9);
  return mono;
}

// Lines of Latin-1 text one under the other from y on, in the page's
// monospace font; returns the y under the last line.
double DrawLines(QPainter& page, const QPdfWriter& writer, const QStringList& lines, double y) {
  const QFont mono = MonospaceFont();
  page.setFont(mono);
  const double lineHeight = QFontMetricsF(mono, &writer).lineSpacing();
  // The window's tab stops: QPainter's own would push the title's two tabs
  // across half the page. The text layout takes tab positions in pixels of
  // 96 to the inch and scales them to the page's resolution.
  QTextOption option(Qt::AlignLeft);
  option.setTabs(ReportTabs(96.0 / 72.0));
  for (const QString& line : lines) {
    page.drawText(QRectF(0, y, writer.width(), lineHeight), line, option);
    y += lineHeight;
  }
  return y;
}

void DrawTitle(QPainter& page, const QPdfWriter& writer, const QString& title) {
  QFont titleFont("Liberation Sans");
  titleFont.setPointSizeF(14);
  titleFont.setBold(true);
  page.setFont(titleFont);
  page.drawText(QRectF(0, 0, writer.width(), MmToDots(10)), Qt::AlignLeft | Qt::AlignVCenter, title);
}

// The data's credit in small print across the foot of the page.
void DrawCredit(QPainter& page, const QPdfWriter& writer) {
  QFont small("Liberation Sans");
  small.setPointSizeF(7);
  page.setFont(small);
  page.drawText(QRectF(0, writer.height() - kCreditHeight, writer.width(), kCreditHeight),
                Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, FromLatin1(kDataCredit));
}

// The second page: the crop section under a title of its own.
void DrawCropPage(QPainter& page, QPdfWriter& writer, const CropReport& crop) {
  writer.newPage();
  DrawTitle(page, writer, "Demanda de agua del cultivo");
  QStringList lines;
  for (const std::string& line : CropSectionLines(crop)) lines.append(FromLatin1(line));
  DrawLines(page, writer, lines, MmToDots(11));
}

// The pages, drawn into the file; false when the painter cannot start.
bool DrawReportPages(QIODevice& file, const std::string& reportText, const ReportPoint& point,
                     const QImage& mapExcerpt, const CropReport* crop) {
  QPdfWriter writer(&file);
  writer.setResolution(kResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
  writer.setTitle("Informe de evapotranspiraci\u00f3n potencial");
  writer.setCreator("atacor");

  QPainter page;
  if (!page.begin(&writer)) return false;
  const QRectF area(0, 0, writer.width(), writer.height());
  double y = 0;

  DrawTitle(page, writer, "Informe de evapotranspiraci\u00f3n potencial");
  y += MmToDots(11);

  QFont plain("Liberation Sans");
  plain.setPointSizeF(10);
  page.setFont(plain);
  double lon = 0, lat = 0;
  QString where = QString("Coordenadas UTM Huso 19: X=%1  Y=%2").arg(point.X, 0, 'f', 0).arg(point.Y, 0, 'f', 0);
  page.drawText(QRectF(0, y, area.width(), MmToDots(6)), Qt::AlignLeft | Qt::AlignVCenter, where);
  y += MmToDots(6);
  if (UtmToLonLat(point.X, point.Y, lon, lat)) {
    QString geographic = "Latitud " + FromLatin1(FormatLatitudeDms(lat)) + "   Longitud " +
                         FromLatin1(FormatLongitudeDms(lon)) + "   (WGS 84)";
    page.drawText(QRectF(0, y, area.width(), MmToDots(6)), Qt::AlignLeft | Qt::AlignVCenter, geographic);
    y += MmToDots(6);
  }
  y += MmToDots(3);

  y = DrawLines(page, writer, FromLatin1(reportText).split('\n'), y);
  y += MmToDots(4);

  // Map and chart side by side in what is left of the page above the credit.
  const double gap = MmToDots(6);
  const double side = std::min((area.width() - gap) / 2, area.height() - kCreditHeight - y);
  if (side > MmToDots(20)) {
    if (!mapExcerpt.isNull()) {
      QRectF target(0, y, side, side * mapExcerpt.height() / std::max(mapExcerpt.width(), 1));
      page.drawImage(target, mapExcerpt);
      page.setPen(QPen(Qt::black, MmToDots(0.2)));
      page.setBrush(Qt::NoBrush);
      page.drawRect(target);
    }
    QImage chart = ChartPicture(point, crop);
    if (!chart.isNull())
      page.drawImage(QRectF(side + gap, y, side, side * chart.height() / chart.width()), chart);
  }
  DrawCredit(page, writer);
  if (crop) DrawCropPage(page, writer, *crop);
  return page.end();
}

}  // namespace

bool WriteReportPdf(const std::string& path, const std::string& reportText, const ReportPoint& point,
                    const QImage& mapExcerpt, const CropReport* crop, std::string* error) {
  FileSave save;
  auto failed = [&] {
    if (error) *error = save.ErrorCode() ? SystemErrorText(save.ErrorCode()) : save.Error();
    return false;
  };
  if (!save.Begin(path)) return failed();
  // The writer writes the temporary through the save, which keeps the first
  // failed write: the painter says nothing of them (end() stays true on a
  // full disk).
  {
    SaveDevice device(save);
    if (!DrawReportPages(device, reportText, point, mapExcerpt, crop)) save.Fail("the PDF page could not be drawn");
  }
  return save.Commit() != SaveOutcome::kFailed || failed();
}

}  // namespace atacor
