// The installation procedure over real files in a scratch tree: roles, the
// data question, diskette prompts, copying with its options, the copy log,
// configuration records and the failures that are reported.
#include "installer/procedure.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>

#include "platform/savefile.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/small_filesystem.h"
#include "tests/installer/install_tree.h"

namespace atacor {
namespace {

namespace fs = std::filesystem;

// Keeps what the procedure shows in the dialog, with the number of message
// boxes seen so far at each step.
class RecordingView : public InstallerView {
 public:
  explicit RecordingView(const RecordingUi& ui) : ui_(ui) {}
  void ShowAction(const std::string& d) override {
    events.push_back("show " + d + " @" + std::to_string(ui_.messages.size()));
  }
  void EndAction() override { events.push_back("end"); }
  void CloseDialog() override { events.push_back("close"); }
  std::vector<std::string> events;

 private:
  const RecordingUi& ui_;
};

class Procedure : public testing::InstallTree {
 protected:
  // An installation over the medium's INSTALL.DAT into target/prog and target/data.
  std::unique_ptr<Installation> Make(bool server = false, bool privileged = false) {
    auto installation = std::make_unique<Installation>(ReadInstallSettings("INSTALL.DAT", ""), ui, &view);
    installation->server = server;
    installation->privileged = privileged;
    installation->programDirectory = Target() + "/prog";
    installation->dataDirectory = Target() + "/data";
    installation->echoFailures = false;
    return installation;
  }
  // The boxes shown, but the one at the end of a complete installation.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) {
      if (m.caption != "INSTALACION TERMINADA") texts.push_back(m.caption + "|" + m.text);
    }
    return texts;
  }

  RecordingUi ui;
  RecordingView view{ui};
};

const std::string kQuestion = "|\xBF" "Desea instalar datos?";

TEST_F(Procedure, CarriesOutOnlyTheRecordsOfTheRoleInAnyLetterCase) {
  Write("medium/P/a.txt", "a");
  Write("medium/P/b.txt", "b");
  Write("medium/P/c.txt", "c");
  Write("medium/P/d.txt", "d");
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [uno] [P\\a.txt;@PROGRAMM_DIRECTORY\\]\n"
      "pfc [cl-np] [1] [CD1] [dos] [P\\b.txt;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [CL-WP] [1] [CD1] [tres] [P\\c.txt;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [SE-NP] [1] [CD1] [cuatro] [P\\d.txt;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [CL-NP] [1] [CD1] [cinco]\n");
  auto installation = Make();
  installation->CopyPass(true);
  EXPECT_EQ(Files("target/prog"), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(view.events, (std::vector<std::string>{"show uno @0", "end", "show dos @0", "end"}));
  EXPECT_TRUE(installation->Failures().empty());

  auto server = Make(true, true);
  WriteInstallDat("PFC [se-wp] [1] [CD1] [x] [P\\c.txt;@DATA_DIRECTORY\\]\n");
  server->CopyPass(true);
  EXPECT_EQ(Files("target/data"), (std::vector<std::string>{"c.txt"}));
}

TEST_F(Procedure, NoToTheDataQuestionSkipsOnlyDataRecords) {
  Write("medium/P/prog.bin", "p");
  Write("medium/D/data.dat", "d");
  WriteInstallDat(
      "MAIN_FORM_CAPTION = Instalar\n"
      "PFC [CL-NP] [1] [CD1] [programas] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n"
      "DFC [CL-NP] [1] [CD1] [datos] [D\\*.*;@DATA_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  for (bool yes : {false, true}) {
    fs::remove_all(Target());
    fs::create_directories(Target());
    ui.messages.clear();
    ui.yesNoReplies = {yes};
    view.events.clear();
    auto installation = Make();
    installation->RunInstallation();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Instalar" + kQuestion});
    EXPECT_EQ(Read("target/prog/prog.bin"), "p");
    EXPECT_EQ(Exists("target/data/data.dat"), yes);
    EXPECT_EQ(Read("target/prog/atacor.conf"), "DATA_DIRECTORY=" + Target() + "/data\n");
    EXPECT_EQ(view.events.back(), "close");
  }
}

TEST_F(Procedure, AsksForEachNewDisketteAndForTheFirstAtTheEnd) {
  Write("medium/D1/a", "a");
  Write("medium/D2/b", "b");
  WriteInstallDat(
      "THIS_MEDIA = A1\n"
      "PFC [CL-NP] [1] [A1] [uno] [A:\\D1\\a;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [CL-NP] [1] [a1] [dos] [A:\\D1\\a;@DATA_DIRECTORY\\]\n"
      "PFC [CL-NP] [1] [A2] [tres] [A:\\D2\\b;@PROGRAMM_DIRECTORY\\]\n");
  ui.yesNoReplies = {true};
  auto installation = Make();
  installation->RunInstallation();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            kQuestion,
                            "Cambio de disco de instalacion|Coloque el diskette N\xBA" "2 en A: para continuar\n",
                            "SALIR DE INSTALACION|COLOQUE EL DISKETTE DE INSTALACION N\xBA" "1 EN EL DRIVE A:"}));
  EXPECT_EQ(view.events, (std::vector<std::string>{"show uno @1", "end", "show dos @1", "end", "show tres @2",
                                                   "end", "close"}));
  EXPECT_EQ(Read("target/prog/b"), "b");
  EXPECT_TRUE(installation->Failures().empty());
}

