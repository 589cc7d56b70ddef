// Many point queries at once: for each point its comuna, zone, annual total
// and monthly millimetres, the same answers as the report gives one point at
// a time, with the raster file kept open for the whole batch.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "viewer/query/pointquery.h"

namespace atacor {

struct BatchPoint {
  double x = 0;
  double y = 0;
};

// The CSV header line of a batch (no line end).
extern const char kBatchHeader[];

// One CSV row: x,y,comuna,zona,anual_mm,ene..dic. Empty fields where the
// report would have nothing: no raster value gives empty annual and months,
// no zone gives an empty zone and empty months. comuna is UTF-8, quoted when
// it holds a comma or a quote.
std::string BatchRow(const QueryContext& query, const BatchPoint& point);

// Parses "x,y" lines (blanks allowed around the numbers, C locale). A first
// line that is not a pair of numbers is a header and skipped; later bad lines
// are counted in badLines (their 1-based numbers) and skipped.
std::vector<BatchPoint> ParseBatchInput(std::FILE* in, std::vector<int>& badLines);

// Writes the header and one row per point; the raster is read through one
// open session. Returns the number of rows written.
size_t RunBatch(const QueryContext& query, const std::vector<BatchPoint>& points, std::FILE* out);

}  // namespace atacor
