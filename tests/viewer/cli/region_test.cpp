// atacor-cli layers and polygon on small fixture regions: output lines, the
// layer messages on stderr and the exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/program_run.h"

namespace {

namespace fx = atacor::formats;

using CliRun = atacor::fixtures::ProgramRun;

CliRun RunCli(const std::string& dataDir, const std::string& args) {
  return atacor::fixtures::RunCommand(std::string("'") + ATACOR_CLI + "' --data '" + dataDir + "' " + args, true);
}

class MapCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    region = data.MakeDirectory("REGIONES/1ERA");
    ASSERT_TRUE(fx::WriteMapDescription(region, {300000, 7000000, 400000, 7100000}));
    fx::ArcFileRecord a, b;
    a.vertices = fx::RectangleRing(0, 0, 1000, 1000);
    a.value = 4;
    b.vertices = fx::RectangleRing(500, 500, 2000, 2000);
    b.value = 7.5f;
    ASSERT_TRUE(fx::WriteArcLayer(region, "Isoevapo", {a, b}));
    ASSERT_TRUE(fx::WritePointLayer(region, "Toponimo", {{1, 1}, {2, 2}, {3, 3, false}}));
    fx::AnnotFileRecord label;
    label.text = "ARICA";
    ASSERT_TRUE(fx::WriteAnnotLayer(region, "Toponimo", {label}, 98));
    fx::HeaderOptions old;
    old.version = "0.97";
    ASSERT_TRUE(fx::WriteArcLayer(region, "Caminos", {a}, old));
  }
  atacor::fixtures::TempDirectory data;
  std::string region;
};

TEST_F(MapCliTest, LayersListsTheNineCoveragesInLoaderOrder) {
  CliRun run = RunCli(data.path(), "layers 'REGIONES\\1ERA'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "Caminos arcs=0 annotations=0 points=0\n"
            "Comunas arcs=0 annotations=0 points=0\n"
            "Hidro arcs=0 annotations=0 points=0\n"
            "Salares arcs=0 annotations=0 points=0\n"
            "Isoevapo arcs=2 annotations=0 points=0\n"
            "Isolin arcs=0 annotations=0 points=0\n"
            "Limites arcs=0 annotations=0 points=0\n"
            "Toponimo arcs=0 annotations=1 points=2\n"
            "Casco_ur arcs=0 annotations=0 points=0\n");
  EXPECT_EQ(run.err, "Caminos: VERSION ANTIGUA, exporte y reimporte\n");
  EXPECT_EQ(RunCli(data.path(), "layers REGIONES/1era").out, run.out);
}

TEST_F(MapCliTest, PolygonAnswersInUtmCoordinates) {
  struct Case {
    std::string point;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"300100 7000100", "index=0 value=4\n"},
      {"300700 7000700", "index=0 value=4\n"},  // inside both: the lower index
      {"301500 7001500", "index=1 value=7.5\n"},
      {"350000 7050000", "index=-1\n"},
  };
  for (const Case& c : cases) {
    CliRun run = RunCli(data.path(), "polygon REGIONES/1ERA isoevapo " + c.point);
    EXPECT_EQ(run.status, 0) << c.point;
    EXPECT_EQ(run.out, c.out) << c.point;
  }
}

TEST_F(MapCliTest, BadRegionOrArgumentsExitTwo) {
  CliRun missing = RunCli(data.path(), "layers REGIONES/5TA");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "REGIONES\\5TA: IMPOSIBLE ABRIR MAPA REGIONES\\5TA\n");
  EXPECT_EQ(RunCli(data.path(), "polygon REGIONES/1ERA Isoevapo x 7000100").status, 2);
  EXPECT_EQ(RunCli(data.path(), "polygon REGIONES/1ERA Isoevapo 1").status, 2);
  EXPECT_EQ(RunCli(data.path(), "layers").status, 2);
}