TEST_F(Procedure, CdMediaNeverPrompt) {
  Write("medium/X/a", "a");
  struct Case {
    const char* thisMedia;
    std::vector<std::string> records;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"CD1", {"CD1", "CD1", "CD2"}, {kQuestion}},
      // A diskette record prompts, but the medium CD1 needs no last prompt.
      {"cd1", {"CD1", "A2", "A2"}, {kQuestion, "Cambio de disco de instalacion|Coloque el diskette N\xBA" "2 en A: para continuar\n"}},
      // Back on the first diskette at the end: no last prompt either.
      {"A1", {"A2", "A1"}, {kQuestion, "Cambio de disco de instalacion|Coloque el diskette N\xBA" "2 en A: para continuar\n",
                        "Cambio de disco de instalacion|Coloque el diskette N\xBA" "1 en A: para continuar\n"}},
  };
  for (const auto& c : cases) {
    std::string dat = std::string("THIS_MEDIA = ") + c.thisMedia + "\n";
    for (const auto& medium : c.records) {
      dat += "PFC [CL-NP] [1] [" + medium + "] [r] [X\\a;@PROGRAMM_DIRECTORY\\;/O]\n";
    }
    WriteInstallDat(dat);
    ui.messages.clear();
    ui.yesNoReplies = {true};
    auto installation = Make();
    installation->RunInstallation();
    EXPECT_EQ(Messages(), c.messages) << c.thisMedia << " " << c.records.size();
  }
}

TEST_F(Procedure, RecursiveCopyOverwritesAndLogsEveryFile) {
  Write("medium/PROG/x.exe", "new x");
  Write("medium/PROG/SUB/y.dat", "y");
  Write("medium/PROG/SUB/DEEP/z.txt", "z");
  Write("target/prog/x.exe", "old x");
  WriteInstallDat("PFC [CL-NP] [1] [A1] [p] [A:\\PROG\\*.*;@PROGRAMM_DIRECTORY\\;/S/O/L]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Read("target/prog/x.exe"), "new x");
  EXPECT_EQ(Read("target/prog/SUB/y.dat"), "y");
  EXPECT_EQ(Read("target/prog/SUB/DEEP/z.txt"), "z");
  // The log names the files copied as they are on disk: absolute paths.
  const std::string m = At("medium/PROG"), p = Target() + "/prog";
  EXPECT_EQ(Read("medium/COPYLOG.TXT"),
            "COPY " + m + "/x.exe  TO " + p + "/x.exe\n"
            "COPY " + m + "/SUB/y.dat  TO " + p + "/SUB/y.dat\n"
            "COPY " + m + "/SUB/DEEP/z.txt  TO " + p + "/SUB/DEEP/z.txt\n");
  EXPECT_TRUE(installation->Failures().empty());
}

TEST_F(Procedure, WithoutOverwriteAnExistingFileIsKeptSilently) {
  Write("medium/PROG/x.exe", "new x");
  Write("medium/PROG/w.exe", "w");
  Write("target/prog/x.exe", "old x");
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [p] [PROG\\*.EXE;@PROGRAMM_DIRECTORY\\;/L]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Read("target/prog/x.exe"), "old x");
  EXPECT_EQ(Read("target/prog/w.exe"), "w");
  EXPECT_EQ(Read("medium/COPYLOG.TXT"), "COPY " + At("medium/PROG/w.exe") + "  TO " + Target() + "/prog/w.exe\n");
  EXPECT_TRUE(installation->Failures().empty());
}

TEST_F(Procedure, NewLogKeepsOnlyItsRecordAndTheOnesAfter) {
  Write("medium/COPYLOG.TXT", "COPY old  TO older\n");
  Write("medium/P/a", "a");
  Write("medium/P/b", "b");
  Write("medium/P/c", "c");
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [a] [P\\a;@PROGRAMM_DIRECTORY\\;/L]\n"
      "PFC [CL-NP] [1] [CD1] [b] [P\\b;@PROGRAMM_DIRECTORY\\;/nL]\n"
      "PFC [CL-NP] [1] [CD1] [c] [P\\c;@PROGRAMM_DIRECTORY\\;/l]\n");
  Make()->CopyPass(false);
  const std::string m = At("medium/P"), p = Target() + "/prog";
  EXPECT_EQ(Read("medium/COPYLOG.TXT"), "COPY " + m + "/b  TO " + p + "/b\nCOPY " + m + "/c  TO " + p + "/c\n");
}

