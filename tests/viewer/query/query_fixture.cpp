// Writes the query tests' data root.
#include "tests/viewer/query/query_fixture.h"

#include <fstream>

#include "formats/tiff_writer.h"
#include "viewer/raster/tiff.h"

namespace atacor::querytest {

using formats::ArcFileRecord;
using formats::RectangleRing;

double CellCentreX(int column) { return kRasterXOrigin + column * kRasterCellWidth; }
double CellCentreY(int row) { return kRasterYOrigin - row * kRasterCellHeight; }

namespace {

ArcFileRecord Ring(float xMin, float yMin, float xMax, float yMax, float value, int id) {
  ArcFileRecord arc;
  arc.vertices = RectangleRing(xMin, yMin, xMax, yMax);
  arc.value = value;
  arc.id = id;
  return arc;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

bool WriteComunasWithAnIslet() {
  return formats::WriteArcLayer("REGIONES/1ERA", "Comunas",
                                {Ring(0, 0, 30000, 60000, 101, 0), Ring(30000, 0, 70000, 60000, 102, 1),
                                 Ring(80000, 50000, 82000, 52000, 101, 2)});
}

bool WriteNeighbourRegion() {
  std::filesystem::create_directories("REGIONES/2DA");
  return formats::WriteMapDescription("REGIONES/2DA", {kOriginX + 100000, kOriginY, kOriginX + 200000, kOriginY + 60000}) &&
         formats::WriteArcLayer("REGIONES/2DA", "Comunas", {Ring(0, 0, 100000, 60000, 201, 0)});
}

QueryFixture::QueryFixture() : previous_(std::filesystem::current_path()) {
  std::string region = dir_.MakeDirectory("REGIONES/1ERA");
  formats::WriteMapDescription(region, {kOriginX, kOriginY, kOriginX + 100000, kOriginY + 60000});
  // Zones in the southern 50 km; the northern strip lies outside every zone.
  formats::WriteArcLayer(region, "Isoevapo",
                          {Ring(0, 0, 50000, 50000, 3, 1), Ring(50000, 0, 90000, 50000, 7.9f, 2),
                           Ring(90000, 0, 95000, 50000, 0, 3), Ring(95000, 0, 100000, 50000, -1, 4)});
  formats::WriteArcLayer(region, "Comunas",
                          {Ring(0, 0, 30000, 60000, 101, 0), Ring(30000, 0, 70000, 60000, 102, 1),
                           Ring(70000, 0, 100000, 60000, 999, 2)});
  formats::AnnotFileRecord arica;
  arica.text = "Arica";
  arica.anchor = {10000, 10000};
  formats::AnnotFileRecord putre;
  putre.text = "Putre";
  putre.anchor = {20000, 20000};
  formats::AnnotFileRecord hidden;
  hidden.text = "Borrado";
  hidden.active = false;
  formats::WriteAnnotLayer(region, "Toponimo", {arica, putre, hidden});
  formats::AnnotFileRecord putreAgain = putre;
  putreAgain.text = "PUTRE";
  putreAgain.anchor = {60000, 30000};
  formats::WriteAnnotLayer(region, "Hidro", {putreAgain});
  ArcFileRecord river;
  river.vertices = {{40000, 5000}, {45000, 15000}, {52000, 25000}};
  river.id = 0;
  ArcFileRecord river2;
  river2.vertices = {{60000, 40000}, {65000, 45000}};
  river2.id = 1;
  formats::WriteArcLayer(region, "Hidro", {river, river2});
  formats::WriteNameTable(region, "Hidro",
                           {{0, "Rio Lluta", true}, {1, "Rio Lluta", true}, {1, "Rio Inactivo", false}});

  std::string zones;
  for (int zone = 1; zone <= 11; ++zone) {
    for (int month = 0; month < 12; ++month) {
      float share = zone == 3 ? kZone3Shares[month] : 100.0f / 12;
      zones += std::to_string(share) + (month == 11 ? "\n" : " ");
    }
  }
  WriteText(dir_.File("evapo.txt"), zones);
  WriteText(dir_.File("Comunas.txt"), "101 ARICA\n102\tGENERAL LAGOS  \r\n");

  formats::TiffRaster raster;
  raster.width = 160;
  raster.length = 80;
  raster.bitsPerSample = 16;
  for (int row = 0; row < raster.length; ++row)
    for (int column = 0; column < raster.width; ++column)
      raster.samples.push_back(static_cast<uint32_t>(CellValue(column, row)));
  formats::WriteBytes(dir_.File("MODETP.tif"), formats::BuildTiff(raster));

  std::filesystem::current_path(dir_.path());
}

QueryFixture::~QueryFixture() { std::filesystem::current_path(previous_); }

}  // namespace atacor::querytest
