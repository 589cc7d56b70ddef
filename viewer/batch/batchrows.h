// The CSV rows of a batch: the header lines and the writer that answers a
// point with its comuna, zone, annual total and monthly millimetres, the
// same answers as the report gives one point at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/crop/cropwater.h"
#include "viewer/query/pointquery.h"

namespace atacor {

struct BatchPoint {
  double x = 0;
  double y = 0;
};

// The CSV header lines of a batch (no line end): UTM input, and longitude
// and latitude input, whose two columns come first, as the caller wrote them.
extern const char kBatchHeader[];
extern const char kBatchLonLatHeader[];
// What a crop adds to the header, after the months: the crop's annual
// evapotranspiration (mm), its gross demand for the year (m3/ha) and its
// twelve monthly evapotranspirations (mm).
extern const char kBatchCropColumns[];

// Longest input line in bytes before its "\n"; a longer one is refused whole.
inline constexpr std::size_t kMaxBatchLineLength = 4096;

// The range of longitudes and latitudes (WGS 84 degrees) whose points the
// UTM zone 19 S coordinates of the maps can stand for.
inline constexpr double kLonLatWest = -80, kLonLatEast = -60;
inline constexpr double kLonLatSouth = -80, kLonLatNorth = 0;

// What a row lacked, when it lacked values: no raster value (and why), no
// zone polygon under the point, a zone without a row in the zone table (or
// no zone table), or a zone whose row holds no monthly shares.
struct BatchRowGap {
  enum Kind : std::uint8_t { kNone, kNoRasterValue, kNoZone, kZoneWithoutRow, kNoShares };
  Kind kind = kNone;
  RasterGap raster = RasterGap::kNone;  // why, for kNoRasterValue
  int zone = 0;                         // the zone, for kZoneWithoutRow and kNoShares
};

// Writes the CSV rows of points for one thread: the coverages found once,
// and each comuna's field kept from its first row on. A row is
// x,y,comuna,zona,anual_mm,ene..dic, with empty fields where the report
// would have nothing: no raster value gives empty annual and months, no zone
// gives an empty zone and empty months. comuna is UTF-8, quoted when it
// holds a comma or a quote. With a crop's factors the row goes on with
// etc_anual_mm,bruto_anual_m3ha,etc_ene..etc_dic (mm with one decimal, m3/ha
// whole), empty where the months are.
class BatchRowWriter {
 public:
  explicit BatchRowWriter(const QueryContext& query, std::optional<CropFactors> crop = std::nullopt);
  // The point's row appended to out, without its line end. xText and yText,
  // when given, are the texts the point was read from: written as they are
  // when printf would write them so (IsPrintfGeneral15). Returns what the
  // row lacked.
  BatchRowGap Append(const BatchPoint& point, std::string& out, std::string_view xText = {},
                     std::string_view yText = {});

 private:
  const std::string& ComunaField(int ring);
  BatchRowGap GapOf(PointStatus status, const PointValues& values, const BatchPoint& point) const;
  // The crop's fields, each after a comma; empty ones without monthly values.
  void AppendCrop(const PointValues* values, std::string& out) const;

  QueryContext query_;
  std::optional<CropFactors> crop_;
  PointLayers layers_;
  std::vector<std::optional<std::string>> fields_;  // per comuna polygon, after the field of no polygon
};

}  // namespace atacor
