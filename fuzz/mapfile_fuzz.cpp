// Fuzz target: a map description file (MAPA.DAT) opened by PvMap, followed by
// a coverage of the same directory whose files (arcs, vertices, points,
// annotations) are the same input bytes, found by name in either case.
#include <cstdint>
#include <cstdlib>

#include "fuzz/mapdata_fuzz_support.h"
#include "viewer/mapdata/map.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  fuzzing::WriteInput("MAPA.DAT", data, size);
  for (const char* name : {"Nada.LIN", "Nada.CAD", "Nada.PTS", "Nada.ANO"}) fuzzing::WriteInput(name, data, size);
  PvMap map;
  bool opened = map.Open(fuzzing::InputDirectory());
  // The description is one record of 296 bytes; a shorter file opens nothing.
  if (opened != (size >= 296)) std::abort();
  if (opened) {
    if (!map.AddCover("Nada") || map.FindCover("NADA") != 0) std::abort();
    map.RemoveCover(0);
    if (map.CoverCount != 0) std::abort();
  }
  map.Close();
  return 0;
}
