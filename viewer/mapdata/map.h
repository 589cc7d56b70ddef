// PvMap: the map of one region: its directory, the extent read from
// MAPA.DAT and up to 16 coverages in the order they were added.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "formats/layouts.h"
#include "formats/map_description.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/drawing/worldrect.h"
#include "viewer/mapdata/cover.h"

namespace atacor {

// The coverages the region loader adds, in its order, and how the map window
// shows them: the outline colour of the map, the colour of the fixed fill
// (-1: none, or a fill by palette), and the legend entry (nullptr: none; a
// filled box in the fill colour, or else a zigzag line in the outline colour).
// Colours are 0x00BBGGRR.
struct RegionCover {
  const char* name;
  Colour outline;
  Colour fill;
  const char* legendLabel;
  bool legendBox;
};
inline constexpr std::array<RegionCover, 9> kRegionCovers = {{
    {"Caminos", 0x0000FF, -1, "Red Vial", false},
    {"Comunas", 0x008000, -1, "Comunas", false},
    {"Hidro", 0xFF0000, 0xFF0000, "Hidrograf\xED" "a", false},
    {"Salares", 0xFF0000, 0xD0D0D0, nullptr, false},
    {"Isoevapo", 0x20E0C0, -1, "Zonas", false},
    {"Isolin", 0xFF00FF, -1, "Isolineas Evap.", false},
    {"Limites", 0x008000, -1, nullptr, false},
    {"Toponimo", 0x800000, -1, nullptr, false},
    {"Casco_ur", 0x000000, 0xC080C0, "Cascos Urbanos", true},
}};

// Their names, in the same order.
inline constexpr std::array<const char*, kRegionCovers.size()> kRegionCoverNames = [] {
  std::array<const char*, kRegionCovers.size()> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kRegionCovers[i].name;
  return names;
}();

// Indices into kRegionCovers, which are also the indices of the covers of a loaded region.
enum RegionCoverIndex {
  kCaminos = 0,
  kComunas = 1,
  kHidro = 2,
  kSalares = 3,
  kIsoevapo = 4,
  kIsolin = 5,
  kLimites = 6,
  kToponimo = 7,
  kCascoUr = 8,
};

class PvMap {
 public:
  static constexpr int kMaxCovers = 16;
  static constexpr int kMaxNameLength = 259;

  PvMap();
  ~PvMap();
  PvMap(const PvMap&) = delete;
  PvMap& operator=(const PvMap&) = delete;

  bool Open(const std::string& directory);
  // Why the last Open read no map description: none could be read (missing,
  // short, unreadable), or its extent is no map (a width or height that is
  // not a positive finite number, or a corner that is not finite: zeros or
  // garbage in a file of the right size).
  enum class Description { kRead, kUnreadable, kNoExtent };
  Description DescriptionRead() const { return description_; }
  // The extent as the last description read holds it.
  formats::MapExtent StoredExtent() const { return stored_; }
  void Close();
  bool AddCover(const std::string& name);
  // Adds the named coverages as AddCover does one by one (same checks, same
  // order in the list, LastError for the last refused), but reads them side by
  // side, each on a thread of its own. Messages of a damaged coverage then
  // come from those threads: only for a Ui that takes messages from any
  // thread (a command line program's).
  bool AddCoversSideBySide(std::span<const char* const> names);
  int FindCover(const std::string& name) const;
  void RemoveCover(int index);

  // The coverage at index, or null outside 0..CoverCount-1.
  PvCover* Cover(int index) const;

  // The map's limits in map coordinates: MinX .. Width, MinY .. Height.
  WorldRect Extent() const { return {MinX, MinY, Width, Height}; }

  std::string Directory;
  const char* LastError = nullptr;  // reason of the last failed AddCover, Latin-1
  int16_t CoverCount = 0;
  bool IsOpen = false;
  float MinX = 0, MinY = 0;
  float Width = 0, Height = 0;
  float OriginX = 0, OriginY = 0;

 private:
  // Why a coverage of that name cannot be added after covers coverages and the
  // ones coming before it; nullptr when it can.
  const char* CoverProblem(const std::string& name, int covers, std::span<const std::string> coming) const;

  Description ReadDescription();
  void Reset();

  Description description_ = Description::kUnreadable;
  formats::MapExtent stored_{};  // the extent as MAPA.DAT holds it, for the message

  std::array<std::unique_ptr<PvCover>, kMaxCovers> covers_;
};

// A job over the map's extent and origin for a picture of this size; no
// window yet (vistas.h sets it).
RenderJob RenderJobFor(const PvMap& map, int width, int height, double pixelRatio = 1,
                       MapFill fill = MapFill::kNone);

// Opens a region for a caller that must say why it could not: PvMap::Open,
// and when the folder (or file) exists but its map description cannot be
// read (missing, short, a directory, unreadable), the same "IMPOSIBLE ABRIR
// MAPA" message that Open gives for a missing folder, naming MAPA.DAT.
bool OpenRegion(PvMap& map, const std::string& directory);

// How LoadRegion adds several coverages: one after another, or side by side
// (PvMap::AddCoversSideBySide: for a program whose Ui takes messages from any
// thread).
enum class CoverLoading { kInTurn, kSideBySide };

// Closes what the map holds, opens the region directory (OpenRegion) and adds
// the named coverages; false when the map cannot be opened.
bool LoadRegion(PvMap& map, const std::string& directory, std::span<const char* const> coverNames,
                CoverLoading loading = CoverLoading::kInTurn);

}  // namespace atacor
