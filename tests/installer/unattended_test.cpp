// atacor-install --unattended: options, the dialog's directory rules, and the
// program itself run in a scratch medium.
#include "installer/unattended.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "installer/dialogrules.h"
#include "tests/fixtures/program_run.h"
#include "tests/installer/install_tree.h"

namespace atacor {
namespace {

TEST(UnattendedOptions, ParsesRoleDirectoriesAndTheDataAnswer) {
  UnattendedOptions o;
  std::string error;
  ASSERT_TRUE(ParseUnattendedOptions({"--unattended", "--server", "--privileged", "--program", "/opt/a",
                                      "--data", "/srv/d", "--no-data"},
                                     o, error));
  EXPECT_TRUE(o.server);
  EXPECT_TRUE(o.privileged);
  EXPECT_TRUE(o.noData);
  EXPECT_EQ(o.program, "/opt/a");
  EXPECT_EQ(o.data, "/srv/d");
  // Names are kept as their bytes, whatever characters they hold.
  for (const char* name : {"/srv/a\xC3\xB1o", "/home/\xE7\x94\xA8/atacor", "/srv/\xF0\x9F\x8C\xB5", "/srv/\xFF"}) {
    UnattendedOptions named;
    ASSERT_TRUE(ParseUnattendedOptions({"--data", name, "--program", name}, named, error)) << name;
    EXPECT_EQ(named.data, name);
    EXPECT_EQ(named.program, name);
  }

  const std::vector<std::vector<std::string>> bad = {
      {"--unattended", "--program"}, {"--unattended", "--verbose"}, {"--data"}, {"x"}};
  for (const auto& arguments : bad) {
    UnattendedOptions ignored;
    EXPECT_FALSE(ParseUnattendedOptions(arguments, ignored, error)) << arguments.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(UnattendedOptions, DirectoriesFollowTheDialogsRules) {
  struct Case {
    const char* name;
    UnattendedOptions options;
    const char* proposedProgram;
    const char* proposedData;
    const char* program;
    const char* data;
  };
  auto with = [](bool server, std::optional<std::string> program, std::optional<std::string> data) {
    UnattendedOptions o;
    o.server = server;
    o.program = program;
    o.data = data;
    return o;
  };
  const Case cases[] = {
      {"proposed", with(false, {}, {}), "/opt/atacor/", "/srv/datos/", "/opt/atacor", "/srv/datos"},
      {"options win", with(false, "/p\\", "/d"), "/opt/atacor", "/srv/datos", "/p", "/d"},
      {"one separator removed", with(false, "/p//", "/d\\\\"), "", "", "/p/", "/d\\"},
      {"server takes the program directory", with(true, "/p/", "/d"), "", "/srv", "/p", "/p"},
      {"server with the proposed one", with(true, {}, {}), "/opt/a", "/srv", "/opt/a", "/opt/a"},
      {"no program directory", with(false, {}, {}), "", "/srv", "", "/srv"},
      {"a one-letter proposal is not used", with(false, {}, {}), "/", "/", "", "C:"},
      {"server without a program directory copies the edit's design text", with(true, {}, {}), "", "", "",
       "C:"},
  };
  for (const auto& c : cases) {
    UnattendedDirectories d = DirectoriesFor(c.options, c.proposedProgram, c.proposedData);
    EXPECT_EQ(d.program, c.program) << c.name;
    EXPECT_EQ(d.data, c.data) << c.name;
  }
}

TEST(DialogRules, RefreshAndBrowserDirectory) {
  RefreshedState client = RefreshDirectories("C:\\SISTEMA\\", "D:\\DATOS\\", "C:\\SISTEMA\\", false);
  EXPECT_EQ(client.dataEdit, "D:\\DATOS\\");
  EXPECT_EQ(client.dataDirectory, "D:\\DATOS");
  EXPECT_EQ(client.programDirectory, "C:\\SISTEMA");
  EXPECT_TRUE(client.dataControlsEnabled);
  EXPECT_TRUE(client.continueEnabled);
  RefreshedState server = RefreshDirectories("C:\\SISTEMA\\", "D:\\DATOS", "", true);
  EXPECT_EQ(server.dataEdit, "C:\\SISTEMA\\");
  EXPECT_FALSE(server.dataControlsEnabled);
  EXPECT_FALSE(server.continueEnabled);
  // A lone backslash is a directory for enabling, and nothing once removed.
  RefreshedState root = RefreshDirectories("x", "\\", "\\", false);
  EXPECT_TRUE(root.continueEnabled);
  EXPECT_EQ(root.dataDirectory, "");
  EXPECT_EQ(root.programDirectory, "");
  EXPECT_FALSE(RefreshDirectories("x", "", "p", false).continueEnabled);

  const std::pair<const char*, const char*> browser[] = {
      {"C:\\SISTEMA", "C:\\"}, {"C:\\A\\B", "C:\\A"}, {"/home/u/atacor", "/home/u"}, {"/opt", "/"},
      {"atacor", ""},         {"C:\\SISTEMA\\", "C:\\SISTEMA"}};
  for (const auto& [directory, start] : browser) EXPECT_EQ(BrowserDirectoryFor(directory), start) << directory;
}

#ifdef ATACOR_INSTALL
// Runs atacor-install in the current directory; the exit status and stderr.
std::pair<int, std::string> RunInstaller(const std::string& arguments, const std::string& environment = "") {
  const fixtures::ProgramRun run = fixtures::RunCommand("env " + environment + " " +
                                                        fixtures::ShellQuote(ATACOR_INSTALL) + " " + arguments + " 2>&1");
  return {run.status, run.out};
}

class UnattendedProgram : public testing::InstallTree {};

TEST_F(UnattendedProgram, InstallsWithoutAWindowAndWritesBoxesToStderr) {
  Write("medium/P/prog", "p");
  Write("medium/D/data", "d");
  WriteInstallDat(
      "MAIN_FORM_CAPTION = Instalar\n"
      "THIS_MEDIA = A1\n"
      "SYSTEM_DEF_DIRECTORY = " + Target() + "/prog\\\n"
      "DATA_DEF_DIRECTORY = " + Target() + "/datos\n"
      "PFC [CL-NP] [1] [A1] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [SE-WP] [1] [A2] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n"
      "DFC [CL-NP] [1] [A1] [d] [D\\*.*;@DATA_DIRECTORY\\]\n"
      "DFC [SE-WP] [1] [A2] [d] [D\\*.*;@DATA_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\c.conf] [D=@DATA_DIRECTORY]\n"
      "CFG [SE-WP] [1] [@PROGRAMM_DIRECTORY\\c.conf] [D=@DATA_DIRECTORY]\n");
  // No display is needed: the mode creates no window.
  auto [status, output] = RunInstaller("--unattended --no-data");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, "Instalar: \xC2\xBF" "Desea instalar datos?\n"
                    "INSTALACION TERMINADA: Programas instalados en " + Target() + "/prog\n");
  EXPECT_EQ(Read("target/prog/prog"), "p");
  EXPECT_FALSE(Exists("target/datos"));
  EXPECT_EQ(Read("target/prog/c.conf"), "D=" + Target() + "/datos\n");

  std::tie(status, output) = RunInstaller("--unattended --server --privileged --program " + Target() + "/srv/");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output,
            "Instalar: \xC2\xBF" "Desea instalar datos?\n"
            "Cambio de disco de instalacion: Coloque el diskette N\xC2\xBA" "2 en A: para continuar\n"
            "INSTALACION TERMINADA: Programas instalados en " + Target() + "/srv\n"
            "Datos instalados en " + Target() + "/srv\n"
            "SALIR DE INSTALACION: COLOQUE EL DISKETTE DE INSTALACION N\xC2\xBA" "1 EN EL DRIVE A:\n");
  EXPECT_EQ(Files("target/srv"), (std::vector<std::string>{"c.conf", "data", "prog"}));
  EXPECT_EQ(Read("target/srv/c.conf"), "D=" + Target() + "/srv\n");
}

TEST_F(UnattendedProgram, InstallsIntoAccentedAndNonLatinDirectoriesAndHomes) {
  Write("medium/P/prog", "p");
  Write("medium/D/data", "d");
  WriteInstallDat(
      "SYSTEM_DEF_DIRECTORY = ~/atacor\n"
      "DATA_DEF_DIRECTORY = ~/atacor/datos\n"
      "PFC [CL-NP] [1] [CD1] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\;/L]\n"
      "DFC [CL-NP] [1] [CD1] [d] [D\\*.*;@DATA_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  const std::string names[] = {"Jos\xC3\xA9", "\xE7\x94\xA8\xE6\x88\xB7", "\xF0\x9F\x8C\xB5"};
  // The proposed directories under homes whose names are not Latin-1 text.
  for (const std::string& home : names) {
    std::filesystem::create_directories(At(home));
    auto [status, output] = RunInstaller("--unattended", "HOME=" + fixtures::ShellQuote(At(home)));
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(Read(home + "/atacor/prog"), "p") << home;
    EXPECT_EQ(Read(home + "/atacor/datos/data"), "d") << home;
    EXPECT_EQ(Read(home + "/atacor/atacor.conf"), "DATA_DIRECTORY=" + At(home) + "/atacor/datos\n");
  }
  // Directories given on the command line, with accents, CJK and an emoji.
  const std::string program = "target/Evapotranspiraci\xC3\xB3n " + names[1];
  const std::string data = "target/" + names[2] + " a\xC3\xB1o";
  auto [status, output] = RunInstaller("--unattended --program " + fixtures::ShellQuote(At(program)) +
                                       " --data " + fixtures::ShellQuote(At(data)));
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(Read(program + "/prog"), "p");
  EXPECT_EQ(Read(data + "/data"), "d");
  EXPECT_EQ(Read(program + "/atacor.conf"), "DATA_DIRECTORY=" + At(data) + "\n");
}

TEST_F(UnattendedProgram, AReadOnlyMediumKeepsTheCopyLogInTheProgramDirectory) {
  const std::string user = fixtures::AsUnprivilegedUser();
  if (user.empty()) GTEST_SKIP() << "needs root and setpriv to run the installer as a user";
  Write("medium/P/prog", "p");
  Write("medium/COPYLOG.TXT", "COPY from an earlier installation\n");
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\;/nL]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\c.conf] [D=@DATA_DIRECTORY]\n");
  namespace fs = std::filesystem;
  fs::permissions(root_, fs::perms::all);
  fs::permissions(At("target"), fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(At("medium"))) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
  }
  fs::permissions(At("medium"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  auto [status, output] =
      RunInstaller("--unattended --program " + Target() + "/prog --data " + Target() + "/d",
                   "HOME=" + Target() + " " + user);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("INCOMPLETA"), std::string::npos) << output;
  EXPECT_EQ(Read("target/prog/COPYLOG.TXT"), "COPY " + At("medium/P/prog") + "  TO " + Target() + "/prog/prog\n");
  EXPECT_EQ(Read("medium/COPYLOG.TXT"), "COPY from an earlier installation\n");
  EXPECT_NE(output.find("Registro de copias: " + Target() + "/prog/COPYLOG.TXT\n"), std::string::npos) << output;
  EXPECT_EQ(Read("target/prog/c.conf"), "D=" + Target() + "/d\n");
}

TEST_F(UnattendedProgram, ADirectoryTheUserCannotWriteInStopsTheInstallationBeforeItStarts) {
  // The user may write the file but not its directory: "@DELETE" could not
  // remove it, and appending to it would leave the old line beside the new.
  const std::string user = fixtures::AsUnprivilegedUser();
  if (user.empty()) GTEST_SKIP() << "needs root and setpriv to run the installer as a user";
  WriteInstallDat(
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [@DELETE]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  Write("target/prog/atacor.conf", "DATA_DIRECTORY=/old\n");
  namespace fs = std::filesystem;
  fs::permissions(At("target/prog/atacor.conf"), fs::perms::all);
  auto [status, output] = RunInstaller("--unattended --program " + Target() + "/prog --data " + Target() + "/d",
                                       "HOME=" + Target() + " " + user);
  EXPECT_EQ(status, 2) << output;
  EXPECT_NE(output.find("INSTALACION NO INICIADA: No se puede instalar en los directorios elegidos; no se copi\xC3\xB3 "
                        "nada:\nno se puede escribir en el directorio " + Target() + "/prog\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(Read("target/prog/atacor.conf"), "DATA_DIRECTORY=/old\n");
}

TEST_F(UnattendedProgram, AMissingParentIsFoundBeforeAnythingIsCopied) {
  // The proposed data directory lies in the proposed program directory; only
  // the program directory is changed.
  Write("medium/P/prog", "p");
  Write("medium/D/data", "d");
  WriteInstallDat(
      "SYSTEM_DEF_DIRECTORY = ~/atacor\n"
      "DATA_DEF_DIRECTORY = ~/atacor/datos\n"
      "PFC [CL-NP] [1] [CD1] [p] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n"
      "DFC [CL-NP] [1] [CD1] [d] [D\\*.*;@DATA_DIRECTORY\\;/S]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  std::filesystem::create_directories(At("home"));
  const std::string home = "HOME=" + fixtures::ShellQuote(At("home"));
  auto [status, output] = RunInstaller("--unattended --program " + Target() + "/otro", home);
  EXPECT_EQ(status, 2) << output;
  EXPECT_NE(output.find("no existe el directorio " + At("home") + "/atacor, en el que se crear\xC3\xAD" "a " +
                        At("home") + "/atacor/datos\n"),
            std::string::npos)
      << output;
  EXPECT_TRUE(Files("target").empty());
  // Without the data, nothing is missing; with the defaults, the program
  // directory is made before the data directory inside it.
  std::tie(status, output) = RunInstaller("--unattended --no-data --program " + Target() + "/otro", home);
  EXPECT_EQ(status, 0) << output;
  std::tie(status, output) = RunInstaller("--unattended", home);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(Read("home/atacor/datos/data"), "d");
}

TEST_F(UnattendedProgram, ExitStatusForBadOptionsMissingDirectoryAndFailures) {
  auto version = RunInstaller("--version");
  EXPECT_EQ(version.first, 0);
  EXPECT_EQ(version.second.rfind("atacor-install ", 0), 0u) << version.second;
  EXPECT_EQ(RunInstaller("--unattended --program /x").first, 2);  // no INSTALL.DAT
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [p] [NADA\\*.*;@PROGRAMM_DIRECTORY\\]\n");
  EXPECT_EQ(RunInstaller("--unattended --bogus").first, 2);
  auto [status, output] = RunInstaller("--unattended");
  EXPECT_EQ(status, 2);
  EXPECT_NE(output.find("no program directory"), std::string::npos) << output;
  std::tie(status, output) = RunInstaller("--unattended --program " + Target() + "/p");
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("atacor-install: no se pudo leer el directorio NADA\\"), std::string::npos) << output;
  EXPECT_NE(output.find("INSTALACION INCOMPLETA: "), std::string::npos) << output;
}
#endif

}  // namespace
}  // namespace atacor
