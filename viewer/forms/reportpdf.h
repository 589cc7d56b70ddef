// The report as one A4 PDF page through Qt's PDF writer: the title, the
// point's latitude and longitude, the report text, a map excerpt around the
// point and the monthly chart. With a crop, the chart shows its ETc beside
// the ETp and a second page holds the crop section.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "viewer/report/cropsection.h"
#include "viewer/report/reportwriter.h"

namespace atacor {

// reportText is the report window's text (Latin-1, '\n' between lines, tabs
// kept); mapExcerpt may be null, the page then has no map; crop may be null.
// path is native, used exactly; the PDF is saved whole or not at all
// (platform/savefile.h). False when it cannot be, with why in *error when
// given (Spanish, Latin-1).
bool WriteReportPdf(const std::string& path, const std::string& reportText, const ReportPoint& point,
                    const QImage& mapExcerpt, const CropReport* crop = nullptr, std::string* error = nullptr);

}  // namespace atacor
