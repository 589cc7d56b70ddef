// The crop section of a point's report: for a chosen crop, season start and
// irrigation method, month by month the reference ETp, the crop's Kc, its
// evapotranspiration in mm and m3/ha and the gross volume the method must
// apply, with the year's totals, and the reminder that rain is not taken
// away. The same lines follow the thirty report lines in atacor-cli and fill
// the report window's crop page, its PDF and (as numbers) its CSV.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "viewer/crop/cropwater.h"
#include "viewer/report/reportwriter.h"

namespace atacor {

// A crop section's figures. Texts are Latin-1.
struct CropReport {
  std::string crop;
  std::string method;
  DayMonth start;
  int seasonDays = 0;
  double efficiency = 1;
  std::array<double, kCalendarMonths> etpMm{};
  CropWater water;
};

// The figures for a resolved choice at a report's point.
CropReport MakeCropReport(const CropChoice& choice, const ReportPoint& point);

// The section's lines, the first one blank; the text holds no tabs and
// every number is written with a decimal point whatever the locale.
std::vector<std::string> CropSectionLines(const CropReport& report);

// The reminder the section ends with (two lines, Latin-1).
extern const char* const kCropDemandNote[2];

}  // namespace atacor
