// The user's menu entry: the Exec quoting of desktop entries (reserved
// characters escaped), the template's keys made to name the installed program, and
// the entry an installation writes.
#include "installer/menuentry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "installer/procedure.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/installer/install_tree.h"

namespace atacor {
namespace {

TEST(MenuEntry, ExecArgumentsAreQuotedAndEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/atacor/atacor", "\"/opt/atacor/atacor\""},
      {"/home/u/A\xC3\xB1o programas/atacor", "\"/home/u/A\xC3\xB1o programas/atacor\""},
      {"/home/\xE7\x94\xA8\xE6\x88\xB7/\xF0\x9F\x8C\xB5/atacor", "\"/home/\xE7\x94\xA8\xE6\x88\xB7/\xF0\x9F\x8C\xB5/atacor\""},
      {"/a\"b", "\"/a\\\\\"b\""},        // \" in the argument, its backslash escaped in the string
      {"/a$b`c", "\"/a\\\\$b\\\\`c\""},
      {"/a\\b", "\"/a\\\\\\\\b\""},
      {"/100%/x", "\"/100%%/x\""},
  };
  for (const auto& [path, quoted] : cases) EXPECT_EQ(DesktopExecArgument(path), quoted) << path;
  EXPECT_EQ(UserApplicationsDirectory("/x/datos", "/home/u"), "/x/datos/applications");
  EXPECT_EQ(UserApplicationsDirectory("relativo", "/home/u"), "/home/u/.local/share/applications");
  EXPECT_EQ(UserApplicationsDirectory("", "/home/u"), "/home/u/.local/share/applications");
  EXPECT_EQ(UserApplicationsDirectory("", ""), "");
}

TEST(MenuEntry, TheTemplateNamesTheInstalledProgramAndIcon) {
  const std::string templ =
      "[Desktop Entry]\nName=Atacor\nExec=atacor %F\nTryExec=atacor\nIcon=atacor\n"
      "[Desktop Action otro]\nExec=/usr/bin/otro\n";
  auto entry = MenuEntryFor(templ, "/home/jos\xC3\xA9/mis programas", "/home/jos\xC3\xA9/mis programas/atacor.svg");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(*entry,
            "[Desktop Entry]\nName=Atacor\nExec=\"/home/jos\xC3\xA9/mis programas/atacor\" %F\n"
            "TryExec=/home/jos\xC3\xA9/mis programas/atacor\nIcon=/home/jos\xC3\xA9/mis programas/atacor.svg\n"
            "[Desktop Action otro]\nExec=/usr/bin/otro\n");
  EXPECT_EQ(MenuEntryFor(templ, "/x", "")->find("Icon=atacor\n") != std::string::npos, true);
  EXPECT_EQ(MenuEntryFor(templ, "/a\nb", ""), std::nullopt);
  EXPECT_EQ(MenuEntryProgram(templ), "atacor");
  EXPECT_EQ(MenuEntryIcon(templ), "atacor");
}

class MenuEntryInstallation : public testing::InstallTree {};

TEST_F(MenuEntryInstallation, IsWrittenForTheUserWhenTheProgramIsInstalled) {
  Write("medium/P/atacor", "#!/bin/sh\n");
  std::filesystem::permissions(At("medium/P/atacor"), std::filesystem::perms::owner_all);
  Write("medium/P/atacor.svg", "<svg/>");
  Write("medium/MENU/cl.atacor.Atacor.desktop",
        "[Desktop Entry]\nType=Application\nName=Atacor\nExec=atacor\nIcon=atacor\nTerminal=false\n"
        "Categories=Science;Geography;\n");
  const std::string program = "target/Programas a\xC3\xB1o \xE7\xA8\x8B\xE5\xBA\x8F";
  for (bool withProgram : {false, true}) {
    WriteInstallDat(std::string("MENU_ENTRY = MENU\\cl.atacor.Atacor.desktop\n") +
                    (withProgram ? "PFC [CL-NP] [1] [CD1] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n" : ""));
    RecordingUi ui;
    ui.yesNoReplies = {true};
    Installation installation(ReadInstallSettings("INSTALL.DAT", ""), ui);
    installation.echoFailures = false;
    installation.programDirectory = withProgram ? At(program) : Target();
    installation.dataDirectory = At("target/d");
    installation.applicationsDirectory = At("home/.local/share/applications");
    installation.RunInstallation();
    EXPECT_TRUE(installation.Failures().empty());
    const std::string entry = "home/.local/share/applications/cl.atacor.Atacor.desktop";
    if (!withProgram) {
      // Nothing to start: no entry, and a note that says why.
      EXPECT_FALSE(Exists(entry));
      ASSERT_EQ(installation.Notes().size(), 1u);
      EXPECT_NE(installation.Notes()[0].find("atacor no est\xC3\xA1 en " + Target()), std::string::npos);
      continue;
    }
    EXPECT_TRUE(installation.Notes().empty());
    EXPECT_EQ(Read(entry), "[Desktop Entry]\nType=Application\nName=Atacor\nExec=\"" + At(program) +
                               "/atacor\"\nIcon=" + At(program) + "/atacor.svg\nTerminal=false\n"
                               "Categories=Science;Geography;\n");
    EXPECT_NE(ui.messages.back().text.find("Entrada del men\xC3\xBA: " + At(entry) + "\n"), std::string::npos);
    if (fixtures::RunCommand("command -v desktop-file-validate >/dev/null").status == 0) {
      fixtures::ProgramRun valid = fixtures::RunCommand("desktop-file-validate " + fixtures::ShellQuote(At(entry)), true);
      EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
      EXPECT_EQ(valid.out + valid.err, "");
    }
  }
}

}  // namespace
}  // namespace atacor
