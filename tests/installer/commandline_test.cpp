// atacor-install's command line: the modes, the options of --unattended, and
// the program's answers without a display.
#include "installer/commandline.h"

#include <gtest/gtest.h>

#include "tests/fixtures/program_run.h"

namespace atacor {
namespace {

TEST(InstallerArguments, ModesAndErrors) {
  struct Case {
    std::vector<std::string> arguments;
    InstallerMode mode;
    const char* error;  // the start of the error text
  };
  const Case cases[] = {
      {{}, InstallerMode::Window, ""},
      {{"--help"}, InstallerMode::Help, ""},
      {{"-h"}, InstallerMode::Help, ""},
      {{"--unattended", "--server", "--help"}, InstallerMode::Help, ""},
      {{"--bogus", "--version"}, InstallerMode::Version, ""},
      {{"--unattended"}, InstallerMode::Unattended, ""},
      {{"--server", "--unattended"}, InstallerMode::Unattended, ""},
      // A directory named like an option is a directory.
      {{"--unattended", "--program", "--help"}, InstallerMode::Unattended, ""},
      {{"--bogus"}, InstallerMode::Error, "unknown option --bogus"},
      {{"medium"}, InstallerMode::Error, "unexpected argument medium"},
      {{"--program", "/x"}, InstallerMode::Error, "--program is an option of --unattended"},
      {{"--unattended", "--verbose"}, InstallerMode::Error, "unknown option --verbose"},
      {{"--unattended", "--data"}, InstallerMode::Error, "--data needs a directory"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.arguments) line += a + " ";
    InstallerCommand command = ParseInstallerArguments(c.arguments);
    EXPECT_EQ(command.mode, c.mode) << line;
    EXPECT_EQ(command.error.rfind(c.error, 0), 0u) << line << ": " << command.error;
  }
  InstallerCommand given = ParseInstallerArguments({"--unattended", "--program", "--help", "--no-data"});
  EXPECT_EQ(given.options.program, "--help");
  EXPECT_TRUE(given.options.noData);
}

#ifdef ATACOR_INSTALL
TEST(InstallerProgram, AnswersWithoutADisplayAndRefusesUnknownOptions) {
  const std::string program =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + fixtures::ShellQuote(ATACOR_INSTALL);
  fixtures::ProgramRun help = fixtures::RunCommand(program + " --help", true);
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind(InstallerUsage(), 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--unattended"), std::string::npos);
  EXPECT_EQ(help.err, "");

  fixtures::ProgramRun version = fixtures::RunCommand(program + " --server --version", true);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("atacor-install ", 0), 0u) << version.out;

  for (const char* bad : {" --bogus", " --program /x", " medium"}) {
    fixtures::ProgramRun run = fixtures::RunCommand(program + bad, true);
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_EQ(run.out, "") << bad;
    EXPECT_NE(run.err.find(InstallerUsage()), std::string::npos) << bad << ": " << run.err;
  }
  // The window without a display: a sentence, not an abort.
  fixtures::ProgramRun window = fixtures::RunCommand(program, true);
  EXPECT_EQ(window.status, 2);
  EXPECT_NE(window.err.find("no display"), std::string::npos) << window.err;
  EXPECT_NE(window.err.find("--unattended"), std::string::npos) << window.err;
}
#endif

}  // namespace
}  // namespace atacor
