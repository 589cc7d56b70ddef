// Batch input: lines read block by block and answered on lanes.
#include "viewer/batch/batchstream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>

#include "common/numbers.h"
#include "platform/processors.h"

namespace atacor {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool ParseBatchPair(std::string_view line, double& a, double& b, std::string_view* first,
                    std::string_view* second) {
  return ParseDoublePair(line, ',', a, b, kBatchCoordinate, first, second);
}

namespace {

// Below this many bytes of complete lines a block is answered on one thread:
// waking the others would cost more than it saves.
constexpr std::size_t kShareAbove = 16 * 1024;
// The least a lane is given of a shared block.
constexpr std::size_t kLeastShare = 4 * 1024;

}  // namespace

BatchStream::BatchStream(const QueryContext& query, ProblemFunction problems, LonLatToUtmFunction toUtm, int threads,
                         std::optional<CropFactors> crop)
    : query_(query), problems_(std::move(problems)), toUtm_(std::move(toUtm)), crop_(std::move(crop)) {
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

  if (threads <= 0) threads = UsableProcessors();
  threads = std::clamp(threads, 1, kMaxThreads);
  // A session lent by the caller that reads through its block cache serves
  // one lane only; without the raster to open more there is one lane.
  if (query_.session && !query_.session->Mapped() && !query_.raster) threads = 1;
  wantedLanes_ = threads;
  // The first lane reads the caller's session or one of its own.
  lanes_.resize(1);
  Lane& first = lanes_.front();
  first.query = query_;
  if (!first.query.session && query_.raster) {
    first.session = std::make_unique<PeTiffSession>(*query_.raster);
    first.query.session = first.session.get();
  }
  first.writer = std::make_unique<BatchRowWriter>(first.query, crop_);
  first.block.reserve(kBlockLines);
}

void BatchStream::StartLanes() {
  const int wanted = wantedLanes_;
  wantedLanes_ = 1;  // asked once: what starts now is what there is
  auto workers = std::make_unique<LaneThreads>(wanted - 1);
  if (workers->Count() == 0) return;
  lanes_.resize(1 + static_cast<std::size_t>(workers->Count()));
  // A mapped session serves every lane; otherwise each lane opens its own
  // (a block reader keeps a cache).
  const QueryContext& shared = lanes_.front().query;
  for (std::size_t i = 1; i < lanes_.size(); ++i) {
    Lane& lane = lanes_[i];
    lane.query = shared;
    if (lane.query.session && !lane.query.session->Mapped()) {
      lane.session = std::make_unique<PeTiffSession>(*query_.raster);
      lane.query.session = lane.session.get();
    }
    lane.writer = std::make_unique<BatchRowWriter>(lane.query, crop_);
    lane.block.reserve(kBlockLines);
  }
  workers_ = std::move(workers);
}

BatchStream::~BatchStream() = default;

void BatchStream::Begin(std::string& out) {
  out += toUtm_ ? kBatchLonLatHeader : kBatchHeader;
  if (crop_) out += kBatchCropColumns;
  out += '\n';
}

void BatchStream::Feed(std::string_view bytes, std::string& out) {
  if (!pending_.empty() || pendingTooLong_) {
    // The line carried from earlier blocks ends in this one, or goes on.
    const std::size_t newline = bytes.find('\n');
    Carry(bytes.substr(0, newline));
    if (newline == std::string_view::npos) return;
    AnswerCarried(out);
    bytes.remove_prefix(newline + 1);
  }
  const std::size_t last = bytes.rfind('\n');
  if (last != std::string_view::npos) {
    AnswerAll(bytes.substr(0, last + 1), out);
    bytes.remove_prefix(last + 1);
  }
  Carry(bytes);  // the start of a line the next block continues
}

void BatchStream::Finish(std::string& out) {
  if (!pending_.empty() || pendingTooLong_) AnswerCarried(out);
}

void BatchStream::Carry(std::string_view part) {
  // Keep the start of a line that goes on past the block, but never more
  // than a line may hold: an endless line costs no memory.
  if (pendingTooLong_ || part.empty()) return;
  if (pending_.size() + part.size() > kMaxBatchLineLength) {
    pendingTooLong_ = true;
    pending_.clear();
    return;
  }
  pending_.append(part);
}

void BatchStream::AnswerCarried(std::string& out) {
  if (pendingTooLong_) {
    Refuse(++lines_, BatchLineProblem::kTooLong);
  } else {
    // The carried line's texts live in pending_: answered on its own.
    Lane& lane = lanes_.front();
    Read(lane, pending_, ++lines_);
    AnswerBlock(lane, out);
    Collect(lane);
  }
  pending_.clear();
  pendingTooLong_ = false;
}

void BatchStream::AnswerAll(std::string_view lines, std::string& out) {
  // The other lanes and their threads start with the first block worth sharing.
  if (lines.size() > kShareAbove && wantedLanes_ > 1) StartLanes();
  std::size_t shares = lines.size() > kShareAbove ? std::min(lanes_.size(), lines.size() / kLeastShare) : 1;
  if (shares <= 1 || !workers_) {
    const std::uint64_t first = lines_ + 1;
    lines_ += static_cast<std::uint64_t>(std::count(lines.begin(), lines.end(), '\n'));
    AnswerLines(lanes_.front(), lines, first, out);
    Collect(lanes_.front());
    return;
  }
  // Cut at line ends near equal shares; each share's first line number from
  // the line ends before it.
  std::vector<std::string_view> parts(shares);
  std::vector<std::uint64_t> firsts(shares);
  std::size_t at = 0;
  for (std::size_t i = 0; i < shares; ++i) {
    std::size_t end = lines.size();
    if (i + 1 < shares) {
      end = lines.find('\n', std::max(at, lines.size() * (i + 1) / shares));
      end = end == std::string_view::npos ? lines.size() : end + 1;
    }
    parts[i] = lines.substr(at, end - at);
    firsts[i] = lines_ + 1;
    lines_ += static_cast<std::uint64_t>(std::count(parts[i].begin(), parts[i].end(), '\n'));
    at = end;
  }
  const std::function<void(int)> job = [&](int i) {
    Lane& lane = lanes_[static_cast<std::size_t>(i)];
    AnswerLines(lane, parts[static_cast<std::size_t>(i)], firsts[static_cast<std::size_t>(i)], i == 0 ? out : lane.out);
  };
  workers_->Run(static_cast<int>(shares), job);
  for (std::size_t i = 0; i < shares; ++i) {
    Lane& lane = lanes_[i];
    if (i > 0) {
      out += lane.out;
      lane.out.clear();
    }
    Collect(lane);
  }
}

void BatchStream::AnswerLines(Lane& lane, std::string_view lines, std::uint64_t first, std::string& out) const {
  std::uint64_t number = first;
  while (!lines.empty()) {
    const std::size_t newline = lines.find('\n');
    Read(lane, lines.substr(0, newline), number++);
    if (lane.block.size() == kBlockLines) AnswerBlock(lane, out);
    lines.remove_prefix(newline == std::string_view::npos ? lines.size() : newline + 1);
  }
  AnswerBlock(lane, out);  // the texts of the block live only as long as lines
}

void BatchStream::Collect(Lane& lane) {
  for (const auto& [number, problem] : lane.problems) Refuse(number, problem);
  lane.problems.clear();
  rows_ += lane.rows;
  lane.rows = 0;
  for (const BatchGapSummary& gap : lane.gaps) CountGap(gaps_, gap);
  lane.gaps.clear();
  lacked_ = lacked_ || lane.lacked;
}

void BatchStream::CountGap(std::vector<BatchGapSummary>& gaps, const BatchGapSummary& row) {
  for (BatchGapSummary& known : gaps) {
    if (known.looksLonLat != row.looksLonLat || known.gap.kind != row.gap.kind || known.gap.raster != row.gap.raster)
      continue;
    if (row.firstLine < known.firstLine) {
      known.firstLine = row.firstLine;
      known.gap = row.gap;
    }
    known.rows += row.rows;
    return;
  }
  gaps.push_back(row);
}

std::vector<BatchGapSummary> BatchStream::Gaps() const {
  std::vector<BatchGapSummary> gaps = gaps_;
  std::sort(gaps.begin(), gaps.end(),
            [](const BatchGapSummary& a, const BatchGapSummary& b) { return a.firstLine < b.firstLine; });
  return gaps;
}

void BatchStream::Refuse(std::uint64_t number, BatchLineProblem problem) {
  if (problem != BatchLineProblem::kOutsideUtmZone) ++skipped_;
  if (problems_) problems_(number, problem);
}

void BatchStream::Read(Lane& lane, std::string_view line, std::uint64_t number) const {
  Waiting& w = lane.block.emplace_back();
  w.number = number;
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
  // Spreadsheets save "UTF-8 with BOM": the mark before the first line is no part of it.
  if (number == 1 && line.starts_with(kUtf8ByteOrderMark)) line.remove_prefix(kUtf8ByteOrderMark.size());
  while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) line.remove_suffix(1);
  if (line.empty()) return;  // kNothing
  double a = 0, b = 0;
  if (!ParseBatchPair(line, a, b, &w.first, &w.second)) {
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
  if (lane.query.session) lane.query.session->Prefetch(w.point.x, w.point.y);
  if (zoneArcs_) zoneArcs_->PrefetchLookup(w.point.x - originX, w.point.y - originY);
  if (comunaArcs_) comunaArcs_->PrefetchLookup(w.point.x - originX, w.point.y - originY);
}

void BatchStream::AnswerBlock(Lane& lane, std::string& out) const {
  for (const Waiting& w : lane.block) {
    switch (w.kind) {
      case Waiting::kNothing:
        break;
      case Waiting::kRefused:
        lane.problems.emplace_back(w.number, w.problem);
        break;
      case Waiting::kOutsideZone:
        out.append(w.first);
        out += ',';
        out.append(w.second);
        out += ",,,,,,,,,,,,,,,,,\n";  // the seventeen columns from x on, empty
        ++lane.rows;
        lane.lacked = true;  // told line by line
        lane.problems.emplace_back(w.number, BatchLineProblem::kOutsideUtmZone);
        break;
      case Waiting::kPoint: {
        BatchRowGap gap;
        if (toUtm_) {
          out.append(w.first);
          out += ',';
          out.append(w.second);
          out += ',';
          gap = lane.writer->Append(w.point, out);  // x and y computed, not typed
        } else {
          gap = lane.writer->Append(w.point, out, w.first, w.second);
        }
        out += '\n';
        ++lane.rows;
        if (gap.kind != BatchRowGap::kNone) {
          lane.lacked = true;
          CountGap(lane.gaps, {gap, false, w.number, 1});
          // Metres this small are no point of the maps: degrees typed without --lonlat.
          const double a = std::fabs(w.point.x), b = std::fabs(w.point.y);
          if (!toUtm_ && ((a <= 180 && b <= 90) || (a <= 90 && b <= 180))) CountGap(lane.gaps, {{}, true, w.number, 1});
        }
        break;
      }
    }
  }
  lane.block.clear();
}

}  // namespace atacor