// Names with accents, a CJK name and an emoji: the data directory, the region
// and the messages that name them are the file system's bytes.
TEST_F(MapCliTest, NamesOfAnyCharactersReachTheFilesAndTheMessages) {
  const std::string names[] = {"\xC3\x91uble", "\xE6\x95\xB0\xE6\x8D\xAE", "\xF0\x9F\x8C\xB5 a\xC3\xB1o"};
  atacor::fixtures::TempDirectory other;
  for (const std::string& name : names) {
    const std::string data = other.MakeDirectory("Datos " + name);
    const std::string named = data + "/REGIONES/" + name;
    std::filesystem::create_directories(named);
    for (const auto& entry : std::filesystem::directory_iterator(region)) {
      std::filesystem::copy_file(entry.path(), named + "/" + entry.path().filename().string());
    }
    CliRun run = RunCli(data, "layers 'REGIONES/" + name + "'");
    EXPECT_EQ(run.status, 0) << name << run.err;
    EXPECT_NE(run.out.find("Isoevapo arcs=2"), std::string::npos) << name;
    CliRun missing = RunCli(data, "layers 'REGIONES/" + name + "x'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "REGIONES\\" + name + "x: IMPOSIBLE ABRIR MAPA REGIONES\\" + name + "x\n");
  }
}

// A layer file the user may not read is named with the reason, not taken
// for a file of the wrong version; the other coverages load as ever. Run as
// an unprivileged user (root reads anything).
TEST_F(MapCliTest, ALayerFileThatMayNotBeReadSaysSo) {
  const std::string asUser = atacor::fixtures::AsUnprivilegedUser();
  if (asUser.empty()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  std::filesystem::permissions(data.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
  std::filesystem::permissions(region + "/Isoevapo.LIN", std::filesystem::perms::none);
  CliRun run = atacor::fixtures::RunCommand(asUser + "'" + ATACOR_CLI + "' --data '" + data.path() + "' layers REGIONES/1ERA", true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Isoevapo arcs=0 annotations=0 points=0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Toponimo arcs=0 annotations=1 points=2\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err,
            "Caminos: VERSION ANTIGUA, exporte y reimporte\n"
            "Isoevapo: NO SE PUEDE LEER REGIONES\\1ERA\\Isoevapo.LIN\n(Permiso denegado)\n");
}

// A region argument that names something without a readable map description
// says so, for every command that opens a region, instead of exiting silently.
TEST_F(MapCliTest, UnreadableRegionSaysWhy) {
  const std::string damaged = data.MakeDirectory("REGIONES/DANADA");
  {
    std::FILE* f = std::fopen((damaged + "/MAPA.DAT").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("too short", f);
    std::fclose(f);
  }
  data.MakeDirectory("REGIONES/DIRECTORIO");
  data.MakeDirectory("REGIONES/DIRECTORIO/MAPA.DAT");
  data.MakeDirectory("REGIONES/VACIA");
  // The right size, but zeros: no map.
  ASSERT_TRUE(fx::WriteBytes(data.MakeDirectory("REGIONES/CEROS") + "/MAPA.DAT", std::string(296, '\0')));
  struct Case {
    const char* argument;  // as typed
    const char* named;     // as the message names it
  };
  const Case cases[] = {
      {"REGIONES/VACIA", "REGIONES\\VACIA"},          // no MAPA.DAT
      {"REGIONES/CEROS", "REGIONES\\CEROS"},          // MAPA.DAT of zeros
      {"REGIONES/DANADA", "REGIONES\\DANADA"},        // MAPA.DAT too short
      {"REGIONES/DIRECTORIO", "REGIONES\\DIRECTORIO"},  // MAPA.DAT a directory
      {"REGIONES/1ERA/MAPA.DAT", "REGIONES\\1ERA\\MAPA.DAT"},  // a file
      {"REGIONES", "REGIONES"},
      {"..", ".."},
      {"/", "\\"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"layers %s", "polygon %s Isoevapo 300100 7000100", "status %s 300100 7000100",
                                "report %s 300100 7000100", "search %s ARICA"}) {
      char line[256];
      std::snprintf(line, sizeof line, command, (std::string("'") + c.argument + "'").c_str());
      CliRun run = RunCli(data.path(), line);
      EXPECT_EQ(run.status, 2) << line;
      EXPECT_NE(run.err.find(std::string("IMPOSIBLE ABRIR MAPA ") + c.named), std::string::npos)
          << line << ": " << run.err;
    }
  }
}

TEST_F(MapCliTest, PolygonOfAnUnknownCoverageExitsTwo) {
  CliRun unknown = RunCli(data.path(), "polygon REGIONES/1ERA NoSuchCover 300100 7000100");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("NoSuchCover"), std::string::npos) << unknown.err;
  // A coverage the region holds still answers "no polygon" with success.
  CliRun known = RunCli(data.path(), "polygon REGIONES/1ERA Isoevapo 350000 7050000");
  EXPECT_EQ(known.status, 0);
  EXPECT_EQ(known.out, "index=-1\n");
}

}  // namespace
