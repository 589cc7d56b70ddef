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

// Candidate entries in the order found ("%-50s   (Toponimo)" and the like),
// without case-insensitive duplicates, at most kMaxPlaceCandidates. Comunas
// are offered only when the region's "Comunas" coverage has a polygon of
// their code.
// search must already be normalised.
std::vector<std::string> CollectPlaceCandidates(PvMap& map, const ComunaTable& comunas, const std::string& search);

// What to show of a name, in map coordinates. A toponym gives 40 km around
// every active annotation of that text, in map order (each is recorded as a
// view, the last one shown); a name gives the box around the arcs of that name
// in every TAA file, and a comuna the box around its polygons in "Comunas",
// each widened by 1 km; none when nothing matches.
std::vector<WorldRect> ToponymViews(PvMap& map, const std::string& name);
std::optional<WorldRect> NameView(PvMap& map, const std::string& name);
std::optional<WorldRect> ComunaView(PvMap& map, const ComunaTable& comunas, const std::string& name);

// The views of a candidate entry by its kind.
std::vector<WorldRect> CandidateViews(PvMap& map, const ComunaTable& comunas, const std::string& entry);

// "Buscar Lugar": asks for the text, collects, lets the user choose when
// there are several, and returns the views of the choice (the view changes
// even when the choice finds nothing to show); nothing when cancelled or
// when no name contains the text.
std::optional<std::vector<WorldRect>> SearchPlace(PvMap& map, const ComunaTable& comunas, Ui& ui);

}  // namespace atacor
