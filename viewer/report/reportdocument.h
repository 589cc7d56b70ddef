// What the report window makes of a report's numbers besides its text: the
// monthly chart for the chart window and the PDF page, and the CSV table of
// the twelve months; both with a chosen crop's figures beside the ETp.
#pragma once

#include <string>

#include "viewer/report/cropsection.h"
#include "viewer/report/pvgrafico.h"
#include "viewer/report/reportwriter.h"

namespace atacor {

// Twelve points, January first, in mm: one series named after the comuna,
// month abbreviations under the x axis. Replaces what the chart held. With
// a crop a second series, "ETc" and the crop's name, holds its monthly
// evapotranspiration.
void FillMonthlyChart(const ReportPoint& point, ChartFields& chart, const CropReport* crop = nullptr);

// "Mes,mm,m3/ha" then one line per month, January first: the name, the mm
// with one decimal and the m3/ha as whole numbers, '.' as the decimal point
// whatever the locale; lines end with "\r\n" as spreadsheets expect. With a
// crop each line goes on with its Kc (two decimals), ETc in mm (one) and
// m3/ha and the gross m3/ha (whole), under "kc,etc_mm,etc_m3ha,bruto_m3ha".
// ASCII.
std::string MonthlyCsv(const ReportPoint& point, const CropReport* crop = nullptr);

// Saves MonthlyCsv under path, the name exactly as given (no letter-case
// lookup), whole or not at all (platform/savefile.h); false when it cannot
// be, with why in *error when given (Spanish, Latin-1).
bool SaveMonthlyCsv(const std::string& path, const ReportPoint& point, const CropReport* crop = nullptr,
                    std::string* error = nullptr);

}  // namespace atacor
