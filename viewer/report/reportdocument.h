// What the report window makes of a report's numbers besides its text: the
// monthly chart for the chart window and the PDF page, and the CSV table of
// the twelve months.
#pragma once

#include <string>

#include "viewer/report/pvgrafico.h"
#include "viewer/report/reportwriter.h"

namespace atacor {

// Twelve points, January first, in mm: one series named after the comuna,
// month abbreviations under the x axis. Replaces what the chart held.
void FillMonthlyChart(const ReportPoint& point, ChartFields& chart);

// "Mes,mm,m3/ha" then one line per month, January first: the name, the mm
// with one decimal and the m3/ha as whole numbers, '.' as the decimal point
// whatever the locale; lines end with "\r\n" as spreadsheets expect. ASCII.
std::string MonthlyCsv(const ReportPoint& point);

// Writes MonthlyCsv to path; false when the file cannot be written in full.
bool SaveMonthlyCsv(const std::string& path, const ReportPoint& point);

}  // namespace atacor
