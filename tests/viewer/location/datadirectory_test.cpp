// The data lookup on temporary trees that stand for a machine: working
// directory, program directory with its atacor.conf, the user's and the
// system's data directories.
#include "viewer/location/datadirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"

namespace fs = std::filesystem;
using namespace atacor;

namespace {

class Machine : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("atacor_lookup_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* d : {"work", "bin", "home", "xdg", "system", "elsewhere"}) fs::create_directories(root_ / d);
    search_ = DataSearch{};
    search_.workingDirectory = Dir("work");
    search_.programDirectory = Dir("bin");
    search_.home = Dir("home");
    search_.systemDirectories = {Dir("system") + "/atacor/data"};
    saved_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(root_);
  }

  std::string Dir(const std::string& relative) const { return (root_ / relative).string(); }
  // Makes a data directory: the zone table, the region folder or both.
  std::string Data(const std::string& relative, bool zoneTable = true, const char* regions = nullptr) const {
    fs::create_directories(root_ / relative);
    if (zoneTable) std::ofstream(root_ / relative / "evapo.txt") << "1 10\n";
    if (regions) fs::create_directories(root_ / relative / regions / "1ERA");
    return Dir(relative);
  }
  void Setting(const std::string& text) const {
    std::ofstream(root_ / "bin" / "atacor.conf", std::ios::binary) << text;
  }
  std::vector<std::string> Looked(const DataLookup& lookup) const {
    std::vector<std::string> dirs;
    for (const LookedAt& l : lookup.looked) dirs.push_back(l.directory);
    return dirs;
  }

  fs::path root_, saved_;
  DataSearch search_;
};

