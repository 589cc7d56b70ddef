// The programs as an installation runs them: every one answers --version with
// the project version, and atacor-cli started from an unrelated directory
// finds its data through atacor.conf beside it, the user's data directory or
// the data beside its installation prefix, or says where it looked.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iterator>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/program_run.h"
#include "viewer/location/datadirectory.h"

namespace fs = std::filesystem;
namespace fx = atacor::formats;

namespace {

using atacor::fixtures::ProgramRun;

// Runs a shell command line, keeping standard output and standard error apart.
ProgramRun Shell(const std::string& command) { return atacor::fixtures::RunCommand(command, true); }

std::string Quote(const std::string& text) { return atacor::fixtures::ShellQuote(text); }

TEST(ProgramVersion, EveryProgramPrintsTheProjectVersion) {
  struct Program {
    const char* name;
    const char* path;
  };
  std::vector<Program> programs = {
#ifdef ATACOR_VIEWER
      {"atacor", ATACOR_VIEWER},
#endif
      {"atacor-cli", ATACOR_CLI},
#ifdef ATACOR_IMPORT
      {"atacor-import", ATACOR_IMPORT},
#endif
#ifdef ATACOR_INSTALL
      {"atacor-install", ATACOR_INSTALL},
#endif
#ifdef ATACOR_FIELDS
      {"atacor-fields", ATACOR_FIELDS},
#endif
#ifdef ATACOR_WMS
      {"atacor-wms", ATACOR_WMS},
#endif
  };
  for (const Program& p : programs) {
    // No display: the viewer answers before it opens any window.
    ProgramRun run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Quote(p.path) + " --version");
    EXPECT_EQ(run.status, 0) << p.name << ": " << run.err;
    EXPECT_EQ(run.out, std::string(p.name) + " " + ATACOR_VERSION + "\n") << p.name;
  }
}

// The long options a text names: "--name" words (in a man page written "\-\-name").
std::set<std::string> LongOptions(std::string text) {
  for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
  std::set<std::string> options;
  for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
    if (end > at + 2) options.insert(text.substr(at, end - at));
  }
  return options;
}

TEST(ManPages, NameEveryOptionTheirProgramKnowsAndNoOther) {
  std::vector<std::pair<const char*, const char*>> programs = {
      {"atacor-cli", ATACOR_CLI},
#ifdef ATACOR_IMPORT
      {"atacor-import", ATACOR_IMPORT},
#endif
#ifdef ATACOR_INSTALL
      {"atacor-install", ATACOR_INSTALL},
#endif
#ifdef ATACOR_FIELDS
      {"atacor-fields", ATACOR_FIELDS},
#endif
#ifdef ATACOR_WMS
      {"atacor-wms", ATACOR_WMS},
#endif
  };
  for (const auto& [name, path] : programs) {
    ProgramRun help = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Quote(path) + " --help");
    std::ifstream in(std::string(ATACOR_MAN_DIR) + "/" + name + ".1");
    ASSERT_TRUE(in) << name;
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> known = LongOptions(help.out + help.err);
    known.insert("--help");  // --help is named by the page but not always by itself
    std::set<std::string> documented = LongOptions(page);
    documented.insert("--help");
    EXPECT_EQ(documented, known) << name;
  }
}

