// What GetFeatureInfo answers for a point: the point report of each region
// among the queried layers (the raster's belongs to the whole country), in
// three forms. text/plain is the report text as atacor-cli report prints it
// (with its crop section when a crop is asked for); application/json the
// numbers: annual and monthly values, comuna, zone and the crop's; text/html
// a page for people. A point without a report (no raster value, no zone)
// says so in each form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/crop/cropchoice.h"
#include "viewer/query/pointquery.h"
#include "viewer/report/cropsection.h"
#include "viewer/wms/servicedata.h"
#include "viewer/wms/wmsrequest.h"

namespace atacor::wms {

// The report of one region at a point.
struct RegionReport {
  const ServiceRegion* region = nullptr;
  PointStatus status = PointStatus::kNoRasterValue;
  PointValues values;
  std::string zoneText;  // Latin-1, as the status bar shows it
  std::string text;      // Latin-1, the thirty lines (kOk only)
  std::vector<std::string> cropLines;  // Latin-1
  std::optional<CropReport> crop;
};

struct PointInfo {
  double X = 0, Y = 0;          // UTM
  double lon = 0, lat = 0;      // WGS 84
  bool geographic = false;      // lon and lat known
  std::vector<RegionReport> reports;
};

// The report of each region (in the order given, each once) at the UTM
// point, with the crop section for a resolved choice (choice.crop set).
PointInfo ReportPoint(const ServiceData& data, const std::vector<const ServiceRegion*>& regions, double X, double Y,
                      const CropChoice& choice);

std::string InfoText(const PointInfo& info);
std::string InfoJson(const PointInfo& info);
std::string InfoHtml(const PointInfo& info);

}  // namespace atacor::wms
