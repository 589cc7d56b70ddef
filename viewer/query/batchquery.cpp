// Batch point queries.
#include "viewer/query/batchquery.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/encoding.h"
#include "common/numbers.h"

namespace atacor {

const char kBatchHeader[] = "x,y,comuna,zona,anual_mm,ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic";

namespace {

std::string CsvField(const std::string& latin1) {
  std::string text = latin1 == " " ? std::string() : Latin1ToUtf8(latin1);
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// printf-style formatting through to_chars, which the standard defines as
// printf's "%.*g" and "%.*f" in the C locale but which is several times faster.
void AppendGeneral(std::string& out, double value, int precision) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  out.append(buffer, result.ptr);
}

void AppendFixed(std::string& out, double value, int precision) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  if (result.ec == std::errc()) {
    out.append(buffer, result.ptr);
  } else {
    AppendGeneral(out, value, 17);  // far beyond any evapotranspiration
  }
}

bool ParseNumber(const char*& p, double& value) {
  while (*p == ' ' || *p == '\t') ++p;
  std::size_t length = ScanDouble(p, value);
  if (length == 0 || !std::isfinite(value)) return false;
  p += length;
  while (*p == ' ' || *p == '\t') ++p;
  return true;
}

bool ParsePair(const std::string& line, BatchPoint& point) {
  const char* p = line.c_str();
  if (!ParseNumber(p, point.x) || *p != ',') return false;
  ++p;
  if (!ParseNumber(p, point.y)) return false;
  while (*p == '\r' || *p == '\n') ++p;
  return *p == '\0';
}

}  // namespace

std::string BatchRow(const QueryContext& query, const BatchPoint& point) {
  std::string row;
  row.reserve(160);
  AppendGeneral(row, point.x, 15);
  row += ',';
  AppendGeneral(row, point.y, 15);
  row += ',';
  PointValues values;
  PointStatus status = EvaluatePoint(query, point.x, point.y, values);
  std::string comuna = status == PointStatus::kOk ? values.comuna : ComunaNameAt(query, point.x, point.y);
  row += CsvField(comuna);
  row += ',';
  if (status == PointStatus::kOk) row += std::to_string(values.zone);
  row += ',';
  if (status == PointStatus::kNoRasterValue) return row + ",,,,,,,,,,,,";
  float annual = values.annual;
  if (status != PointStatus::kOk) {
    std::optional<float> value = query.session  ? query.session->ValueAt(point.x, point.y)
                                 : query.raster ? query.raster->ValueAt(point.x, point.y)
                                                : std::nullopt;
    annual = value.value_or(0);
  }
  AppendGeneral(row, static_cast<double>(annual), 6);  // as "%g"
  for (int m = 0; m < 12; ++m) {
    row += ',';
    if (status == PointStatus::kOk) AppendFixed(row, values.millimetres[m], 1);
  }
  return row;
}

std::vector<BatchPoint> ParseBatchInput(std::FILE* in, std::vector<int>& badLines) {
  std::vector<BatchPoint> points;
  std::string line;
  int number = 0;
  int c;
  bool more = true;
  while (more) {
    line.clear();
    while ((c = std::fgetc(in)) != EOF && c != '\n') {
      if (line.size() < 4096) line += static_cast<char>(c);
    }
    more = c != EOF;
    if (!more && line.empty()) break;
    ++number;
    std::string trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' ' || trimmed.back() == '\t'))
      trimmed.pop_back();
    if (trimmed.empty()) continue;
    BatchPoint point;
    if (ParsePair(trimmed, point)) {
      points.push_back(point);
    } else if (number != 1) {
      badLines.push_back(number);
    }
  }
  return points;
}

size_t RunBatch(const QueryContext& query, const std::vector<BatchPoint>& points, std::FILE* out) {
  QueryContext batch = query;
  std::unique_ptr<PeTiffSession> session;
  if (!batch.session && batch.raster) {
    session = std::make_unique<PeTiffSession>(*batch.raster);
    batch.session = session.get();
  }
  std::fprintf(out, "%s\n", kBatchHeader);
  size_t rows = 0;
  for (const BatchPoint& point : points) {
    std::string row = BatchRow(batch, point);
    row += '\n';
    std::fwrite(row.data(), 1, row.size(), out);
    ++rows;
  }
  return rows;
}

}  // namespace atacor
