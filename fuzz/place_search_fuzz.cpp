// Fuzz target for the place search: one input gives the search text, the
// annotation file (ANO) and arc-name file (TAA) of a coverage and the comuna
// table, split by a five-byte head (ANO length, TAA length: 16 bits each,
// little-endian; search text length: one byte). The candidates must be
// distinct ignoring case, contain the search text (accents and case aside),
// stay within their limit,
// and each one must be brought into view without harm.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/texttools.h"
#include "fuzz/mapdata_fuzz_support.h"
#include "tests/fixtures/memory_stream.h"
#include "viewer/drawing/vistas.h"
#include "viewer/search/placesearch.h"

using namespace atacor;

namespace {

// A map description of a 100 km square region.
std::vector<uint8_t> MapDescription() {
  std::vector<uint8_t> bytes(296, 0);
  const float extent[4] = {300000, 6000000, 400000, 6100000};
  std::memcpy(bytes.data() + 192, extent, sizeof extent);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  static const std::vector<uint8_t> description = MapDescription();
  if (size < 5) return 0;
  size_t anoSize = data[0] | (size_t{data[1]} << 8);
  size_t taaSize = data[2] | (size_t{data[3]} << 8);
  size_t searchSize = data[4] % 16;
  data += 5;
  size -= 5;
  searchSize = std::min(searchSize, size);
  std::string search = NormalizeSearchText(std::string(reinterpret_cast<const char*>(data), searchSize));
  data += searchSize;
  size -= searchSize;
  anoSize = std::min(anoSize, size);
  taaSize = std::min(taaSize, size - anoSize);
  // The map description and the coverage's other files (empty: no arcs, no
  // points) are the same for every input.
  static const bool fixedFiles = [] {
    fuzzing::WriteInput("MAPA.DAT", description.data(), description.size());
    for (const char* name : {"Toponimo.LIN", "Toponimo.CAD", "Toponimo.PTS"}) fuzzing::WriteInput(name, nullptr, 0);
    return true;
  }();
  (void)fixedFiles;
  fuzzing::WriteInput("Toponimo.ANO", data, anoSize);
  fuzzing::WriteInput("Toponimo.TAA", data + anoSize, taaSize);
  FilePtr comunaFile = fixtures::OpenMemoryStream(data + anoSize + taaSize, size - anoSize - taaSize);
  if (!comunaFile) std::abort();
  ComunaTable comunas;
  ReadComunaTable(comunas, comunaFile.get());

  // One open map for the whole run; the coverage is made anew from each input.
  static PvMap map;
  if (!map.IsOpen && !map.Open(fuzzing::InputDirectory())) std::abort();
  if (!map.AddCover("Toponimo")) std::abort();
  std::vector<PlaceCandidate> found = FindPlaceCandidates(map, comunas, search);
  if (found.size() > static_cast<size_t>(kMaxPlaceCandidates)) std::abort();
  PvVistas views;
  RenderJob job = RenderJobFor(map, view.job.pixelWidth, view.job.pixelHeight);
  for (size_t i = 0; i < found.size(); ++i) {
    if (FoldLatin1(found[i].name).find(FoldLatin1(search)) == std::string::npos) std::abort();
    for (size_t j = 0; j < i; ++j)
      if (EqualsIgnoringLatin1Case(found[i].entry, found[j].entry)) std::abort();
    if (i >= 8) continue;
    if (std::optional<WorldRect> r = CandidateView(map, comunas, found[i])) views.ZoomToRect(job, *r);
  }
  map.RemoveCover(0);
  if (map.CoverCount != 0) std::abort();
  return 0;
}