// The copy log is saved whole or not at all: when the disk fills (a file
// size limit stands in for it) the earlier log stays as it was, not cut
// after part of a line, and a note says so; the files are copied all the same.
TEST_F(Procedure, ACopyLogThatCannotBeWrittenKeepsTheEarlierOne) {
  const std::string earlier = "COPY old  TO older\n";
  Write("medium/COPYLOG.TXT", earlier);
  Write("medium/P/a", "a");
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [a] [P\\a;@PROGRAMM_DIRECTORY\\;/L]\n");
  auto installation = Make();
  // Room for the copied byte, not for the log's new line.
  ASSERT_TRUE(fixtures::WithFileSizeLimit(earlier.size() + 10, [&] { installation->CopyPass(false); }));
  EXPECT_EQ(Read("target/prog/a"), "a");
  EXPECT_EQ(Read("medium/COPYLOG.TXT"), earlier);
  EXPECT_EQ(Files("medium"), (std::vector<std::string>{"COPYLOG.TXT", "INSTALL.DAT", "P"}));
  EXPECT_TRUE(installation->Failures().empty());
  ASSERT_EQ(installation->Notes().size(), 1u);
  EXPECT_EQ(installation->Notes()[0],
            "no se pudo escribir el registro de copias " + At("medium/COPYLOG.TXT") + ": File too large");
}

TEST_F(Procedure, ConfigRecordsDeleteAndAppendInFileOrder) {
  Write("target/prog/old.conf", "stale\n");
  Write("target/prog/app.conf", "first=1\n");
  WriteInstallDat(
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\old.conf] [@DELETE]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\app.conf] [DATOS=@DATA_DIRECTORY\\MAPAS]\n"
      "CFG [CL-WP] [1] [@PROGRAMM_DIRECTORY\\app.conf] [otro rol]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\app.conf] [PROG=@PROGRAMM_DIRECTORY]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\new.conf] [x @DELETE y]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\three.conf]\n");
  auto installation = Make();
  installation->ConfigPass();
  EXPECT_FALSE(Exists("target/prog/old.conf"));
  EXPECT_FALSE(Exists("target/prog/new.conf"));
  EXPECT_FALSE(Exists("target/prog/three.conf"));
  EXPECT_EQ(Read("target/prog/app.conf"),
            "first=1\nDATOS=" + Target() + "/data\\MAPAS\nPROG=" + Target() + "/prog\n");
  EXPECT_TRUE(installation->Failures().empty());
}

