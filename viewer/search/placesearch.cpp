// Place search and centring. Nothing is indexed: every search reads every
// annotation, every TAA file and the whole comuna table, as the data are small.
#include "viewer/search/placesearch.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "common/texttools.h"
#include "platform/files.h"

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
// the folded name; entries show the name in Latin-1 upper case.
class CandidateList {
 public:
  explicit CandidateList(const std::string& search) : search_(FoldLatin1(search)) {}

  void Offer(const std::string& rawName, const char* kind) {
    if (Full()) return;
    std::string name = First50(rawName);
    name = ToUpperLatin1(name);
    Trim(name);
    if (FoldLatin1(name).find(search_) == std::string::npos) return;
    std::string entry = Candidate(name, kind);
    for (const std::string& existing : entries_)
      if (EqualsIgnoringLatin1Case(existing, entry)) return;
    entries_.push_back(std::move(entry));
  }
  bool Full() const { return static_cast<int>(entries_.size()) >= kMaxPlaceCandidates; }
  std::vector<std::string> Take() { return std::move(entries_); }

 private:
  std::string search_;
  std::vector<std::string> entries_;
};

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

std::vector<std::string> CollectPlaceCandidates(PvMap& map, const ComunaTable& comunas, const std::string& search) {
  CandidateList list(search);
  for (int c = 0; c < map.CoverCount && !list.Full(); ++c) {
    PvCover* cover = map.Cover(c);
    if (!cover) continue;
    PvAnnotLayer& annotations = cover->Annotations();
    for (int i = 0; i < annotations.Count(); ++i) {
      const AnnotRecord& item = annotations.Item(i);
      if (item.Active) list.Offer(std::string(item.Text, strnlen(item.Text, sizeof item.Text)), "Toponimo");
    }
    ForEachArcName(cover->PartFileName(kArcNameFileKind),
                   [&](int32_t, const std::string& name) { list.Offer(name, "Nombre"); });
  }
  // Only the comunas of the loaded region: those whose code is the value of
  // a polygon of its "Comunas" coverage (choosing another would do nothing).
  PvCover* comunaCover = map.Cover(map.FindCover("Comunas"));
  for (const ComunaEntry& entry : comunas.entries)
    if (comunaCover && comunaCover->Arcs().FindByValue(static_cast<float>(entry.code)))
      list.Offer(entry.name, "Comuna");
  return list.Take();
}

std::vector<WorldRect> ToponymViews(PvMap& map, const std::string& name) {
  std::vector<WorldRect> views;
  for (int c = 0; c < map.CoverCount; ++c) {
    PvCover* cover = map.Cover(c);
    if (!cover) continue;
    PvAnnotLayer& annotations = cover->Annotations();
    for (int i = 0; i < annotations.Count(); ++i) {
      const AnnotRecord& item = annotations.Item(i);
      if (!item.Active ||
          !EqualsIgnoringLatin1Case(std::string(item.Text, strnlen(item.Text, sizeof item.Text)), name))
        continue;
      views.push_back(WorldRect::Around(item.Positions[0].x, item.Positions[0].y, kToponymHalfSide));
    }
  }
  return views;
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
    const ArcRecord* polygon = arcs.FindByValue(static_cast<float>(entry.code));
    WorldRect bounds;
    if (polygon && arcs.Bounds(polygon, bounds)) box.Add(bounds);
  }
  return box.View();
}

std::vector<WorldRect> CandidateViews(PvMap& map, const ComunaTable& comunas, const std::string& entry) {
  std::string name = First50(entry);
  Trim(name);
  std::string kind = entry.size() > kPlaceNameWidth ? entry.substr(kPlaceNameWidth) : std::string();
  if (kind.find("(Toponimo)") != std::string::npos) return ToponymViews(map, name);
  std::optional<WorldRect> box;
  if (kind.find("(Nombre)") != std::string::npos)
    box = NameView(map, name);
  else if (kind.find("(Comuna)") != std::string::npos)
    box = ComunaView(map, comunas, name);
  if (!box) return {};
  return {*box};
}

std::optional<std::vector<WorldRect>> SearchPlace(PvMap& map, const ComunaTable& comunas, Ui& ui) {
  std::string text;
  if (ui.AskText("Texto Buscar", "", text) < 1) return std::nullopt;
  if (text.size() > kSearchTextSize - 1) text.resize(kSearchTextSize - 1);
  std::string search = NormalizeSearchText(text);

  std::vector<std::string> candidates = CollectPlaceCandidates(map, comunas, search);
  if (candidates.empty()) {
    ui.ShowMessage("TEXTO NO ENCONTRADO", search);
    return std::nullopt;
  }
  std::string choice;
  if (candidates.size() == 1) {
    choice = candidates[0];
  } else {
    int chosen = -1;
    if (ui.ChooseFromList("SELECCIONE TEXTO", candidates, chosen) != 1 || chosen < 0 ||
        chosen >= static_cast<int>(candidates.size()))
      return std::nullopt;
    choice = candidates[static_cast<size_t>(chosen)];
  }
  return CandidateViews(map, comunas, choice);
}

}  // namespace atacor
