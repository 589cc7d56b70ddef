// Fuzz target: a map description file (MAPA.DAT) opened by PvMap, followed by
// a coverage of the same directory whose files the input also provides.
#include <cstdint>

#include "fuzz/mapdata_fuzz_support.h"
#include "viewer/mapdata/map.h"

using namespace atacor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzView view;
  fuzzing::MountInput("MAPA.DAT", data, size);
  PvMap map(view.ctx, view.settings);
  if (map.Open(fuzzing::InputDirectory())) {
    (void)map.Width;
    map.AddCover("Nada");
    map.FindCover("NADA");
    map.RemoveCover(0);
  }
  map.Close();
  return 0;
}