TEST_F(Procedure, AHomeDirectoryTypedAsTildeIsWrittenOut) {
  Write("medium/P/a", "a");
  fs::create_directories(At("home"));
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [x] [P\\a;@PROGRAMM_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\c.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  Installation installation(ReadInstallSettings("INSTALL.DAT", ""), ui, &view, At("home"));
  installation.echoFailures = false;
  installation.programDirectory = "~/atacor";
  installation.dataDirectory = "~";
  installation.CopyPass(false);
  installation.ConfigPass();
  EXPECT_EQ(Read("home/atacor/a"), "a");
  EXPECT_EQ(Read("home/atacor/c.conf"), "DATA_DIRECTORY=" + At("home") + "\n");
  EXPECT_TRUE(installation.Failures().empty());
}

// Names with accents, a CJK name and an emoji, for directories and files.
const std::string kAccented = "Datos de evapotranspiraci\xC3\xB3n";
const std::string kCjk = "\xE6\x95\xB0\xE6\x8D\xAE";
const std::string kEmoji = "\xF0\x9F\x8C\xB5";

TEST_F(Procedure, NamesAreTheFileSystemsBytesEverywhere) {
  // INSTALL.DAT is Latin-1: "\xF3" and "\xF1" name the UTF-8 entries on disk.
  Write("medium/Programaci\xC3\xB3n/a\xC3\xB1o.txt", "ano");
  Write("medium/Programaci\xC3\xB3n/" + kCjk + ".dat", "cjk");
  Write("medium/Programaci\xC3\xB3n/" + kEmoji + ".txt", "emoji");
  Write("medium/Programaci\xC3\xB3n/SUB " + kCjk + "/\xC3\x91" + "andu.txt", "deep");
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [p] [Programaci\xF3n\\*.*;@PROGRAMM_DIRECTORY\\;/S/L]\n"
      "DFC [CL-NP] [1] [CD1] [d] [Programaci\xF3n\\a\xF1o.txt;@DATA_DIRECTORY\\;/L]\n"
      "DFC [CL-NP] [1] [CD1] [d] [Programaci\xF3n\\?.txt;@DATA_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n"
      "CFG [CL-NP] [1] [@DATA_DIRECTORY\\le\xED" "do.conf] [nota=a\xF1o]\n");
  const std::string program = "target/" + kAccented + " " + kCjk;
  const std::string data = "target/" + kEmoji + " a\xC3\xB1o";
  ui.yesNoReplies = {true};
  auto installation = Make();
  installation->programDirectory = At(program);
  installation->dataDirectory = At(data);
  installation->RunInstallation();
  EXPECT_TRUE(installation->Failures().empty()) << installation->Failures()[0];
  EXPECT_EQ(Read(program + "/a\xC3\xB1o.txt"), "ano");
  EXPECT_EQ(Read(program + "/" + kCjk + ".dat"), "cjk");
  EXPECT_EQ(Read(program + "/" + kEmoji + ".txt"), "emoji");
  EXPECT_EQ(Read(program + "/SUB " + kCjk + "/\xC3\x91" + "andu.txt"), "deep");
  EXPECT_EQ(Read(data + "/a\xC3\xB1o.txt"), "ano");
  // "?" is one character, however many bytes it takes.
  EXPECT_EQ(Read(data + "/" + kEmoji + ".txt"), "emoji");
  EXPECT_EQ(Read(program + "/atacor.conf"), "DATA_DIRECTORY=" + At(data) + "\n");
  EXPECT_EQ(Read(data + "/le\xC3\xAD" "do.conf"), "nota=a\xC3\xB1o\n");
  const std::string log = Read("medium/COPYLOG.TXT");
  EXPECT_NE(log.find("COPY " + At("medium/Programaci\xC3\xB3n/" + kCjk + ".dat") + "  TO " + At(program) + "/" +
                     kCjk + ".dat\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("TO " + At(data) + "/a\xC3\xB1o.txt\n"), std::string::npos) << log;
  EXPECT_EQ(log.find('\\'), std::string::npos) << log;
}

TEST_F(Procedure, FailuresNameFilesInUtf8) {
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [x] [" + std::string("NADA\xF1\\*.*") + ";@PROGRAMM_DIRECTORY\\]\n");
  ui.yesNoReplies = {true};
  auto installation = Make();
  installation->programDirectory = At("target/" + kCjk);
  installation->RunInstallation();
  ASSERT_EQ(installation->Failures().size(), 1u);
  EXPECT_EQ(installation->Failures()[0].rfind("no se pudo leer el directorio NADA\xC3\xB1\\", 0), 0u)
      << installation->Failures()[0];
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.messages[1].utf8);
  EXPECT_NE(ui.messages[1].text.find("NADA\xC3\xB1\\"), std::string::npos);
}

TEST_F(Procedure, RelativeDirectoriesAreWrittenAbsolute) {
  Write("medium/P/a", "a");
  fs::create_directories(At("start"));
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [x] [P\\a;@PROGRAMM_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  auto installation = Make();
  installation->launchDirectory = At("start");
  installation->programDirectory = "../target/inst";
  installation->dataDirectory = "inst\\datos";
  installation->CopyPass(false);
  installation->ConfigPass();
  EXPECT_TRUE(installation->Failures().empty());
  EXPECT_EQ(Read("target/inst/a"), "a");
  EXPECT_EQ(Read("target/inst/atacor.conf"), "DATA_DIRECTORY=" + At("start/inst/datos") + "\n");
}

// Runs the configuration records while files may grow to at most limit bytes
// (a full disk: writes beyond it fail).
void ConfigPassWithFileSizeLimit(Installation& installation, rlim_t limit) {
  ASSERT_TRUE(fixtures::WithFileSizeLimit(limit, [&] { installation.ConfigPass(); }));
}

TEST_F(Procedure, AConfigurationIsWrittenWholeOrNotAtAll) {
  WriteInstallDat(
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [@DELETE]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\atacor.conf] [DATA_DIRECTORY=@DATA_DIRECTORY]\n");
  fs::create_directories(At("target/prog"));
  // The disk fills during the first installation: no file, not an empty one.
  auto first = Make();
  ConfigPassWithFileSizeLimit(*first, 8);
  EXPECT_FALSE(Exists("target/prog/atacor.conf"));
  EXPECT_EQ(Files("target/prog"), std::vector<std::string>{});
  ASSERT_EQ(first->Failures().size(), 1u);
  EXPECT_EQ(first->Failures()[0].rfind("no se pudo escribir el archivo de configuraci\xC3\xB3n " + Target() +
                                           "/prog\\atacor.conf: File too large",
                                       0),
            0u)
      << first->Failures()[0];
  // Over an earlier one: the earlier one stays as it was.
  Write("target/prog/atacor.conf", "DATA_DIRECTORY=/old\n");
  fs::permissions(At("target/prog/atacor.conf"), fs::perms::owner_read | fs::perms::owner_write);
  auto again = Make();
  ConfigPassWithFileSizeLimit(*again, 8);
  EXPECT_EQ(Read("target/prog/atacor.conf"), "DATA_DIRECTORY=/old\n");
  EXPECT_EQ(again->Failures().size(), 1u);
  // With room, "@DELETE" and the line replace it in one step, keeping its mode.
  auto done = Make();
  done->ConfigPass();
  EXPECT_TRUE(done->Failures().empty());
  EXPECT_EQ(Read("target/prog/atacor.conf"), "DATA_DIRECTORY=" + Target() + "/data\n");
  EXPECT_EQ(fs::status(At("target/prog/atacor.conf")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Files("target/prog"), std::vector<std::string>{"atacor.conf"});
}

TEST_F(Procedure, AConfigurationBehindALinkIsWrittenThroughIt) {
  Write("elsewhere/real.conf", "first=1\n");
  fs::create_directories(At("target/prog"));
  fs::create_symlink(At("elsewhere/real.conf"), At("target/prog/app.conf"));
  WriteInstallDat("CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\app.conf] [second=2]\n");
  auto installation = Make();
  installation->ConfigPass();
  EXPECT_TRUE(installation->Failures().empty());
  EXPECT_TRUE(fs::is_symlink(At("target/prog/app.conf")));
  EXPECT_EQ(Read("elsewhere/real.conf"), "first=1\nsecond=2\n");
}

TEST_F(Procedure, TemporariesOfAnInterruptedInstallationAreRemoved) {
  auto T = [](const char* rest) { return std::string(kTemporaryPrefix) + rest; };
  Write("medium/P/a", "a");
  Write("target/prog/" + T("Xa1b2C"), "half a copy");
  Write("target/data/" + T("Zz9y8x"), "half a configuration");
  Write("target/prog/" + T("at-work"), "another installer's copy");
  Write("target/prog/" + T("notes"), "");
  fs::create_directories(At("target/prog/" + T("dir")));
  // Another installer at work holds its temporary locked.
  int held = ::open(At("target/prog/" + T("at-work")).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [x] [P\\a;@PROGRAMM_DIRECTORY\\]\n"
      "CFG [CL-NP] [1] [@DATA_DIRECTORY\\c.conf] [x=1]\n");
  auto installation = Make();
  installation->CopyPass(false);
  installation->ConfigPass();
  ::close(held);
  EXPECT_TRUE(installation->Failures().empty());
  EXPECT_EQ(Files("target/prog"),
            (std::vector<std::string>{T("at-work"), T("dir"), "a"}));
  EXPECT_EQ(Files("target/data"), std::vector<std::string>{"c.conf"});
}

TEST_F(Procedure, ConfigFileThatCannotBeOpenedIsReported) {
  WriteInstallDat("CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\missing\\app.conf] [x]\n");
  auto installation = Make();
  installation->ConfigPass();
  ASSERT_EQ(installation->Failures().size(), 1u);
  EXPECT_NE(installation->Failures()[0].find("missing\\app.conf"), std::string::npos);
}

TEST_F(Procedure, ACopyThatFailsHalfWayLeavesTheOldFileIntact) {
  Write("medium/P/big.dat", std::string(256 * 1024, 'n'));
  Write("target/prog/big.dat", "old contents");
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [p] [P\\big.dat;@PROGRAMM_DIRECTORY\\;/O/L]\n");
  auto installation = Make();
  // Writes beyond 64 KiB fail (EFBIG) while the copy runs.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  installation->CopyPass(false);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(Read("target/prog/big.dat"), "old contents");
  EXPECT_EQ(Files("target/prog"), std::vector<std::string>{"big.dat"});  // no temporary file left
  EXPECT_FALSE(Exists("medium/COPYLOG.TXT"));
  ASSERT_EQ(installation->Failures().size(), 1u);
  EXPECT_NE(installation->Failures()[0].find("no se pudo copiar P\\big.dat"), std::string::npos);
}

// An entry whose name starts with "@link:" is stored as a symbolic link.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [given, bytes] : entries) {
    bool link = given.rfind("@link:", 0) == 0;
    std::string name = link ? given.substr(6) : given;
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << name;
    if (link) {
      ASSERT_EQ(zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16),
                0);
    }
  }
  ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(Procedure, UnpackingRefusesEntriesOutsideTheDestination) {
  fs::create_directories(At("medium/ARCH"));
  const std::string absolute = At("outside/abs.txt");
  WriteZip(At("medium/ARCH/pack.zip"), {{"sub/ok.txt", "ok"},
                                        {"../x.txt", "climbed"},
                                        {absolute, "absolute"},
                                        {"a\\..\\..\\y.txt", "climbed"},
                                        {"C:\\z.txt", "drive"},
                                        {"@link:escape", At("outside")},
                                        {"top.txt", "top"}});
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [zip] [ARCH\\pack.zip;@PROGRAMM_DIRECTORY\\;/U]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Read("target/prog/sub/ok.txt"), "ok");
  EXPECT_EQ(Read("target/prog/top.txt"), "top");
  EXPECT_FALSE(Exists("target/x.txt"));
  EXPECT_FALSE(Exists("target/y.txt"));
  EXPECT_FALSE(Exists("outside/abs.txt"));
  EXPECT_EQ(Files("target"), std::vector<std::string>{"prog"});
  EXPECT_EQ(Files("target/prog"), (std::vector<std::string>{"pack.zip", "sub", "top.txt"}));
  EXPECT_EQ(installation->Failures().size(), 5u);
  for (const auto& f : installation->Failures()) EXPECT_NE(f.find("rechazada"), std::string::npos) << f;
}