// A machine in a temporary tree: a copy of atacor-cli in <root>/prefix/bin,
// an unrelated working directory, and data directories that differ in the
// number of arcs of their one region, so the answer tells which was read.
class CliLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = root_.MakeDirectory("prefix/bin");
    cli_ = bin_ + "/atacor-cli";
    fs::copy_file(ATACOR_CLI, cli_);
    work_ = root_.MakeDirectory("work");
    home_ = root_.MakeDirectory("home");
    xdg_ = root_.MakeDirectory("xdg");
  }

  std::string Data(const std::string& relative, int arcs) const {
    std::string region = root_.MakeDirectory(relative + "/REGIONES/1ERA");
    EXPECT_TRUE(fx::WriteMapDescription(region, {300000, 7000000, 400000, 7100000}));
    std::vector<fx::ArcFileRecord> specs(static_cast<size_t>(arcs));
    for (int i = 0; i < arcs; ++i) specs[i].vertices = fx::RectangleRing(i * 10.0f, 0, i * 10.0f + 5, 5);
    EXPECT_TRUE(fx::WriteArcLayer(region, "Isoevapo", specs));
    return root_.path() + "/" + relative;
  }

  ProgramRun Cli(const std::string& args) const {
    return Shell("cd " + Quote(work_) + " && HOME=" + Quote(home_) + " XDG_DATA_HOME=" + Quote(xdg_) + " " +
                 Quote(cli_) + " " + args);
  }
  static std::string Arcs(int n) { return "Isoevapo arcs=" + std::to_string(n) + " annotations=0 points=0\n"; }

  atacor::fixtures::TempDirectory root_;
  std::string bin_, cli_, work_, home_, xdg_;
};

TEST_F(CliLookup, FindsTheDataFromAnUnrelatedDirectory) {
  const std::string setting = Data("setting", 1);
  Data("xdg/atacor/data", 2);
  Data("prefix/share/atacor/data", 3);
  struct Step {
    const char* name;
    std::string conf;  // atacor.conf beside the program; empty: none
    std::string args;
    int arcs;
  } steps[] = {
      {"atacor.conf beside the program", "; written by the installer\r\nDATA_DIRECTORY=" + setting + "\r\n",
       "layers REGIONES/1ERA", 1},
      {"--data wins over every lookup", "DATA_DIRECTORY=" + setting + "\n",
       "--data " + Quote(root_.path() + "/prefix/share/atacor/data") + " layers REGIONES/1ERA", 3},
      {"then the user's data directory", "", "layers REGIONES/1ERA", 2},
      {"a setting without data is passed over", "DATA_DIRECTORY=" + work_ + "\n", "layers REGIONES/1ERA", 2},
  };
  for (const Step& s : steps) {
    fs::remove(bin_ + "/atacor.conf");
    if (!s.conf.empty()) std::ofstream(bin_ + "/atacor.conf", std::ios::binary) << s.conf;
    ProgramRun run = Cli(s.args);
    EXPECT_EQ(run.status, 0) << s.name << ": " << run.err;
    EXPECT_NE(run.out.find(Arcs(s.arcs)), std::string::npos) << s.name << ":\n" << run.out;
  }
  // Without user data, the data beside the installation prefix.
  fs::remove_all(root_.path() + "/xdg/atacor");
  ProgramRun run = Cli("layers REGIONES/1ERA");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(Arcs(3)), std::string::npos) << run.out;
}

TEST_F(CliLookup, NoDataAnywhereIsExitTwoWithOneMessage) {
  if (atacor::HoldsData("/usr/share/atacor/data")) GTEST_SKIP() << "this machine has system data installed";
  ProgramRun run = Cli("layers REGIONES/1ERA");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // One message, in the CAPTION: text form, naming the working directory.
  EXPECT_EQ(run.err.rfind("DATOS NO ENCONTRADOS: No se encontraron los datos del mapa", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find("DATOS NO ENCONTRADOS", 1), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(work_ + "  (directorio de trabajo)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(bin_ + "/atacor.conf"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Error al Leer"), std::string::npos) << run.err;

  // Commands that read no data run where they are started.
  std::ofstream(work_ + "/mine.clr") << "PALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\n"
                                       "DEFAULT_DEFINITION = x\n1 RGB200230255 2 0 Uno\n";
  ProgramRun palette = Cli("palette mine.clr 0 0 1");
  EXPECT_EQ(palette.status, 0) << palette.err;
  EXPECT_EQ(palette.out, "colour=0xFFE6C8 width=2\n");
}

}  // namespace
