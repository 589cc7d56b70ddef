// Finding the installation medium: the current directory, else the
// installer's own directory; and the installer started from elsewhere.
#include "installer/medium.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/program_run.h"
#include "tests/installer/install_tree.h"

namespace atacor {
namespace {

class Medium : public testing::InstallTree {};

TEST_F(Medium, TheWorkingDirectoryFirstThenTheInstallersOwn) {
  WriteInstallDat("THIS_MEDIA = CD1\n");
  std::filesystem::create_directories(At("elsewhere"));
  std::filesystem::create_directories(At("medium/INSTALL.DAT.d"));
  const std::string medium = At("medium"), elsewhere = At("elsewhere");
  struct Case {
    std::string working, program, found;
    std::vector<std::string> looked;
  };
  const Case cases[] = {
      {medium, elsewhere, medium, {medium}},
      {elsewhere, medium, medium, {elsewhere, medium}},
      {elsewhere, elsewhere, "", {elsewhere}},
      {elsewhere, "", "", {elsewhere}},
      // A directory named INSTALL.DAT is no description file.
      {At("medium/INSTALL.DAT.d"), "", "", {At("medium/INSTALL.DAT.d")}},
  };
  for (const Case& c : cases) {
    MediumSearch search = FindMedium(c.working, c.program);
    EXPECT_EQ(search.directory, c.found) << c.working << " " << c.program;
    EXPECT_EQ(search.looked, c.looked) << c.working << " " << c.program;
  }
  std::string message;
  EXPECT_FALSE(EnterMedium(elsewhere, elsewhere + "/\xE7\xA8\x8B\xE5\xBA\x8F", message));
  EXPECT_NE(message.find("No se encontr\xC3\xB3 INSTALL.DAT"), std::string::npos) << message;
  EXPECT_NE(message.find("  " + elsewhere + "\n  " + elsewhere + "/\xE7\xA8\x8B\xE5\xBA\x8F\n"), std::string::npos)
      << message;
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(medium));
  ASSERT_TRUE(EnterMedium(elsewhere, medium, message));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(medium));
}

#ifdef ATACOR_INSTALL
TEST_F(Medium, TheInstallerInstallsItsOwnMediumFromAnyDirectory) {
  // The installer lies on the medium; the user starts it from another
  // directory and gives a directory relative to where they are.
  std::filesystem::copy_file(ATACOR_INSTALL, At("medium/atacor-install"));
  Write("medium/P/prog", "p");
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\c.conf] [D=@DATA_DIRECTORY]\n");
  std::filesystem::create_directories(At("target/home"));
  const std::string run = "cd " + fixtures::ShellQuote(Target()) + " && ";
  fixtures::ProgramRun installed = fixtures::RunCommand(
      run + fixtures::ShellQuote(At("medium/atacor-install")) + " --unattended --program prog --data home/d", true);
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(Read("target/prog/prog"), "p");
  EXPECT_EQ(Read("target/prog/c.conf"), "D=" + Target() + "/home/d\n");

  // The installer of the build lies on no medium: it says where it looked.
  fixtures::ProgramRun lost =
      fixtures::RunCommand(run + fixtures::ShellQuote(ATACOR_INSTALL) + " --unattended --program prog", true);
  EXPECT_EQ(lost.status, 2);
  EXPECT_NE(lost.err.find("No se encontr\xC3\xB3 INSTALL.DAT"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("  " + Target() + "\n"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("  " + std::filesystem::path(ATACOR_INSTALL).parent_path().string() + "\n"),
            std::string::npos)
      << lost.err;
}
#endif

}  // namespace
}  // namespace atacor