TEST_F(Procedure, UnpackingOverwritesAndReportsADamagedArchive) {
  fs::create_directories(At("medium/ARCH"));
  WriteZip(At("medium/ARCH/pack.zip"), {{"dir/f.txt", "new"}});
  Write("medium/ARCH/bad.zip", "PK\x03\x04 not really an archive");
  Write("target/prog/dir/f.txt", "old");
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [zip] [ARCH\\*.zip;@PROGRAMM_DIRECTORY\\;/U]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Read("target/prog/dir/f.txt"), "new");
  ASSERT_GE(installation->Failures().size(), 1u);
  EXPECT_NE(installation->Failures()[0].find("no se pudo leer el archivo comprimido"), std::string::npos);
}

TEST_F(Procedure, AnUnpackingToolInTheCurrentDirectoryIsStartedInstead) {
  fs::create_directories(At("medium/ARCH"));
  WriteZip(At("medium/ARCH/pack.zip"), {{"f.txt", "f"}});
  Write("medium/PKUNZIP.EXE", "#!/bin/sh\necho \"$@\" > pkunzip-args.txt\n");
  fs::permissions(At("medium/PKUNZIP.EXE"), fs::perms::owner_all);
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [zip] [ARCH\\pack.zip;@PROGRAMM_DIRECTORY\\;/U]\n");
  Make()->CopyPass(false);
  EXPECT_EQ(Read("medium/pkunzip-args.txt"), "-d -o " + Target() + "/prog/pack.zip\n");
  EXPECT_FALSE(Exists("target/prog/f.txt"));
}

