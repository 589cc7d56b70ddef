// Map container: MAPA.DAT (only the extent at 192..207 is used), the open
// and close protocol, and the coverage list with its limits and case rules.
#include "viewer/mapdata/map.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "common/texttools.h"
#include "formats/map_description.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "viewer/mapdata/maptools.h"

namespace atacor {

PvMap::PvMap() { Reset(); }

PvMap::~PvMap() {
  if (IsOpen || CoverCount > 0) Close();
}

void PvMap::Reset() {
  IsOpen = false;
  CoverCount = 0;
  MinX = MinY = Width = Height = OriginX = OriginY = 0;
  Directory.clear();
  LastError = nullptr;
  for (auto& c : covers_) c.reset();
}

bool PvMap::Open(const std::string& directory) {
  if (IsOpen) Close();
  description_ = Description::kUnreadable;
  if (directory.empty() || directory.size() > static_cast<size_t>(kMaxNameLength) || !PathExists(directory)) {
    CurrentUi().ShowUtf8Message(directory, "IMPOSIBLE ABRIR MAPA " + directory + "\n");
    return false;
  }
  Directory = directory;
  description_ = ReadDescription();
  IsOpen = description_ == Description::kRead;
  return IsOpen;
}

PvMap::Description PvMap::ReadDescription() {
  FilePtr file(OpenFile(JoinPath(Directory, "MAPA.DAT"), "rb"));
  if (!file) return Description::kUnreadable;
  const std::optional<formats::MapExtent> extent = formats::ReadMapDescription(file.get());
  if (!extent) return Description::kUnreadable;
  stored_ = *extent;
  const float width = extent->xMax - extent->xMin, height = extent->yMax - extent->yMin;
  // A map that covers nothing (or whose corner lies nowhere) would load and
  // then answer nothing: no view, empty rows, an empty picture.
  if (!(std::isfinite(extent->xMin) && std::isfinite(extent->yMin) && std::isfinite(width) &&
        std::isfinite(height) && width > 0 && height > 0))
    return Description::kNoExtent;
  OriginX = extent->xMin;
  OriginY = extent->yMin;
  Width = width;
  Height = height;
  MinX = MinY = 0;
  return Description::kRead;
}

bool OpenRegion(PvMap& map, const std::string& directory) {
  if (map.Open(directory)) return true;
  // Open has already spoken for a name that does not exist.
  if (!directory.empty() && directory.size() <= static_cast<size_t>(PvMap::kMaxNameLength) && PathExists(directory)) {
    std::string why = "MAPA.DAT falta, es corto o no se puede leer";
    if (map.DescriptionRead() == PvMap::Description::kNoExtent) {
      const formats::MapExtent e = map.StoredExtent();
      char extent[160];
      std::snprintf(extent, sizeof extent, "x de %g a %g, y de %g a %g", static_cast<double>(e.xMin),
                    static_cast<double>(e.xMax), static_cast<double>(e.yMin), static_cast<double>(e.yMax));
      why = "MAPA.DAT no da la extensi\xC3\xB3n de un mapa: " + std::string(extent);
    }
    CurrentUi().ShowUtf8Message(directory, "IMPOSIBLE ABRIR MAPA " + directory + "\n(" + why + ")\n");
  }
  return false;
}

void PvMap::Close() {
  for (int i = CoverCount - 1; i >= 0; --i) RemoveCover(i);
  Reset();
}

const char* PvMap::CoverProblem(const std::string& name, int covers, std::span<const std::string> coming) const {
  if (covers >= kMaxCovers) return "No hay espacio para m\xE1s coberturas en este mapa";
  for (int i = 0; i < CoverCount; ++i)
    if (EqualsIgnoringCase(covers_[static_cast<size_t>(i)]->Name(), name)) return "Cobertura Abierta";
  if (IsInList(name, coming, static_cast<int>(coming.size()))) return "Cobertura Abierta";
  if (name.size() > static_cast<size_t>(kMaxNameLength)) return "Nombre de cobertura demasiado largo";
  return nullptr;
}

bool PvMap::AddCover(const std::string& name) {
  if (const char* problem = CoverProblem(name, CoverCount, {})) {
    LastError = problem;
    return false;
  }
  try {
    covers_[static_cast<size_t>(CoverCount)] = std::make_unique<PvCover>(Directory, name);
  } catch (const std::bad_alloc&) {
    LastError = "Falta memoria para seguir operando";
    return false;
  }
  ++CoverCount;
  return true;
}

bool PvMap::AddCoversSideBySide(std::span<const char* const> names) {
  bool all = true;
  std::vector<std::string> accepted;
  for (const char* name : names) {
    if (const char* problem = CoverProblem(name, CoverCount + static_cast<int>(accepted.size()), accepted)) {
      LastError = problem;
      all = false;
      continue;
    }
    accepted.emplace_back(name);
  }
  // A cover reads only its own files, so the covers load on threads of their
  // own; the caller's thread loads the first.
  std::vector<std::unique_ptr<PvCover>> loaded(accepted.size());
  auto load = [&](size_t i) {
    try {
      loaded[i] = std::make_unique<PvCover>(Directory, accepted[i]);
    } catch (const std::bad_alloc&) {
      loaded[i].reset();
    }
  };
  std::vector<std::thread> others;
  for (size_t i = 1; i < accepted.size(); ++i) {
    try {
      others.emplace_back(load, i);
    } catch (const std::system_error&) {
      load(i);  // no thread to be had: here, in turn
    }
  }
  if (!accepted.empty()) load(0);
  for (std::thread& thread : others) thread.join();
  for (std::unique_ptr<PvCover>& cover : loaded) {
    if (!cover) {
      LastError = "Falta memoria para seguir operando";
      all = false;
      continue;
    }
    covers_[static_cast<size_t>(CoverCount)] = std::move(cover);
    ++CoverCount;
  }
  return all;
}

int PvMap::FindCover(const std::string& name) const {
  for (int i = 0; i < CoverCount; ++i)
    if (EqualsIgnoringCase(covers_[static_cast<size_t>(i)]->Name(), name)) return i;
  return -1;
}

void PvMap::RemoveCover(int index) {
  if (index < 0 || index >= CoverCount) return;
  covers_[static_cast<size_t>(index)]->CloseFiles();
  covers_[static_cast<size_t>(index)].reset();
  for (int i = index; i + 1 < CoverCount; ++i) covers_[static_cast<size_t>(i)] = std::move(covers_[static_cast<size_t>(i + 1)]);
  --CoverCount;
}

PvCover* PvMap::Cover(int index) const {
  if (index < 0 || index >= CoverCount) return nullptr;
  return covers_[static_cast<size_t>(index)].get();
}

RenderJob RenderJobFor(const PvMap& map, int width, int height, double pixelRatio, MapFill fill) {
  return MakeRenderJob(map.Extent(), map.OriginX, map.OriginY, width, height, pixelRatio, fill);
}

bool LoadRegion(PvMap& map, const std::string& directory, std::span<const char* const> coverNames,
                CoverLoading loading) {
  if (map.IsOpen) map.Close();
  if (!OpenRegion(map, directory)) return false;
  if (loading == CoverLoading::kSideBySide) {
    map.AddCoversSideBySide(coverNames);
  } else {
    for (const char* name : coverNames) map.AddCover(name);
  }
  return true;
}

}  // namespace atacor
