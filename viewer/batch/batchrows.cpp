// Batch rows.
#include "viewer/batch/batchrows.h"

#include <algorithm>
#include <charconv>

#include "common/encoding.h"
#include "common/printfnumbers.h"
#include "common/texttools.h"

namespace atacor {

const char kBatchHeader[] = "x,y,comuna,zona,anual_mm,ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic";
const char kBatchLonLatHeader[] =
    "lon,lat,x,y,comuna,zona,anual_mm,ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic";
const char kBatchCropColumns[] =
    ",etc_anual_mm,bruto_anual_m3ha,etc_ene,etc_feb,etc_mar,etc_abr,etc_may,etc_jun,etc_jul,etc_ago,etc_sep,etc_oct,"
    "etc_nov,etc_dic";

namespace {

// A comuna name (Latin-1) as a CSV field in UTF-8: empty for " ", quoted
// when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& latin1) {
  if (latin1 == " ") return {};
  return CsvQuoted(Latin1ToUtf8(latin1));
}

}  // namespace

BatchRowWriter::BatchRowWriter(const QueryContext& query, std::optional<CropFactors> crop)
    : query_(query), crop_(std::move(crop)), layers_(FindPointLayers(query)) {
  const int rings = layers_.comunas ? std::max(0, layers_.comunas->Count()) : 0;
  fields_.resize(static_cast<std::size_t>(rings) + 1);
  fields_[0] = std::string();  // no comuna polygon: an empty field
}

const std::string& BatchRowWriter::ComunaField(int ring) {
  const std::size_t slot = ring >= 0 && static_cast<std::size_t>(ring) + 1 < fields_.size()
                               ? static_cast<std::size_t>(ring) + 1
                               : 0;
  std::optional<std::string>& field = fields_[slot];
  if (!field) field = CsvField(ComunaNameOfRing(query_, layers_, ring));
  return *field;
}

BatchRowGap BatchRowWriter::Append(const BatchPoint& point, std::string& out, std::string_view xText,
                                   std::string_view yText) {
  // Room for every number of a row at its widest; the comuna goes in apart.
  char buffer[2 * kPrintfGeneralRoom + 16 + kPrintfGeneralRoom + 12 * kPrintfFixedRoom + 32];
  char* p = buffer;
  if (!xText.empty() && xText.size() < kPrintfGeneralRoom && IsPrintfGeneral15(xText)) {
    p = std::copy(xText.begin(), xText.end(), p);
  } else {
    p = WritePrintfGeneral(p, point.x, 15);
  }
  *p++ = ',';
  if (!yText.empty() && yText.size() < kPrintfGeneralRoom && IsPrintfGeneral15(yText)) {
    p = std::copy(yText.begin(), yText.end(), p);
  } else {
    p = WritePrintfGeneral(p, point.y, 15);
  }
  *p++ = ',';
  out.append(buffer, static_cast<std::size_t>(p - buffer));
  PointValues values;
  const PointStatus status = EvaluatePoint(query_, layers_, point.x, point.y, values, MonthOrder::kNotNeeded);
  out += ComunaField(status == PointStatus::kOk ? values.comunaRing : ComunaRingAt(layers_, point.x, point.y));
  p = buffer;
  *p++ = ',';
  if (status == PointStatus::kOk) p = std::to_chars(p, p + 16, values.zone).ptr;
  *p++ = ',';
  if (status == PointStatus::kNoRasterValue) {
    out.append(buffer, static_cast<std::size_t>(p - buffer));
    out.append(12, ',');  // after the empty annual total, twelve empty months
    AppendCrop(nullptr, out);
    return GapOf(status, values, point);
  }
  p = WritePrintfGeneral(p, static_cast<double>(values.annual), 6);  // as "%g"
  for (int m = 0; m < 12; ++m) {
    *p++ = ',';
    if (status == PointStatus::kOk) p = WritePrintfTenths(p, values.millimetres[m]);
  }
  out.append(buffer, static_cast<std::size_t>(p - buffer));
  AppendCrop(status == PointStatus::kOk ? &values : nullptr, out);
  return GapOf(status, values, point);
}

BatchRowGap BatchRowWriter::GapOf(PointStatus status, const PointValues& values, const BatchPoint& point) const {
  BatchRowGap gap;
  switch (status) {
    case PointStatus::kOk: break;
    case PointStatus::kNoRasterValue:
      gap.kind = BatchRowGap::kNoRasterValue;
      gap.raster = query_.session  ? query_.session->GapAt(point.x, point.y)
                   : query_.raster ? query_.raster->GapAt(point.x, point.y)
                                   : RasterGap::kUnreadable;
      break;
    case PointStatus::kZoneUndefined:
      gap.kind = values.inZonePolygon ? BatchRowGap::kZoneWithoutRow : BatchRowGap::kNoZone;
      gap.zone = values.zone;
      break;
    case PointStatus::kNoMonthlyDistribution:
      gap.kind = BatchRowGap::kNoShares;
      gap.zone = values.zone;
      break;
  }
  return gap;
}

void BatchRowWriter::AppendCrop(const PointValues* values, std::string& out) const {
  if (!crop_) return;
  constexpr std::size_t kCropFields = 2 + kCalendarMonths;
  if (!values) {
    out.append(kCropFields, ',');
    return;
  }
  const CropWater water = ComputeCropWater(*crop_, values->millimetres);
  char buffer[kCropFields * kPrintfFixedRoom];
  char* p = buffer;
  *p++ = ',';
  p = WritePrintfTenths(p, water.etcMmTotal);
  *p++ = ',';
  p = WritePrintfFixed(p, water.grossM3haTotal, 0);
  for (double etc : water.etcMm) {
    *p++ = ',';
    p = WritePrintfTenths(p, etc);
  }
  out.append(buffer, static_cast<std::size_t>(p - buffer));
}

}  // namespace atacor