TEST_F(Procedure, RunsCopiedExecutablesOnlyWhenTheyCanRun) {
  Write("medium/P/SETUP.EXE", "#!/bin/sh\necho ran > setup-ran.txt\n");
  fs::permissions(At("medium/P/SETUP.EXE"), fs::perms::owner_all);
  Write("medium/P/INFO.EXE", "#!/bin/sh\necho ran > info-ran.txt\n");
  Write("medium/P/tool.sh", "#!/bin/sh\necho ran > tool-ran.txt\n");
  fs::permissions(At("medium/P/tool.sh"), fs::perms::owner_all);
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [x] [P\\*.*;@PROGRAMM_DIRECTORY\\;/X]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Read("medium/setup-ran.txt"), "ran\n");
  EXPECT_FALSE(Exists("medium/info-ran.txt"));
  EXPECT_FALSE(Exists("medium/tool-ran.txt"));
  EXPECT_TRUE(installation->Failures().empty());
}

TEST_F(Procedure, HiddenFilesNeedTheHiddenOption) {
  Write("medium/P/.hidden", "h");
  Write("medium/P/shown", "s");
  Write("medium/P/.dir/inner", "i");
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [x] [P\\*.*;@PROGRAMM_DIRECTORY\\;/S]\n"
      "PFC [CL-NP] [1] [CD1] [x] [P\\*.*;@DATA_DIRECTORY\\;/S/H]\n");
  Make()->CopyPass(false);
  EXPECT_EQ(Files("target/prog"), std::vector<std::string>{"shown"});
  EXPECT_EQ(Files("target/data"), (std::vector<std::string>{".dir", ".hidden", "shown"}));
  EXPECT_EQ(Read("target/data/.dir/inner"), "i");
}

