// atacor-cli palette FILE TYPE SUBTYPE VALUE, run as a program: the printed
// colour and width, palette errors on stderr, and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/viewer/drawing/paleta_test_support.h"

namespace {

struct CliResult {
  int status = -1;
  std::string out, err;
};

class PaletteCliTest : public atacor::palette_test::PaletteDirTest {
 protected:
  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs atacor-cli in the palette directory with the given arguments.
  CliResult Cli(const std::vector<std::string>& args) {
    std::string command = Quote(ATACOR_CLI_PATH) + " --data " + Quote(dir_.string());
    for (const std::string& a : args) {
      command += ' ';
      command += Quote(a);
    }
    command += " >";
    command += Quote((dir_ / "out.txt").string());
    command += " 2>";
    command += Quote((dir_ / "err.txt").string());
    int raw = std::system(command.c_str());
    CliResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(dir_ / "out.txt");
    run.err = Slurp(dir_ / "err.txt");
    return run;
  }
};

TEST_F(PaletteCliTest, PrintsColourAndWidthOfEachKind) {
  Write("Zonas.clr",
        "PALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\nDEFAULT_DEFINITION = Sin zona\n"
        "1 RGB200230255 2 0 Zona 1\n3 TRANSPARENT 4 0 Nada\n");
  Write("ALTURA.CLR",
        "PALETTE_TYPE = RANGES\nAPPLICATION = SUBTYPE\nDEFAULT_COLOR = RED\nDEFAULT_WIDTH = 6\n"
        "DEFAULT_DEFINITION = x\n0 100 BLUE 3 0\n");
  Write("curvas.clr",
        "PALETTE_TYPE = MULTIPLES\nAPPLICATION = TYPE\nDEFAULT_DEFINITION = x\n"
        "SELECTION_COLOR = RGB001002003\nSELECTION_WIDTH = 5\nMULTIPLES_OF = 50\n");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"ZONAS", "0", "0", "1.2"}, "colour=0xFFE6C8 width=2\n"},
      {{"Zonas.clr", "0", "0", "2"}, "colour=0xC0C0C0 width=1\n"},
      {{"zonas", "0", "0", "3"}, "colour=-1 width=4\n"},
      {{"Altura", "0", "50", "999"}, "colour=0xFF0000 width=3\n"},
      {{"Altura", "0", "150", "50"}, "colour=0x0000FF width=6\n"},
      {{"CURVAS.CLR", "150", "0", "1"}, "colour=0x030201 width=5\n"},
      {{"CURVAS.CLR", "149", "0", "150"}, "colour=0xC0C0C0 width=1\n"},
      {{"DEFAULT", "0", "0", "10"}, "colour=0xC3D9CD width=1\n"},
      {{"DEFAULT", "5", "6", "-7.5"}, "colour=0xF5F5BF width=1\n"},
  };
  for (const Case& c : cases) {
    CliResult run = Cli({"palette", c.args[0], c.args[1], c.args[2], c.args[3]});
    EXPECT_EQ(run.status, 0) << c.args[0] << " " << c.args[3];
    EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[3];
    EXPECT_EQ(run.err, "") << c.args[0] << " " << c.args[3];
  }
}

TEST_F(PaletteCliTest, ABrokenPaletteIsReportedAndAnswersAsDefault) {
  Write("ROTA.CLR", "PALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\nDEFAULT_DEFINITION = x\nno entries\n");
  CliResult broken = Cli({"palette", "rota", "0", "0", "1"});
  EXPECT_EQ(broken.status, 0);
  EXPECT_EQ(broken.out, "colour=0xD9D9D9 width=1\n");
  EXPECT_EQ(broken.err, "COLOR PALETTE ERROR MESSAGE: Error reading classes in ROTA\nPalette set to DEFAULT\n");

  CliResult missing = Cli({"palette", "nada.clr", "0", "0", "3"});
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.out, "colour=0xCDCDCD width=1\n");
  EXPECT_EQ(missing.err, "COLOR PALETTE ERROR MESSAGE: Error reading color palette NADA\nPalette set to DEFAULT\n");
}

TEST_F(PaletteCliTest, BadArgumentsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"palette"},
      {"palette", "DEFAULT", "0", "0"},
      {"palette", "DEFAULT", "0", "0", "1", "extra"},
      {"palette", "DEFAULT", "x", "0", "1"},
      {"palette", "DEFAULT", "0", "1.5", "1"},
      {"palette", "DEFAULT", "0", "0", "1,5"},
      {"palette", "DEFAULT", "0", "0", "nan"},
      {"palette", "DEFAULT", "99999999999", "0", "1"},
  };
  for (const auto& args : cases) {
    CliResult run = Cli(args);
    EXPECT_EQ(run.status, 2) << args.size() << " " << args.back();
    EXPECT_EQ(run.out, "") << args.back();
    EXPECT_NE(run.err, "") << args.back();
  }
}

}  // namespace
