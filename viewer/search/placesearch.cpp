// Place search and centring. Nothing is indexed: every search reads every
// annotation, every TAA file and the whole comuna table, as the data are small.
#include "viewer/search/placesearch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/texttools.h"
#include "platform/files.h"
#include "viewer/query/pointquery.h"

namespace atacor {

namespace {

constexpr double kToponymHalfSide = 20000;  // metres around an annotation's anchor
constexpr double kBoxMargin = 1000;         // metres around a feature's bounds

std::string First50(const std::string& text) { return text.substr(0, kPlaceNameWidth); }

std::string Candidate(const std::string& name, const char* kind) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%-50s   (%s)", name.c_str(), kind);
  return buffer;
}

// Names match when the folded search text (no case, no accents) is part of
// the folded name; entries show the name in Latin-1 upper case. A toponym is
// one candidate per place; the entries of a name found at several places
// say where each lies once every place is known (Qualify).
class CandidateList {
 public:
  explicit CandidateList(const std::string& search) : search_(FoldLatin1(search)) {}

  void Offer(const std::string& rawName, PlaceKind kind) { Add(rawName, kind, 0, 0); }
  void OfferToponym(const std::string& rawName, double x, double y) { Add(rawName, PlaceKind::kToponym, x, y); }
  bool Full() const { return static_cast<int>(candidates_.size()) >= kMaxPlaceCandidates; }
  // Adds where each place lies to the entries of a toponym found at several.
  void Qualify(PvMap& map, const ComunaTable& comunas);
  std::vector<PlaceCandidate> Take() { return std::move(candidates_); }

 private:
  void Add(const std::string& rawName, PlaceKind kind, double x, double y);

  std::string search_;
  std::vector<PlaceCandidate> candidates_;
};

const char* KindText(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::kToponym: return "Toponimo";
    case PlaceKind::kName: return "Nombre";
    case PlaceKind::kComuna: return "Comuna";
  }
  return "";
}

void CandidateList::Add(const std::string& rawName, PlaceKind kind, double x, double y) {
  if (Full()) return;
  std::string name = First50(rawName);
  name = ToUpperLatin1(name);
  Trim(name);
  if (FoldLatin1(name).find(search_) == std::string::npos) return;
  std::string entry = Candidate(name, KindText(kind));
  for (const PlaceCandidate& existing : candidates_) {
    if (!EqualsIgnoringLatin1Case(existing.entry, entry)) continue;
    if (kind != PlaceKind::kToponym || std::hypot(existing.x - x, existing.y - y) <= kSamePlaceMetres) return;
  }
  candidates_.push_back(PlaceCandidate{std::move(entry), kind, std::move(name), x, y});
}

void CandidateList::Qualify(PvMap& map, const ComunaTable& comunas) {
  QueryContext query;
  query.map = &map;
  query.comunas = &comunas;
  auto comunaOf = [&](const PlaceCandidate& c) {
    return ComunaNameAt(query, c.x + static_cast<double>(map.OriginX), c.y + static_cast<double>(map.OriginY));
  };
  std::vector<std::string> qualified(candidates_.size());
  for (size_t i = 0; i < candidates_.size(); ++i) {
    if (candidates_[i].kind != PlaceKind::kToponym) continue;
    std::vector<size_t> places;  // the candidates of the same entry
    for (size_t j = 0; j < candidates_.size(); ++j)
      if (candidates_[j].kind == PlaceKind::kToponym && EqualsIgnoringLatin1Case(candidates_[j].entry, candidates_[i].entry))
        places.push_back(j);
    if (places.size() < 2 || places.front() != i) continue;
    // Their comunas tell them apart when each has one of its own.
    std::vector<std::string> where;
    for (size_t j : places) where.push_back(comunaOf(candidates_[j]));
    bool distinct = true;
    for (size_t a = 0; a < where.size() && distinct; ++a) {
      if (where[a] == " ") distinct = false;
      for (size_t b = a + 1; b < where.size() && distinct; ++b)
        if (EqualsIgnoringLatin1Case(where[a], where[b])) distinct = false;
    }
    for (size_t k = 0; k < places.size(); ++k) {
      const PlaceCandidate& c = candidates_[places[k]];
      char text[96];
      if (distinct)
        std::snprintf(text, sizeof text, " %s", ToUpperLatin1(where[k]).c_str());
      else
        std::snprintf(text, sizeof text, " X= %.0f , Y= %.0f km", (c.x + static_cast<double>(map.OriginX)) * 0.001,
                      (c.y + static_cast<double>(map.OriginY)) * 0.001);
      qualified[places[k]] = text;
    }
  }
  for (size_t i = 0; i < candidates_.size(); ++i) candidates_[i].entry += qualified[i];
}

// The bounds of what was found, widened by the margin; none when nothing was.
class Box {
 public:
  void Add(const WorldRect& rect) {
    bounds_.xMin = std::min(bounds_.xMin, rect.xMin);
    bounds_.xMax = std::max(bounds_.xMax, rect.xMax);
    bounds_.yMin = std::min(bounds_.yMin, rect.yMin);
    bounds_.yMax = std::max(bounds_.yMax, rect.yMax);
    found_ = true;
  }
  std::optional<WorldRect> View() const {
    if (!found_) return std::nullopt;
    return bounds_.Grown(kBoxMargin);
  }

 private:
  WorldRect bounds_{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  bool found_ = false;
};

}  // namespace