TEST_F(Procedure, ArchiveOnlyMakesReadOnlyCopiesWritable) {
  Write("medium/P/ro.txt", "r");
  fs::permissions(At("medium/P/ro.txt"), fs::perms::owner_read | fs::perms::group_read);
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [x] [P\\ro.txt;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [CL-NP] [1] [CD1] [x] [P\\ro.txt;@DATA_DIRECTORY\\;/-R]\n");
  Make()->CopyPass(false);
  auto perms = [&](const char* p) { return fs::status(At(p)).permissions(); };
  EXPECT_EQ(perms("target/prog/ro.txt") & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(perms("target/data/ro.txt") & fs::perms::owner_write, fs::perms::none);
}

TEST_F(Procedure, SymbolicLinksAreNotFollowedOutOfTheSource) {
  Write("outside/secret.txt", "secret");
  Write("medium/P/real.txt", "real");
  Write("outside/dir/f.txt", "f");
  fs::create_symlink(At("outside/secret.txt"), At("medium/P/secret.txt"));
  fs::create_symlink("real.txt", At("medium/P/alias.txt"));
  fs::create_symlink(At("outside/dir"), At("medium/P/linked"));
  fs::create_symlink(At("medium/P"), At("medium/P/loop"));
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [x] [P\\*.*;@PROGRAMM_DIRECTORY\\;/S]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Files("target/prog"), (std::vector<std::string>{"alias.txt", "real.txt"}));
  EXPECT_EQ(Read("target/prog/alias.txt"), "real");
  EXPECT_EQ(installation->Failures().size(), 3u);
}

TEST_F(Procedure, RecursionNeverWritesThroughALinkInTheDestination) {
  Write("medium/P/top.txt", "t");
  Write("medium/P/SUB/f.txt", "f");
  fs::create_directories(At("outside"));
  fs::create_directories(At("target/prog"));
  fs::create_symlink(At("outside"), At("target/prog/SUB"));
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [x] [P\\*.*;@PROGRAMM_DIRECTORY\\;/S/O]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_TRUE(Files("outside").empty());
  ASSERT_EQ(installation->Failures().size(), 1u);
  EXPECT_NE(installation->Failures()[0].find("no se pudo crear el directorio"), std::string::npos);
}

TEST_F(Procedure, DrivesMapToTheMediumOrToTheirSetting) {
  Write("medium/P/a", "a");
  Write("cdrom/Q/b", "b");
  WriteInstallDat("DRIVE_D = " + At("cdrom") + "\n"
                  "PFC [CL-NP] [1] [CD1] [x] [E:\\P\\a;E:\\COPIA\\]\n"
                  "PFC [CL-NP] [1] [CD1] [x] [d:\\Q\\b;@PROGRAMM_DIRECTORY\\]\n"
                  "PFC [CL-NP] [1] [CD1] [x] [P\\a;C:\\ATACOR\\]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Read("medium/COPIA/a"), "a");
  EXPECT_EQ(Read("target/prog/b"), "b");
  ASSERT_EQ(installation->Failures().size(), 1u);
  EXPECT_NE(installation->Failures()[0].find("C:\\ATACOR"), std::string::npos);
}

TEST_F(Procedure, MatchesNamesWithoutRegardToLetterCase) {
  Write("medium/Prog/Sub/File.TXT", "f");
  Write("target/prog/SUB/file.txt", "old");
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [x] [PROG\\SUB\\*.txt;@PROGRAMM_DIRECTORY\\sub\\;/O]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Read("target/prog/SUB/file.txt"), "f");
  EXPECT_EQ(Files("target/prog"), std::vector<std::string>{"SUB"});
}

TEST_F(Procedure, FailuresAreSummedUpInOneBoxAtTheEnd) {
  WriteInstallDat(
      "PFC [CL-NP] [1] [CD1] [x] [NADA\\*.*;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [CL-NP] [1] [CD1] [x] [.\\*.none;@PROGRAMM_DIRECTORY\\]\n"
      "PFC [CL-NP] [1] [CD1] [x] [a;]\n");
  ui.yesNoReplies = {true};
  auto installation = Make();
  installation->RunInstallation();
  ASSERT_EQ(installation->Failures().size(), 3u);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "INSTALACION INCOMPLETA");
  EXPECT_TRUE(ui.messages[1].utf8);
  EXPECT_NE(ui.messages[1].text.find("no se pudo leer el directorio NADA\\"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find("ning\xC3\xBAn archivo coincide con .\\*.none"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find("falta el origen o el destino"), std::string::npos);
}

TEST_F(Procedure, TheBoxAtTheEndSaysWhereEverythingIsAndCountsFailures) {
  Write("medium/P/a", "a");
  Write("medium/D/d", "d");
  const std::string good =
      "PFC [CL-NP] [1] [CD1] [x] [P\\a;@PROGRAMM_DIRECTORY\\;/L]\n"
      "DFC [CL-NP] [1] [CD1] [x] [D\\d;@DATA_DIRECTORY\\]\n";
  const std::string places = "Programas instalados en " + Target() + "/prog\n" +
                             "Datos instalados en " + Target() + "/data\n" +
                             "Registro de copias: " + At("medium/COPYLOG.TXT") + "\n";
  struct Case {
    std::string records;
    const char* caption;
    std::string text;
  };
  const Case cases[] = {
      {good, "INSTALACION TERMINADA", places},
      {good + "PFC [CL-NP] [1] [CD1] [x] [NADA\\*.*;@PROGRAMM_DIRECTORY\\]\n", "INSTALACION INCOMPLETA",
       "No se pudo completar 1 operaci\xC3\xB3n de la instalaci\xC3\xB3n:\n"
       "no se pudo leer el directorio NADA\\: No such file or directory\n\n" + places},
      {good + "PFC [CL-NP] [1] [CD1] [x] [NADA\\*.*;@PROGRAMM_DIRECTORY\\]\n"
              "PFC [CL-NP] [1] [CD1] [x] [a;]\n",
       "INSTALACION INCOMPLETA",
       "No se pudieron completar 2 operaciones de la instalaci\xC3\xB3n:\n"
       "no se pudo leer el directorio NADA\\: No such file or directory\n"
       "registro rechazado (falta el origen o el destino): a;\n\n" + places},
  };
  for (const Case& c : cases) {
    fs::remove_all(Target());
    fs::create_directories(Target());
    fs::remove(At("medium/COPYLOG.TXT"));
    WriteInstallDat(c.records);
    ui.messages.clear();
    ui.yesNoReplies = {true};
    Make()->RunInstallation();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].caption, c.caption);
    EXPECT_EQ(ui.messages[1].text, c.text);
    EXPECT_TRUE(ui.messages[1].utf8);
  }
}

TEST_F(Procedure, DirectoriesAreCheckedBeforeAnythingIsCopied) {
  Write("medium/P/a", "a");
  const std::string t = Target();
  WriteInstallDat(
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\c.conf] [x=1]\n"  // written after every copy
      "PFC [CL-NP] [1] [CD1] [x] [P\\a;@PROGRAMM_DIRECTORY\\]\n"
      "DFC [CL-NP] [1] [CD1] [x] [P\\a;@PROGRAMM_DIRECTORY\\datos\\]\n"  // made by the record before
      "DFC [CL-NP] [1] [CD1] [x] [P\\a;" + t + "/x/y\\]\n"
      "PFC [CL-WP] [1] [CD1] [x] [P\\a;" + t + "/otro/rol\\]\n"
      "CFG [CL-NP] [1] [" + t + "/z\\c.conf] [x=1]\n"
      "CFG [CL-NP] [1] [@PROGRAMM_DIRECTORY\\datos\\c.conf] [x=1]\n");
  auto installation = Make();
  EXPECT_EQ(installation->CheckDirectories(true),
            (std::vector<std::string>{"no existe el directorio " + t + "/x, en el que se crear\xC3\xAD" "a " + t + "/x/y",
                                      "no existe el directorio " + t + "/z, en el que se escribir\xC3\xAD" "a " + t +
                                          "/z/c.conf"}));
  // Without the data the configuration's directory is not made either.
  EXPECT_EQ(installation->CheckDirectories(false).size(), 2u);
  ui.yesNoReplies = {true};
  EXPECT_FALSE(installation->RunInstallation());
  EXPECT_TRUE(Files("target").empty());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "INSTALACION NO INICIADA");
  EXPECT_EQ(view.events, std::vector<std::string>{});  // nothing shown, the dialog stays
}

