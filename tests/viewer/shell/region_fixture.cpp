/*
 * Writes a small made-up region to disk and makes its directory the current one, so that relative
 * paths lead to it. Each layer's records are filled first, then given the cell mask of their
 * extent, then written. The destructor puts the earlier current directory back.
 */
#include "tests/viewer/shell/region_fixture.h"

#include <fstream>

namespace atacor::shelltest {

using namespace formats;

RegionFixture::RegionFixture(bool withTables) {
  std::string region = dir_.MakeDirectory("REGIONES/1ERA");
  WriteMapDescription(region, {kOriginX, kOriginY, kOriginX + kMapSize, kOriginY + kMapSize});
  auto mask = [](const std::vector<XY>& v) { return CellMaskOfVertices(v, 0, kMapSize, 0, kMapSize); };

  std::vector<ArcFileRecord> comunas(2);
  comunas[0].vertices = RectangleRing(0, 0, 50000, 100000);
  comunas[0].id = 1;
  comunas[0].value = 1101;
  comunas[1].vertices = RectangleRing(50000, 0, 100000, 100000);
  comunas[1].id = 2;
  comunas[1].value = 1102;
  for (auto& a : comunas) a.cellMask = mask(a.vertices);
  WriteArcLayer(region, "Comunas", comunas);

  // The zones split the map at y = 60000 and the communes at x = 50000, so a point tells which of
  // each it hit: (20000, 80000) lies in commune 1101 and zone 5.
  std::vector<ArcFileRecord> zones(2);
  zones[0].vertices = RectangleRing(0, 0, 100000, 60000);
  zones[0].value = 3;
  zones[1].vertices = RectangleRing(0, 60000, 100000, 100000);
  zones[1].value = 5;
  for (auto& a : zones) a.cellMask = mask(a.vertices);
  WriteArcLayer(region, "Isoevapo", zones);

  std::vector<ArcFileRecord> roads(1);
  roads[0].vertices = {{10000, 10000}, {90000, 90000}};
  roads[0].id = 1;
  roads[0].cellMask = mask(roads[0].vertices);
  WriteArcLayer(region, "Caminos", roads);

  std::vector<ArcFileRecord> lakes(1);
  lakes[0].vertices = RectangleRing(70000, 20000, 80000, 30000);
  lakes[0].value = 7;
  lakes[0].cellMask = mask(lakes[0].vertices);
  WriteArcLayer(region, "Hidro", lakes);

  std::vector<AnnotFileRecord> names(1);
  names[0].type = 10;
  names[0].anchor = {20000, 80000};
  names[0].text = "Pueblo";
  names[0].textHeight = 2000;
  names[0].cellMask = CellMaskOf(20000, 20000, 80000, 80000, 0, kMapSize, 0, kMapSize);
  WriteAnnotLayer(region, "Toponimo", names);

  // The tables go beside REGIONES, not into the region's own directory.
  if (withTables) {
    std::ofstream evapo(dir_.File("evapo.txt"));
    for (int zone = 1; zone <= 11; ++zone) {
      // Each row adds up to 100: 12 for the first month and 88 / 11 = 8 for each of the other
      // eleven.
      for (int month = 0; month < 12; ++month) evapo << (month == 0 ? 12.0 : 88.0 / 11) << ' ';
      evapo << '\n';
    }
    std::ofstream(dir_.File("Comunas.txt")) << "1101 Primera\n1102 Segunda\n";
    std::ofstream(dir_.File("Zonas.clr")) << "PALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\n"
                                             "DEFAULT_DEFINITION = Sin zona\n3 RGB200230255 1 0 Zona 3\n"
                                             "5 RGB255200000 1 0 Zona 5\n";
  }
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
}

// The destructor's body runs before the members are destroyed, so the process has left the
// directory by the time dir_ goes.
RegionFixture::~RegionFixture() { std::filesystem::current_path(previous_); }

}  // namespace atacor::shelltest
