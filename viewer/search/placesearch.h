// Place search: every name containing a typed text among the annotations of
// every coverage, the arc names of every coverage's TAA file and the comuna
// table; for the user's choice it finds what to show, and the caller shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/layouts.h"
#include "platform/ui.h"
#include "viewer/drawing/worldrect.h"
#include "viewer/mapdata/map.h"
#include "viewer/query/tables.h"

namespace atacor {

constexpr int kMaxPlaceCandidates = 499;
constexpr int kPlaceNameWidth = 50;
constexpr int kSearchTextSize = 50;  // the text entry's output: 49 characters
constexpr int kArcNameRecordSize = layout::NameRecord::kSize;
constexpr int kArcNameFileKind = 11;  // TAA
// A TAA file is read no further than this many records (whatever they hold):
// an arc layer holds far fewer arcs to name.
constexpr long kMaxArcNameRecords = 1L << 17;

// Calls visit(arc id, name) for every active record of a TAA file, the name
// being the first 50 bytes of the field up to its terminator. False when the
// file cannot be opened. A short record at the end is ignored.
bool ForEachArcName(const std::string& path, const std::function<void(int32_t, const std::string&)>& visit);

// The search text as the search uses it: Latin-1 letters upper-cased, then
// trimmed. Matching also ignores accents (FoldLatin1).
std::string NormalizeSearchText(std::string text);

// What a candidate entry stands for.
enum class PlaceKind { kToponym, kName, kComuna };

struct PlaceCandidate {
  // As the list shows it: "%-50s   (Toponimo)" and the like; a toponym that
  // stands at several places gets one entry for each, which adds where it
  // lies (its comuna, or its UTM kilometres when that does not tell them apart).
  std::string entry;
  PlaceKind kind = PlaceKind::kToponym;
  std::string name;  // upper case, trimmed, at most 50 characters
  // A toponym's place: the anchor of the first annotation found there (map
  // coordinates); annotations of the name within kSamePlaceMetres of it are
  // the same place (labels of one town in two coverages).
  double x = 0, y = 0;
};
constexpr double kSamePlaceMetres = 10000;

// Candidates in the order found, without case-insensitive duplicates, at
// most kMaxPlaceCandidates. The labels of the isoline coverage are values,
// not places, and are not offered. Comunas are offered only when the
// region's "Comunas" coverage has a polygon of their code. search must
// already be normalised.
std::vector<PlaceCandidate> FindPlaceCandidates(PvMap& map, const ComunaTable& comunas, const std::string& search);
// Their entries.
std::vector<std::string> CollectPlaceCandidates(PvMap& map, const ComunaTable& comunas, const std::string& search);

// What to show of a name, in map coordinates: a name gives the box around
// the arcs of that name in every TAA file, and a comuna the box around all
// of its polygons in "Comunas" (a comuna of several rings shows whole), each
// widened by 1 km; none when nothing matches.
std::optional<WorldRect> NameView(PvMap& map, const std::string& name);
std::optional<WorldRect> ComunaView(PvMap& map, const ComunaTable& comunas, const std::string& name);

// The view of a candidate: 40 km around a toponym's place, or the view of
// its name or comuna.
std::optional<WorldRect> CandidateView(PvMap& map, const ComunaTable& comunas, const PlaceCandidate& candidate);

// "Buscar Lugar": asks for the text, collects, lets the user choose when
// there are several, and returns the view of the choice (none when the
// choice finds nothing to show: the map is still redrawn); nothing when
// cancelled or when no name contains the text.
std::optional<std::vector<WorldRect>> SearchPlace(PvMap& map, const ComunaTable& comunas, Ui& ui);

}  // namespace atacor