TEST_F(Machine, WhatCountsAsData) {
  struct Case {
    const char* name;
    bool zoneTable;
    const char* regions;
    bool holds;
  } cases[] = {
      {"zone table only", true, nullptr, true},
      {"regions only", false, "REGIONES", true},
      {"regions in other case", false, "regiones", true},
      {"both", true, "REGIONES", true},
      {"neither", false, nullptr, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string dir = Data("case" + std::to_string(n++), c.zoneTable, c.regions);
    EXPECT_EQ(HoldsData(dir), c.holds) << c.name;
  }
  std::ofstream(root_ / "elsewhere" / "REGIONES") << "a file, not a folder";
  fs::create_directories(root_ / "elsewhere" / "evapo.txt");
  std::ofstream(root_ / "elsewhere" / "readme.txt") << "other files";
  EXPECT_FALSE(HoldsData(Dir("elsewhere")));
  EXPECT_FALSE(HoldsData(""));
  // Each of the data root's tables and its raster, in any letter case.
  for (const char* name : {"EVAPO.TXT", "comunas.txt", "ModEtp.TIF"}) {
    fs::remove_all(root_ / "single");
    fs::create_directories(root_ / "single");
    std::ofstream(root_ / "single" / name) << "x";
    EXPECT_TRUE(HoldsData(Dir("single"))) << name;
  }
}

TEST_F(Machine, FirstPlaceHoldingDataWinsInOrder) {
  const std::string setting = Dir("setting");
  const std::string user = Dir("xdg") + "/atacor/data";
  const std::string defaultUser = Dir("home") + "/.local/share/atacor/data";
  const std::string system = Dir("system") + "/atacor/data";
  struct Case {
    const char* name;
    bool work, setting, xdg, defaultUser, system;
    bool setXdg;
    std::string expected;
  } cases[] = {
      {"working directory first", true, true, true, true, true, true, Dir("work")},
      {"then the setting", false, true, true, true, true, true, setting},
      {"then XDG_DATA_HOME", false, false, true, true, true, true, user},
      {"XDG_DATA_HOME hides the default", false, false, false, true, true, true, system},
      {"default user directory without XDG_DATA_HOME", false, false, true, true, true, false, defaultUser},
      {"then the system", false, false, false, false, true, true, system},
      {"nothing anywhere", false, false, false, false, false, true, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_);
    SetUp();
    if (c.work) Data("work");
    if (c.setting) Data("setting");
    if (c.xdg) Data("xdg/atacor/data", false, "REGIONES");
    if (c.defaultUser) Data("home/.local/share/atacor/data");
    if (c.system) Data("system/atacor/data");
    Setting("DATA_DIRECTORY=" + setting + "\n");
    if (c.setXdg) search_.xdgDataHome = Dir("xdg");
    EXPECT_EQ(FindDataDirectory(search_).directory, c.expected) << c.name;
  }
}

TEST_F(Machine, LooksEverywhereInOrderWhenNothingHoldsData) {
  Setting("DATA_DIRECTORY=" + Dir("setting") + "\n");
  search_.xdgDataHome = Dir("xdg");
  DataLookup lookup = FindDataDirectory(search_);
  EXPECT_EQ(lookup.directory, "");
  EXPECT_EQ(Looked(lookup), (std::vector<std::string>{Dir("work"), Dir("setting"), Dir("xdg") + "/atacor/data",
                                                      Dir("system") + "/atacor/data"}));
  // The same directory reached twice is tried once.
  search_.systemDirectories = {Dir("bin") + "/../system/atacor/data", Dir("system") + "/atacor/data/"};
  EXPECT_EQ(FindDataDirectory(search_).looked.size(), 4u);
}

TEST_F(Machine, SettingFileLines) {
  const std::string a = Data("a"), b = Data("b");
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"one line", "DATA_DIRECTORY=" + a + "\n", a},
      {"last line wins", "DATA_DIRECTORY=" + a + "\nDATA_DIRECTORY=" + b + "\n", b},
      {"no final newline", "DATA_DIRECTORY=" + a + "\nDATA_DIRECTORY=" + b, b},
      {"CRLF, blanks and quotes", "  DATA_DIRECTORY = \"" + a + "\" \r\n", a},
      {"key in other case", "data_directory=" + b + "\n", b},
      {"other keys and comments kept apart", "# DATA_DIRECTORY=" + b + "\nDATA_DIRECTORYX=" + b +
                                                 "\nPROGRAM_DIRECTORY=" + b + "\nDATA_DIRECTORY=" + a + "\n",
       a},
      {"backslashes are separators", "DATA_DIRECTORY=" + Dir("") + "\\b\\\n", b},
      {"relative to the program directory", "DATA_DIRECTORY=../a\n", a},
      {"a last empty value means none", "DATA_DIRECTORY=" + a + "\nDATA_DIRECTORY=\n", ""},
      {"key without =", "DATA_DIRECTORY " + a + "\n", ""},
      {"overlong line skipped", "DATA_DIRECTORY=" + std::string(100000, 'x') + "\nDATA_DIRECTORY=" + a + "\n", a},
      {"overlong last line ignored", "DATA_DIRECTORY=" + a + "\nDATA_DIRECTORY=/" + std::string(100000, 'y'), a},
      {"binary junk around", std::string("\0\xFF\x01\n", 4) + "DATA_DIRECTORY=" + a + "\n" + std::string("\0\0", 2), a},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    Setting(c.text);
    EXPECT_EQ(ReadDataDirectorySetting(Dir("bin") + "/atacor.conf"), c.expected) << c.name;
  }
  EXPECT_EQ(ReadDataDirectorySetting(Dir("bin") + "/missing.conf"), "");
  // A file far larger than any setting file is not read through.
  Setting(std::string(2 << 20, '\n') + "DATA_DIRECTORY=" + a + "\n");
  EXPECT_EQ(ReadDataDirectorySetting(Dir("bin") + "/atacor.conf"), "");
}

TEST_F(Machine, SettingThatIsNoRegularFileIsIgnoredWithoutBlocking) {
  fs::create_directories(root_ / "bin" / "atacor.conf");
  EXPECT_EQ(ReadDataDirectorySetting(Dir("bin") + "/atacor.conf"), "");
  fs::remove(root_ / "bin" / "atacor.conf");
  // Opening a FIFO for reading would wait for a writer forever.
  ASSERT_EQ(::mkfifo((root_ / "bin" / "atacor.conf").c_str(), 0600), 0);
  Data("system/atacor/data");
  EXPECT_EQ(FindDataDirectory(search_).directory, Dir("system") + "/atacor/data");
}

TEST_F(Machine, RelativeXdgDataHomeIsIgnored) {
  Data("home/.local/share/atacor/data");
  search_.xdgDataHome = "relative/xdg";
  EXPECT_EQ(FindDataDirectory(search_).directory, Dir("home") + "/.local/share/atacor/data");
  search_.home.clear();
  search_.xdgDataHome.clear();
  Data("system/atacor/data");
  EXPECT_EQ(FindDataDirectory(search_).directory, Dir("system") + "/atacor/data");
}

