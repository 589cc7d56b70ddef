// The PDF page of a report. The map excerpt and the chart are pictures drawn
// by the engine's own drawing code (the chart on a canvas of its own), placed
// side by side under the text.
#include "viewer/forms/reportpdf.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/latin1.h"
#include "viewer/query/geographic.h"
#include "viewer/report/reportdocument.h"

namespace atacor {

namespace {

constexpr int kResolution = 300;  // dots per inch of the page
constexpr double kMarginMm = 15;
constexpr int kChartWidth = 900, kChartHeight = 800;  // chart picture pixels

double MmToDots(double mm) { return mm / 25.4 * kResolution; }

QImage ChartPicture(const ReportPoint& point) {
  ChartFields chart;
  FillMonthlyChart(point, chart);
  QtCanvas canvas(kChartWidth, kChartHeight);
  canvas.SetPixelRatio(2);  // the chart's fonts at twice the screen's dots per inch
  canvas.Resize(kChartWidth, kChartHeight);
  if (DrawChart(chart, canvas, kChartWidth, kChartHeight, 4) != ChartOutcome::Drawn) return {};
  return canvas.Image().copy();
}

}  // namespace

bool WriteReportPdf(const QString& path, const std::string& reportText, const ReportPoint& point,
                    const QImage& mapExcerpt) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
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

  QFont titleFont("Liberation Sans");
  titleFont.setPointSizeF(14);
  titleFont.setBold(true);
  page.setFont(titleFont);
  page.drawText(QRectF(0, y, area.width(), MmToDots(10)), Qt::AlignLeft | Qt::AlignVCenter,
                "Informe de evapotranspiraci\u00f3n potencial");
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

  QFont mono("Liberation Mono");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSizeF(9);
  page.setFont(mono);
  const double lineHeight = QFontMetricsF(mono, &writer).lineSpacing();
  const QString text = FromLatin1(reportText);
  for (const QString& line : text.split('\n')) {
    page.drawText(QRectF(0, y, area.width(), lineHeight), Qt::AlignLeft | Qt::TextExpandTabs, line);
    y += lineHeight;
  }
  y += MmToDots(4);

  // Map and chart side by side in what is left of the page.
  const double gap = MmToDots(6);
  const double side = std::min((area.width() - gap) / 2, area.height() - y);
  if (side > MmToDots(20)) {
    if (!mapExcerpt.isNull()) {
      QRectF target(0, y, side, side * mapExcerpt.height() / std::max(mapExcerpt.width(), 1));
      page.drawImage(target, mapExcerpt);
      page.setPen(QPen(Qt::black, MmToDots(0.2)));
      page.setBrush(Qt::NoBrush);
      page.drawRect(target);
    }
    QImage chart = ChartPicture(point);
    if (!chart.isNull())
      page.drawImage(QRectF(side + gap, y, side, side * chart.height() / chart.width()), chart);
  }
  return page.end();
}

}  // namespace atacor
