// Batch point queries.
#include "viewer/query/batchquery.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <future>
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
  // Every row asks both coverages: settle their answers cell by cell first.
  if (query_.map) {
    if (PvCover* cover = query_.map->Cover(query_.map->FindCover(kZoneCover))) zoneArcs_ = &cover->Arcs();
    if (PvCover* cover = query_.map->Cover(query_.map->FindCover(kComunaCover))) comunaArcs_ = &cover->Arcs();
    PvArcLayer* comunaOnly = comunaArcs_ != zoneArcs_ ? comunaArcs_ : nullptr;
    // The two grids share nothing (each reads only its own layer), so the
    // zone grid is built on a second thread while this one builds the comuna
    // grid; one after the other when no thread can be started.
    std::future<void> zoneGrid;
    if (zoneArcs_ && comunaOnly) {
      try {
        zoneGrid = std::async(std::launch::async, [layer = zoneArcs_] { layer->PrepareForManyLookups(); });
      } catch (const std::system_error&) {
        zoneArcs_->PrepareForManyLookups();
      }
    } else if (zoneArcs_) {
      zoneArcs_->PrepareForManyLookups();
    }
    if (comunaOnly) comunaOnly->PrepareForManyLookups();
    if (zoneGrid.valid()) zoneGrid.get();
  }
  block_.reserve(kBlockLines);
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
      Read(std::string_view(p, size));  // the common case: the whole line is in this block
      if (block_.size() == kBlockLines) AnswerBlock(out);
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
        // The carried line's texts live in pending_: answer it on its own.
        AnswerBlock(out);
        if (pendingTooLong_) {
          Refuse(++lines_, BatchLineProblem::kTooLong);
        } else {
          Read(pending_);
          AnswerBlock(out);
        }
        pending_.clear();
        pendingTooLong_ = false;
      }
    }
    p = newline ? newline + 1 : end;
  }
  AnswerBlock(out);  // the texts of the block live only as long as bytes
}

void BatchStream::Finish(std::string& out) {
  AnswerBlock(out);
  if (pendingTooLong_) {
    Refuse(++lines_, BatchLineProblem::kTooLong);
  } else if (!pending_.empty()) {
    Read(pending_);
    AnswerBlock(out);
  }
  pending_.clear();
  pendingTooLong_ = false;
}

void BatchStream::Refuse(std::uint64_t number, BatchLineProblem problem) {
  if (problem != BatchLineProblem::kOutsideUtmZone) ++skipped_;
  if (problems_) problems_(number, problem);
}

void BatchStream::Read(std::string_view line) {
  Waiting& w = block_.emplace_back();
  w.number = ++lines_;
  if (line.size() > kMaxBatchLineLength) {
    w.kind = Waiting::kRefused;
    w.problem = BatchLineProblem::kTooLong;
    return;
  }
  if (line.find('\0') != std::string_view::npos) {
    w.kind = Waiting::kRefused;
    w.problem = BatchLineProblem::kNulByte;
    return;
  }
  while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) line.remove_suffix(1);
  if (line.empty()) return;  // kNothing
  double a = 0, b = 0;
  if (!ParseBatchPair(line, a, b, &w.lon, &w.lat)) {
    if (w.number != 1) {  // a first line that is no pair is a header
      w.kind = Waiting::kRefused;
      w.problem = BatchLineProblem::kNotAPair;
    }
    return;
  }
  w.kind = Waiting::kPoint;
  w.point = {a, b};
  if (toUtm_) {
    double x = 0, y = 0;
    bool inZone = a >= kLonLatWest && a <= kLonLatEast && b >= kLonLatSouth && b <= kLonLatNorth;
    if (!inZone || !toUtm_(a, b, x, y) || !std::isfinite(x) || !std::isfinite(y)) {
      w.kind = Waiting::kOutsideZone;
      return;
    }
    // Millimetres are far below any cell or boundary; rounding to them makes
    // the printed x and y the very point that was answered.
    w.point = {std::round(x * 1000) / 1000, std::round(y * 1000) / 1000};
  }
  const double originX = query_.map ? static_cast<double>(query_.map->OriginX) : 0;
  const double originY = query_.map ? static_cast<double>(query_.map->OriginY) : 0;
  if (query_.session) query_.session->Prefetch(w.point.x, w.point.y);
  if (zoneArcs_) zoneArcs_->PrefetchLookup(w.point.x - originX, w.point.y - originY);
  if (comunaArcs_) comunaArcs_->PrefetchLookup(w.point.x - originX, w.point.y - originY);
}

void BatchStream::AnswerBlock(std::string& out) {
  for (const Waiting& w : block_) {
    switch (w.kind) {
      case Waiting::kNothing:
        break;
      case Waiting::kRefused:
        Refuse(w.number, w.problem);
        break;
      case Waiting::kOutsideZone:
        out.append(w.lon);
        out += ',';
        out.append(w.lat);
        out += ",,,,,,,,,,,,,,,,,\n";  // the seventeen columns from x on, empty
        ++rows_;
        Refuse(w.number, BatchLineProblem::kOutsideUtmZone);
        break;
      case Waiting::kPoint:
        if (toUtm_) {
          out.append(w.lon);
          out += ',';
          out.append(w.lat);
          out += ',';
        }
        AppendBatchRow(query_, w.point, out);
        out += '\n';
        ++rows_;
        break;
    }
  }
  block_.clear();
}

}  // namespace atacor