TEST_F(Machine, EnteringChangesToTheDataDirectoryWithoutMessages) {
  Data("setting", false, "REGIONES");
  Setting("DATA_DIRECTORY=" + Dir("setting") + "\n");
  fs::current_path(Dir("work"));
  RecordingUi ui;
  EXPECT_TRUE(EnterDataDirectory(search_, ui));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(fs::current_path(), fs::canonical(Dir("setting")));

  // Data in the working directory: nothing changes.
  Data("work");
  fs::current_path(Dir("work"));
  EXPECT_TRUE(EnterDataDirectory(search_, ui));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(fs::current_path(), fs::canonical(Dir("work")));
}

TEST_F(Machine, NoDataGivesOneMessageNamingEveryPlaceAndTheWayOut) {
  search_.xdgDataHome = Dir("xdg");
  fs::current_path(Dir("work"));
  RecordingUi ui;
  EXPECT_FALSE(EnterDataDirectory(search_, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "DATOS NO ENCONTRADOS");
  EXPECT_TRUE(ui.messages[0].utf8);
  const std::string& text = ui.messages[0].text;
  size_t at = 0;
  for (const std::string& part : std::vector<std::string>{Dir("work"), Dir("bin") + "/atacor.conf: no existe",
                                  Dir("xdg") + "/atacor/data", Dir("system") + "/atacor/data",
                                  std::string("DATA_DIRECTORY=<directorio> en ") + Dir("bin") + "/atacor.conf",
                                  std::string("--data <directorio>")}) {
    size_t found = text.find(part, at);
    EXPECT_NE(found, std::string::npos) << part << "\nin:\n" << text;
    if (found != std::string::npos) at = found + part.size();
  }
  EXPECT_EQ(fs::current_path(), fs::canonical(Dir("work")));

  // A setting file without the line says that the line is missing.
  Setting("OTRA=1\n");
  ui.messages.clear();
  EXPECT_FALSE(EnterDataDirectory(search_, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(Dir("bin") + "/atacor.conf: sin l\xC3\xAD" "nea DATA_DIRECTORY="),
            std::string::npos)
      << ui.messages[0].text;
  EXPECT_EQ(ui.messages[0].text.find("no existe"), std::string::npos);

  // A setting that names a directory without data is listed with its origin.
  Setting("DATA_DIRECTORY=" + Dir("elsewhere") + "\n");
  ui.messages.clear();
  EXPECT_FALSE(EnterDataDirectory(search_, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(Dir("elsewhere") + "  (DATA_DIRECTORY de " + Dir("bin") + "/atacor.conf)"),
            std::string::npos)
      << ui.messages[0].text;
}

TEST_F(Machine, PathsInTheMessageAreTheirBytes) {
  // Names are the file system's bytes, whatever characters they hold; the
  // message is UTF-8.
  for (const std::string name : {"Mar\xC3\xAD" "a", "\xE6\x95\xB0\xE6\x8D\xAE", "\xF0\x9F\x8C\xB5 a\xC3\xB1o"}) {
    fs::create_directories(root_ / "work" / name);
    search_.workingDirectory = Dir("work") + "/" + name;
    std::string text = NoDataMessage(FindDataDirectory(search_), search_);
    EXPECT_NE(text.find("/" + name + "  (directorio de trabajo)"), std::string::npos) << text;
    EXPECT_NE(text.find("tambi\xC3\xA9n --data"), std::string::npos) << text;
  }
}

TEST(ThisProcess, SearchDescribesTheRunningProgram) {
  DataSearch search = SearchOfThisProcess();
  EXPECT_EQ(search.workingDirectory, fs::current_path().string());
  EXPECT_EQ(search.programDirectory, fs::canonical("/proc/self/exe").parent_path().string());
  ASSERT_EQ(search.systemDirectories.size(), 2u);
  EXPECT_EQ(search.systemDirectories[0], search.programDirectory + "/../share/atacor/data");
  EXPECT_EQ(search.systemDirectories[1], "/usr/share/atacor/data");
}

}  // namespace
