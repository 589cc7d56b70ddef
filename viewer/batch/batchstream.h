// Many point queries at once, with the raster file kept open (mapped) for the
// whole batch.
// Input is taken in blocks of any size as they arrive and each complete line
// is answered at once, so rows stream out while input still comes in and
// memory does not grow with the number of points.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/batch/batchrows.h"
#include "viewer/batch/lanethreads.h"

namespace atacor {

// Parses "a,b": two decimal numbers in the C locale with blanks or tabs
// around them (a plus sign allowed, no hexadecimal, no infinities). On
// success first and second hold the numbers' texts as written (blanks
// trimmed). False for anything else.
bool ParseBatchPair(std::string_view line, double& a, double& b, std::string_view* first = nullptr,
                    std::string_view* second = nullptr);

// Why an input line gave no answer.
enum class BatchLineProblem {
  kNotAPair,        // not two numbers; the line is skipped
  kTooLong,         // longer than kMaxBatchLineLength; skipped
  kNulByte,         // holds a NUL byte; skipped
  kOutsideUtmZone,  // longitude and latitude outside the zone's range (or not convertible); empty row
};

// The rows that lacked values for one cause: the first row's line number and
// what it lacked, and how many rows did. looksLonLat marks instead the rows
// of UTM input that lacked values and whose numbers look like longitude and
// latitude (a hint to use --lonlat).
struct BatchGapSummary {
  BatchRowGap gap;
  bool looksLonLat = false;
  std::uint64_t firstLine = 0;
  std::uint64_t rows = 0;
};

// WGS 84 longitude and latitude (degrees) to UTM zone 19 S metres; false when
// the point cannot be converted.
using LonLatToUtmFunction = std::function<bool(double lon, double lat, double& x, double& y)>;

// Reads batch input block by block and appends the CSV to an output string
// the caller writes out and empties as it likes. Lines end in "\n" (a "\r"
// before it is dropped); a UTF-8 byte order mark before the first line is
// dropped; a first line that is not a pair of numbers is a header and skipped; blank lines are skipped; every other line that cannot
// be answered is told to the problem function with its 1-based number.
class BatchStream {
 public:
  static constexpr int kMaxThreads = 4;
  using ProblemFunction = std::function<void(std::uint64_t line, BatchLineProblem problem)>;

  // With toUtm set, lines are "lon,lat" in degrees; each row then starts
  // with the two texts as given, before x and y; toUtm is then called from
  // several threads at once. Up to threads lanes answer the lines of a large
  // block side by side (0: as many as the process may use processors, at
  // most kMaxThreads; their threads start with the first such block); rows
  // and refusals come out in input order either way. With a crop's factors
  // every row and the header end in the crop's columns.
  BatchStream(const QueryContext& query, ProblemFunction problems, LonLatToUtmFunction toUtm = nullptr,
              int threads = 0, std::optional<CropFactors> crop = std::nullopt);
  ~BatchStream();
  BatchStream(const BatchStream&) = delete;
  BatchStream& operator=(const BatchStream&) = delete;

  // Appends the header line.
  void Begin(std::string& out);
  // Answers every line that the bytes complete.
  void Feed(std::string_view bytes, std::string& out);
  // The end of input: answers a last line without a line end.
  void Finish(std::string& out);

  std::uint64_t Lines() const { return lines_; }          // lines seen, blank ones included
  std::uint64_t Rows() const { return rows_; }            // rows written, header excluded
  std::uint64_t Skipped() const { return skipped_; }      // lines refused
  // Whether any row lacked values (empty value columns), and why, one entry
  // per distinct cause (a raster's reasons apart) by its first line.
  bool RowsLackedValues() const { return lacked_; }
  std::vector<BatchGapSummary> Gaps() const;

 private:
  // A line read and waiting in the block for its answer.
  struct Waiting {
    enum Kind : std::uint8_t { kNothing, kRefused, kPoint, kOutsideZone } kind = kNothing;
    BatchLineProblem problem = BatchLineProblem::kNotAPair;
    std::uint64_t number = 0;
    BatchPoint point;
    std::string_view first, second;  // the two numbers' texts as given, inside the bytes being fed
  };
  static constexpr std::size_t kBlockLines = 64;

  // One share of the complete lines of a block, answered on its own thread:
  // its own raster session (a session keeps a read cache), the lines read and
  // waiting, and the refusals the stream reports in order once every share
  // is done. Lines are read in blocks; the block's points have their memory
  // reads started together, then are answered in order, so the reads of
  // different points overlap instead of waiting in turn.
  struct alignas(64) Lane {
    QueryContext query;
    std::unique_ptr<PeTiffSession> session;  // when the caller's context has none to lend
    std::vector<Waiting> block;
    std::string out;  // rows of lanes after the first, until they are taken in order
    std::vector<std::pair<std::uint64_t, BatchLineProblem>> problems;
    std::uint64_t rows = 0;
    std::unique_ptr<BatchRowWriter> writer;  // over this lane's query
    std::vector<BatchGapSummary> gaps;  // of this lane's rows since they were last collected
    bool lacked = false;
  };
  // Counts a row that lacked values into a list of summaries.
  static void CountGap(std::vector<BatchGapSummary>& gaps, const BatchGapSummary& row);

  void Read(Lane& lane, std::string_view line, std::uint64_t number) const;
  void AnswerBlock(Lane& lane, std::string& out) const;
  // Answers complete lines ("\n" after each, the first numbered first) in one
  // lane, rows appended to out.
  void AnswerLines(Lane& lane, std::string_view lines, std::uint64_t first, std::string& out) const;
  // Answers complete lines, shared out among the lanes when there are many.
  void AnswerAll(std::string_view lines, std::string& out);
  // Opens the lanes after the first and starts their threads.
  void StartLanes();
  // The line carried from earlier blocks, now complete.
  void AnswerCarried(std::string& out);
  void Carry(std::string_view part);
  // Takes a lane's refusals and row count into the stream's, in order.
  void Collect(Lane& lane);
  void Refuse(std::uint64_t number, BatchLineProblem problem);

  QueryContext query_;
  PvArcLayer* zoneArcs_ = nullptr;
  PvArcLayer* comunaArcs_ = nullptr;
  std::vector<Lane> lanes_;
  int wantedLanes_ = 1;               // lanes to open when a block is worth sharing
  std::unique_ptr<LaneThreads> workers_;  // threads for lanes after the first, none with one lane
  ProblemFunction problems_;
  LonLatToUtmFunction toUtm_;
  std::optional<CropFactors> crop_;
  std::string pending_;        // start of a line that the next block continues
  bool pendingTooLong_ = false;  // the pending line is already too long (its bytes are dropped)
  std::uint64_t lines_ = 0;
  std::uint64_t rows_ = 0;
  std::uint64_t skipped_ = 0;
  std::vector<BatchGapSummary> gaps_;
  bool lacked_ = false;
};

}  // namespace atacor