bool ForEachArcName(const std::string& path, const std::function<void(int32_t, const std::string&)>& visit) {
  FilePtr file = OpenFile(path, "rb");
  if (!file) return false;
  unsigned char record[kArcNameRecordSize];
  for (long read = 0; read < kMaxArcNameRecords && std::fread(record, 1, sizeof record, file.get()) == sizeof record;
       ++read) {
    using L = layout::NameRecord;
    if (record[L::kActive] == 0) continue;
    int32_t id = static_cast<int32_t>(static_cast<uint32_t>(record[0]) | static_cast<uint32_t>(record[1]) << 8 |
                                      static_cast<uint32_t>(record[2]) << 16 |
                                      static_cast<uint32_t>(record[3]) << 24);
    const char* name = reinterpret_cast<const char*>(record + L::kName);
    size_t length = strnlen(name, kPlaceNameWidth);
    visit(id, std::string(name, length));
  }
  return true;
}

std::string NormalizeSearchText(std::string text) {
  text = ToUpperLatin1(text);
  Trim(text);
  return text;
}

std::vector<PlaceCandidate> FindPlaceCandidates(PvMap& map, const ComunaTable& comunas, const std::string& search) {
  CandidateList list(search);
  for (int c = 0; c < map.CoverCount && !list.Full(); ++c) {
    PvCover* cover = map.Cover(c);
    if (!cover) continue;
    // The isolines' labels are their values in millimetres.
    if (!EqualsIgnoringLatin1Case(cover->Name(), kRegionCovers[kIsolin].name)) {
      PvAnnotLayer& annotations = cover->Annotations();
      for (int i = 0; i < annotations.Count(); ++i) {
        const AnnotRecord& item = annotations.Item(i);
        if (item.Active)
          list.OfferToponym(std::string(item.Text, strnlen(item.Text, sizeof item.Text)), item.Positions[0].x,
                            item.Positions[0].y);
      }
    }
    ForEachArcName(cover->PartFileName(kArcNameFileKind),
                   [&](int32_t, const std::string& name) { list.Offer(name, PlaceKind::kName); });
  }
  // Only the comunas of the loaded region: those whose code is the value of
  // a polygon of its "Comunas" coverage (choosing another would do nothing).
  PvCover* comunaCover = map.Cover(map.FindCover("Comunas"));
  for (const ComunaEntry& entry : comunas.entries)
    if (comunaCover && comunaCover->Arcs().FindByValue(static_cast<float>(entry.code)))
      list.Offer(entry.name, PlaceKind::kComuna);
  list.Qualify(map, comunas);
  return list.Take();
}

std::vector<std::string> CollectPlaceCandidates(PvMap& map, const ComunaTable& comunas, const std::string& search) {
  std::vector<std::string> entries;
  for (PlaceCandidate& candidate : FindPlaceCandidates(map, comunas, search))
    entries.push_back(std::move(candidate.entry));
  return entries;
}

std::optional<WorldRect> NameView(PvMap& map, const std::string& name) {
  Box box;
  for (int c = 0; c < map.CoverCount; ++c) {
    PvCover* cover = map.Cover(c);
    if (!cover) continue;
    PvArcLayer& arcs = cover->Arcs();
    ForEachArcName(cover->PartFileName(kArcNameFileKind), [&](int32_t id, const std::string& stored) {
      WorldRect bounds;
      if (EqualsIgnoringLatin1Case(stored, name) && arcs.BoundsById(id, bounds)) box.Add(bounds);
    });
  }
  return box.View();
}

std::optional<WorldRect> ComunaView(PvMap& map, const ComunaTable& comunas, const std::string& name) {
  // The comuna polygons are those of the region's coverage "Comunas".
  PvCover* cover = map.Cover(map.FindCover("Comunas"));
  if (!cover) return std::nullopt;
  PvArcLayer& arcs = cover->Arcs();
  Box box;
  for (const ComunaEntry& entry : comunas.entries) {
    if (!EqualsIgnoringLatin1Case(First50(entry.name), name)) continue;
    WorldRect bounds;
    if (arcs.BoundsByValue(static_cast<float>(entry.code), bounds)) box.Add(bounds);
  }
  return box.View();
}

std::optional<WorldRect> CandidateView(PvMap& map, const ComunaTable& comunas, const PlaceCandidate& candidate) {
  switch (candidate.kind) {
    case PlaceKind::kToponym: return WorldRect::Around(candidate.x, candidate.y, kToponymHalfSide);
    case PlaceKind::kName: return NameView(map, candidate.name);
    case PlaceKind::kComuna: return ComunaView(map, comunas, candidate.name);
  }
  return std::nullopt;
}

std::optional<std::vector<WorldRect>> SearchPlace(PvMap& map, const ComunaTable& comunas, Ui& ui) {
  std::string text;
  if (ui.AskText("Texto Buscar", "", text) < 1) return std::nullopt;
  if (text.size() > kSearchTextSize - 1) text.resize(kSearchTextSize - 1);
  std::string search = NormalizeSearchText(text);

  std::vector<PlaceCandidate> candidates = FindPlaceCandidates(map, comunas, search);
  if (candidates.empty()) {
    ui.ShowMessage("TEXTO NO ENCONTRADO", search);
    return std::nullopt;
  }
  size_t choice = 0;
  if (candidates.size() > 1) {
    std::vector<std::string> entries;
    for (const PlaceCandidate& candidate : candidates) entries.push_back(candidate.entry);
    int chosen = -1;
    if (ui.ChooseFromList("SELECCIONE TEXTO", entries, chosen) != 1 || chosen < 0 ||
        chosen >= static_cast<int>(candidates.size()))
      return std::nullopt;
    choice = static_cast<size_t>(chosen);
  }
  std::vector<WorldRect> views;
  if (std::optional<WorldRect> view = CandidateView(map, comunas, candidates[choice])) views.push_back(*view);
  return views;
}

}  // namespace atacor
