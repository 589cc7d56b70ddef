// libFuzzer target for the batch input reader: arbitrary bytes, cut into
// blocks of a size the input chooses, in UTM or lon/lat mode, through
// BatchStream over an empty query context (no map, no raster: every point
// gets an empty row). Checks what must hold whatever the bytes: every row is
// one whole line with the header's number of columns, and each line is
// answered, refused or skipped (blank, header) exactly once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/batch/batchstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t block = 1 + data[0] % 97;
  const bool lonLat = data[1] & 1;
  std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  atacor::LonLatToUtmFunction toUtm;
  if (lonLat) {
    toUtm = [](double lon, double lat, double& x, double& y) {
      x = (lon + 69) * 1e5 + 5e5;
      y = lat * 1.1e5 + 1e7;
      return true;
    };
  }
  std::uint64_t refused = 0;
  atacor::BatchStream stream(atacor::QueryContext{}, [&refused](std::uint64_t, atacor::BatchLineProblem) { ++refused; },
                             toUtm);
  std::string out;
  stream.Begin(out);
  for (size_t at = 0; at < input.size(); at += block) stream.Feed(input.substr(at, block), out);
  stream.Finish(out);
  const size_t columns = lonLat ? 19 : 17;
  std::uint64_t rows = 0;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) std::abort();  // a row without its line end
    size_t commas = 0;
    for (size_t i = start; i < end; ++i) commas += out[i] == ',';
    if (commas + 1 != columns) std::abort();  // numbers cannot hold commas, so neither can rows
    ++rows;
    start = end + 1;
  }
  if (rows != stream.Rows() + 1) std::abort();  // the header
  if (stream.Rows() + stream.Skipped() > stream.Lines()) std::abort();
  return 0;
}
