// PvMap: the map of one region: its directory, the extent read from
// MAPA.DAT and up to 16 coverages in the order they were added.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "formats/layouts.h"
#include "viewer/drawing/displaycontext.h"
#include "viewer/mapdata/cover.h"

namespace atacor {

// The coverages the region loader adds, in its order.
inline constexpr std::array<const char*, 9> kRegionCoverNames = {
    "Caminos", "Comunas", "Hidro", "Salares", "Isoevapo", "Isolin", "Limites", "Toponimo", "Casco_ur"};

class PvMap {
 public:
  static constexpr int kMaxCovers = 16;
  static constexpr int kMaxNameLength = 259;
  static constexpr int kDescriptionSize = layout::MapDescription::kSize;

  PvMap(DisplayContext& displayContext, DrawingSettings& drawingSettings);
  ~PvMap();
  PvMap(const PvMap&) = delete;
  PvMap& operator=(const PvMap&) = delete;

  bool Open(const std::string& directory);
  void Close();
  bool AddCover(const std::string& name);
  int FindCover(const std::string& name) const;
  void RemoveCover(int index);

  // The coverage at index, or null outside 0..CoverCount-1.
  PvCover* Cover(int index) const;

  DisplayContext& displayContext;
  DrawingSettings& drawingSettings;
  std::string Directory;
  const char* LastError = nullptr;  // reason of the last failed AddCover, Latin-1
  int16_t CoverCount = 0;
  bool IsOpen = false;
  float MinX = 0, MinY = 0;
  float Width = 0, Height = 0;
  float OriginX = 0, OriginY = 0;

 private:
  bool ReadDescription();
  void Reset();

  std::array<std::unique_ptr<PvCover>, kMaxCovers> covers_;
};

// Opens a region for a caller that must say why it could not: PvMap::Open,
// and when the folder (or file) exists but its map description cannot be
// read (missing, short, a directory, unreadable), the same "IMPOSIBLE ABRIR
// MAPA" message that Open gives for a missing folder, naming MAPA.DAT.
bool OpenRegion(PvMap& map, const std::string& directory);

}  // namespace atacor
