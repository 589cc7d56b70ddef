// Place search: every name containing a typed text among the annotations of
// every coverage, the arc names of every coverage's TAA file and the comuna
// table; the user's choice is brought into view by one of the three centring
// operations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/layouts.h"
#include "platform/ui.h"
#include "viewer/mapdata/map.h"
#include "viewer/mapview/mapview.h"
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

// Candidate entries in the order found ("%-50s   (Toponimo)" and the like),
// without case-insensitive duplicates, at most kMaxPlaceCandidates. Comunas
// are offered only when the region's "Comunas" coverage has a polygon of
// their code.
// search must already be normalised.
std::vector<std::string> CollectPlaceCandidates(PvMap& map, const ComunaTable& comunas, const std::string& search);

// Zoom onto a name; each records views in the view history as it goes and
// returns whether it moved the view. The caller redraws.
bool CentreOnToponym(MapView& view, PvMap& map, const std::string& name);
bool CentreOnName(MapView& view, PvMap& map, const std::string& name);
bool CentreOnComuna(MapView& view, PvMap& map, const ComunaTable& comunas, const std::string& name);

// Brings a candidate entry into view with the window-change protocol.
void CentreOnCandidate(MapView& view, PvMap& map, const ComunaTable& comunas, const std::string& entry);

// "Buscar Lugar": asks for the text, collects, lets the user choose when
// there are several, and centres the map on the choice.
void SearchPlace(MapView& view, PvMap& map, const ComunaTable& comunas, Ui& ui);

}  // namespace atacor