TEST_F(Procedure, LongLinesAreReadInPieces) {
  Write("medium/P/a", "a");
  Write("medium/P/b", "b");
  // The first record's fifth field ends beyond the 199 characters of its piece;
  // the second line's tail, a piece of its own, is a record.
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [" + std::string(170, 'd') + "] [P\\a;@PROGRAMM_DIRECTORY\\]\n" +
                  std::string(199, '-') + "PFC [CL-NP] [1] [CD1] [x] [P\\b;@PROGRAMM_DIRECTORY\\]\n");
  Make()->CopyPass(false);
  EXPECT_EQ(Files("target/prog"), std::vector<std::string>{"b"});
}

TEST_F(Procedure, PipesNeitherBlockNorGetCopied) {
  // A pipe as the description file and as a source file: a reader of either
  // would wait for a writer that never comes.
  ASSERT_EQ(mkfifo(At("medium/INSTALL.DAT").c_str(), 0600), 0);
  auto blocked = Make();
  EXPECT_EQ(ReadInstallSettings("INSTALL.DAT", "").thisMedia, "");
  blocked->CopyPass(true);
  blocked->ConfigPass();
  EXPECT_TRUE(blocked->Failures().empty());
  fs::remove(At("medium/INSTALL.DAT"));

  Write("medium/P/a", "a");
  ASSERT_EQ(mkfifo(At("medium/P/pipe").c_str(), 0600), 0);
  WriteInstallDat("PFC [CL-NP] [1] [CD1] [x] [P\\*.*;@PROGRAMM_DIRECTORY\\]\n");
  auto installation = Make();
  installation->CopyPass(false);
  EXPECT_EQ(Files("target/prog"), std::vector<std::string>{"a"});
  ASSERT_EQ(installation->Failures().size(), 1u);
  EXPECT_NE(installation->Failures()[0].find("no es un archivo regular"), std::string::npos);
}

TEST_F(Procedure, MissingInstallFileDoesNothing) {
  ui.yesNoReplies = {true};
  auto installation = Make();
  installation->RunInstallation();
  EXPECT_EQ(Messages(), std::vector<std::string>{kQuestion});
  EXPECT_TRUE(Files("target").empty());
  EXPECT_EQ(view.events, std::vector<std::string>{"close"});
}

TEST(CopyOptions, SwitchesInTheirTwoSpellingsAndTheTextForSubdirectories) {
  struct Case {
    const char* text;
    const char* sub;
  };
  const Case cases[] = {
      {"/S/O/L", "/S/O/L"}, {"/s/o/l", "/S/O/L"}, {"/nL", "/L"},  {"/nl/L", "/L"},
      {"/NL", ""},          {"/-R/U/X/H", "/H/-R/U/X"}, {"", ""}, {"/x /u", "/U/X"},
  };
  for (const auto& c : cases) EXPECT_EQ(OptionsForSubdirectories(ReadCopyOptions(c.text)), c.sub) << c.text;
  EXPECT_TRUE(ReadCopyOptions("/nL").newLog);
  EXPECT_TRUE(ReadCopyOptions("/nL").log);
  EXPECT_FALSE(ReadCopyOptions("/L").newLog);
}

TEST(SystemPaths, PatternsAndDirectoryParts) {
  const std::tuple<const char*, const char*, bool> patterns[] = {
      {"README", "*.*", true},   {"a.txt", "*.*", true},    {"a.txt", "*.TXT", true},
      {"a.txt", "*.dat", false}, {"abc", "a?c", true},      {"abc", "a?", false},
      {"SETUP", "SETUP.*", true}, {"x.tar.gz", "*.gz", true}, {"x", ".", false},
      {"x", "", false},          {"a.b", "*", true},        {"ab", "*b*b", false},
      {"a\xC3\xB1o", "a?o", true}, {"a\xC3\xB1o", "a??o", false}, {"\xE6\x95\xB0.txt", "?.TXT", true},
      {"\xF0\x9F\x8C\xB5\xF0\x9F\x8C\xB5x", "*?x", true}, {"\xC3\x91", "\xC3\xB1", false},
  };
  for (const auto& [name, pattern, matches] : patterns) {
    EXPECT_EQ(MatchesPattern(name, pattern), matches) << name << " " << pattern;
  }
  const std::tuple<const char*, const char*, const char*> paths[] = {
      {"A:\\PROG\\*.*", "A:\\PROG\\", "*.*"}, {"A:\\PROG\\.", "A:\\PROG\\", "."},
      {"A:*.EXE", "A:", "*.EXE"},             {"*.EXE", "", "*.EXE"},
      {"/opt/atacor/", "/opt/atacor/", ""},   {"C:\\X\\Y", "C:\\X\\", "Y"},
  };
  for (const auto& [path, directory, name] : paths) {
    std::string d, n;
    SplitSystemPath(path, d, n);
    EXPECT_EQ(d, directory) << path;
    EXPECT_EQ(n, name) << path;
  }
}

}  // namespace
}  // namespace atacor
