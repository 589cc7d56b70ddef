// The region table and the search for the region that holds a point.
#include "viewer/query/regions.h"

#include "platform/files.h"
#include "platform/stderr_ui.h"
#include "platform/ui.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/cover.h"
#include "viewer/mapdata/map.h"
#include "viewer/query/pointquery.h"

namespace atacor {

const std::array<RegionEntry, 13> kRegionTable = {{
    {"I de TARAPACA", "REGIONES\\1ERA", "I de TARAPACA"},
    {"II de ANTOFAGASTA", "REGIONES\\2DA", "II de ANTOFAGASTA"},
    {"III de ATACAMA", "REGIONES\\3RA", "III de ATACAMA"},
    {"IV de COQUIMBO", "REGIONES\\4TA", "IV de COQUIMBO"},
    {"V de VALPARAISO y XIII METROPOLITANA", "REGIONES\\5_METRO", "V de VALPARAISO y XIII REGION METROPOLITANA"},
    {"VI deL Gral. LIB. BERNARDO O'HIGGINS", "REGIONES\\6TA", "VI deL Gral. LIB. BERNARDO O'HIGGINS"},
    {"VII del MAULE", "REGIONES\\7MA", "VII del MAULE"},
    {"VIII del BIO-BIO", "REGIONES\\8VA", "VIII del BIO-BIO"},
    {"IX de LA ARAUCANIA", "REGIONES\\9NA", "IX de LA ARAUCANIA"},
    {"X de LOS LAGOS", "REGIONES\\10MA", "X de LOS LAGOS"},
    {"XI de AYSEN", "REGIONES\\11VA", "XI de AYSEN"},
    {" XII de MAGALLANES", "REGIONES\\12VA", "XII de MAGALLANES"},
    {"Todo Chile", "Chile", "CHILE"},
}};

namespace {

// The process's Ui is the quiet one while it lives.
class QuietUi {
 public:
  QuietUi() : previous_(CurrentUi()) { SetCurrentUi(&quiet_); }
  ~QuietUi() { SetCurrentUi(&previous_); }
  QuietUi(const QuietUi&) = delete;
  QuietUi& operator=(const QuietUi&) = delete;

 private:
  Ui& previous_;
  StderrUi quiet_;
};

bool RegionHolds(const std::string& directory, double X, double Y) {
  PvMap map;
  if (!PathExists(directory) || !map.Open(directory)) return false;
  const double x = X - static_cast<double>(map.OriginX), y = Y - static_cast<double>(map.OriginY);
  if (!map.Extent().Contains(x, y)) return false;
  if (!map.AddCover(kComunaCover)) return false;
  PvCover* comunas = map.Cover(0);
  return comunas && comunas->Arcs().PolygonAt(x, y) >= 0;
}

}  // namespace

std::optional<size_t> RegionHolding(std::span<const RegionEntry> regions, double X, double Y,
                                    const std::string& except) {
  QuietUi quiet;
  for (size_t i = 0; i < regions.size(); ++i) {
    if (!except.empty() && except == regions[i].directory) continue;
    if (RegionHolds(regions[i].directory, X, Y)) return i;
  }
  return std::nullopt;
}

}  // namespace atacor
