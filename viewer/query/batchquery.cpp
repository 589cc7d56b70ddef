// Batch point queries.
#include "viewer/query/batchquery.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "common/encoding.h"
#include "viewer/query/csvnumbers.h"

namespace atacor {

const char kBatchHeader[] = "x,y,comuna,zona,anual_mm,ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic";
const char kBatchLonLatHeader[] =
    "lon,lat,x,y,comuna,zona,anual_mm,ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic";

namespace {

void AppendCsvField(std::string& out, const std::string& latin1) {
  if (latin1 == " ") return;
  std::string text = Latin1ToUtf8(latin1);
  if (text.find_first_of(",\"\n\r") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One decimal number from p on, blanks around it skipped. from_chars reads
// neither hexadecimal (without being asked to) nor a leading plus sign, and
// never depends on the locale.
bool ParseNumber(const char*& p, const char* end, double& value, std::string_view* text) {
  while (p < end && IsBlank(*p)) ++p;
  const char* start = p;
  if (p < end && *p == '+') {
    ++p;
    if (p == end || !(IsDigit(*p) || *p == '.')) return false;  // no "+-1", no "+inf"
  }
  if (p < end && !(IsDigit(*p) || *p == '.' || *p == '-')) return false;  // no "inf", "nan"
  auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr == p || !std::isfinite(value)) return false;
  p = result.ptr;
  if (text) *text = std::string_view(start, static_cast<std::size_t>(p - start));
  while (p < end && IsBlank(*p)) ++p;
  return true;
}

}  // namespace

bool ParseBatchPair(std::string_view line, double& a, double& b, std::string_view* first,
                    std::string_view* second) {
  const char* p = line.data();
  const char* end = p + line.size();
  if (!ParseNumber(p, end, a, first) || p == end || *p != ',') return false;
  ++p;
  if (!ParseNumber(p, end, b, second)) return false;
  return p == end;
}

void AppendBatchRow(const QueryContext& query, const BatchPoint& point, std::string& row) {
  AppendPrintfGeneral(row, point.x, 15);
  row += ',';
  AppendPrintfGeneral(row, point.y, 15);
  row += ',';
  PointValues values;
  PointStatus status = EvaluatePoint(query, point.x, point.y, values);
  AppendCsvField(row, status == PointStatus::kOk ? values.comuna : ComunaNameAt(query, point.x, point.y));
  row += ',';
  if (status == PointStatus::kOk) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, values.zone);
    row.append(buffer, result.ptr);
  }
  row += ',';
  if (status == PointStatus::kNoRasterValue) {
    row += ",,,,,,,,,,,,";
    return;
  }
  float annual = values.annual;
  if (status != PointStatus::kOk) {
    std::optional<float> value = query.session  ? query.session->ValueAt(point.x, point.y)
                                 : query.raster ? query.raster->ValueAt(point.x, point.y)
                                                : std::nullopt;
    annual = value.value_or(0);
  }
  AppendPrintfGeneral(row, static_cast<double>(annual), 6);  // as "%g"
  for (int m = 0; m < 12; ++m) {
    row += ',';
    if (status == PointStatus::kOk) AppendPrintfTenths(row, values.millimetres[m]);
  }
}

std::string BatchRow(const QueryContext& query, const BatchPoint& point) {
  std::string row;
  row.reserve(160);
  AppendBatchRow(query, point, row);
  return row;
}

BatchStream::BatchStream(const QueryContext& query, ProblemFunction problems, LonLatToUtmFunction toUtm)
    : query_(query), problems_(std::move(problems)), toUtm_(std::move(toUtm)) {
  if (!query_.session && query_.raster) {
    session_ = std::make_unique<PeTiffSession>(*query_.raster);
    query_.session = session_.get();
  }
}

BatchStream::~BatchStream() = default;

void BatchStream::Begin(std::string& out) {
  out += toUtm_ ? kBatchLonLatHeader : kBatchHeader;
  out += '\n';
}

void BatchStream::Feed(std::string_view bytes, std::string& out) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = newline ? newline : end;
    std::size_t size = static_cast<std::size_t>(stop - p);
    if (pending_.empty() && !pendingTooLong_ && newline) {
      Line(std::string_view(p, size), out);  // the common case: the whole line is in this block
    } else {
      // Keep the start of a line that goes on past the block, but never more
      // than a line may hold: an endless line costs no memory.
      if (!pendingTooLong_) {
        if (pending_.size() + size > kMaxBatchLineLength) {
          pendingTooLong_ = true;
          pending_.clear();
        } else {
          pending_.append(p, size);
        }
      }
      if (newline) {
        if (pendingTooLong_) {
          ++lines_;
          Refuse(BatchLineProblem::kTooLong);
        } else {
          Line(pending_, out);
        }
        pending_.clear();
        pendingTooLong_ = false;
      }
    }
    p = newline ? newline + 1 : end;
  }
}

void BatchStream::Finish(std::string& out) {
  if (pendingTooLong_) {
    ++lines_;
    Refuse(BatchLineProblem::kTooLong);
  } else if (!pending_.empty()) {
    std::string last = std::move(pending_);
    Line(last, out);
  }
  pending_.clear();
  pendingTooLong_ = false;
}

void BatchStream::Refuse(BatchLineProblem problem) {
  if (problem != BatchLineProblem::kOutsideUtmZone) ++skipped_;
  if (problems_) problems_(lines_, problem);
}

void BatchStream::Line(std::string_view line, std::string& out) {
  ++lines_;
  if (line.size() > kMaxBatchLineLength) {
    Refuse(BatchLineProblem::kTooLong);
    return;
  }
  if (line.find('\0') != std::string_view::npos) {
    Refuse(BatchLineProblem::kNulByte);
    return;
  }
  while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) line.remove_suffix(1);
  if (line.empty()) return;
  double a = 0, b = 0;
  std::string_view first, second;
  if (!ParseBatchPair(line, a, b, &first, &second)) {
    if (lines_ != 1) Refuse(BatchLineProblem::kNotAPair);
    return;
  }
  BatchPoint point{a, b};
  if (toUtm_) {
    out.append(first);
    out += ',';
    out.append(second);
    out += ',';
    double x = 0, y = 0;
    bool inZone = a >= kLonLatWest && a <= kLonLatEast && b >= kLonLatSouth && b <= kLonLatNorth;
    if (!inZone || !toUtm_(a, b, x, y) || !std::isfinite(x) || !std::isfinite(y)) {
      out += ",,,,,,,,,,,,,,,,\n";  // the seventeen columns from x on, empty
      ++rows_;
      Refuse(BatchLineProblem::kOutsideUtmZone);
      return;
    }
    // Millimetres are far below any cell or boundary; rounding to them makes
    // the printed x and y the very point that was answered.
    point = {std::round(x * 1000) / 1000, std::round(y * 1000) / 1000};
  }
  AppendBatchRow(query_, point, out);
  out += '\n';
  ++rows_;
}

}  // namespace atacor
