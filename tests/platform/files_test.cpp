#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace fs = std::filesystem;
using namespace atacor;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("atacor_files_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "REGIONES" / "1era");
    std::ofstream(root_ / "REGIONES" / "1era" / "Mapa.dat") << "x";
    std::ofstream(root_ / "Zonas.CLR") << "y";
    old_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  fs::path root_, old_;
};

TEST_F(FilesTest, BackslashPathsResolveWithoutRegardToCase) {
  EXPECT_EQ(ResolvePath("REGIONES\\1ERA\\MAPA.DAT"), "REGIONES/1era/Mapa.dat");
  EXPECT_EQ(ResolvePath("regiones/1Era/mapa.DAT"), "REGIONES/1era/Mapa.dat");
  EXPECT_EQ(ResolvePath("ZONAS.CLR"), "Zonas.CLR");
  EXPECT_TRUE(PathExists("REGIONES\\1ERA"));
  EXPECT_TRUE(IsDirectory("regiones\\1ERA"));
  EXPECT_FALSE(IsDirectory("ZONAS.CLR"));
}

TEST_F(FilesTest, MissingComponentsAreKeptAsWritten) {
  EXPECT_EQ(ResolvePath("REGIONES\\2DA\\MAPA.DAT"), "REGIONES/2DA/MAPA.DAT");
  EXPECT_FALSE(PathExists("REGIONES\\2DA"));
  EXPECT_EQ(OpenFile("REGIONES\\2DA\\MAPA.DAT", "rb"), nullptr);
  EXPECT_FALSE(PathExists(""));
}

TEST_F(FilesTest, OpensFilesButNotDirectories) {
  FilePtr f = OpenFile("regiones\\1era\\mapa.dat", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f.get()), 'x');  // the one byte the fixture wrote
  EXPECT_EQ(std::fgetc(f.get()), EOF);
  EXPECT_EQ(OpenFile("REGIONES\\1ERA", "rb"), nullptr);
  EXPECT_EQ(OpenFile("nothing", "rb"), nullptr);
}

TEST(JoinPathTest, UsesOneBackslash) {
  EXPECT_EQ(JoinPath("REGIONES\\1ERA", "MAPA.DAT"), "REGIONES\\1ERA\\MAPA.DAT");
  EXPECT_EQ(JoinPath("REGIONES\\1ERA\\", "MAPA.DAT"), "REGIONES\\1ERA\\MAPA.DAT");
  EXPECT_EQ(JoinPath("", "MAPA.DAT"), "MAPA.DAT");
}

// Entries that are not regular files never open for reading, and opening
// them returns at once (a pipe without a writer would otherwise block).
TEST_F(FilesTest, ReadsOnlyRegularFiles) {
  ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root_ / "zero.txt");
  fs::create_symlink(root_ / "pipe", root_ / "Comunas.txt");
  fs::create_symlink(root_ / "Zonas.CLR", root_ / "link.clr");
  struct Case {
    const char* path;
    bool opens;
  };
  const Case cases[] = {
      {"pipe", false},         {"COMUNAS.TXT", false}, {"zero.txt", false},
      {"/dev/zero", false},    {"/dev/null", false},   {"REGIONES", false},
      {"link.clr", true},      {"zonas.clr", true},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"r", "rb"}) {
      FilePtr f = OpenFile(c.path, mode);
      EXPECT_EQ(f != nullptr, c.opens) << c.path << " " << mode;
    }
  }
  // Nor is anything but a regular file written over.
  EXPECT_EQ(OpenFile("pipe", "wb"), nullptr);
  EXPECT_EQ(OpenFile("zero.txt", "w"), nullptr);
  EXPECT_NE(OpenFile("new.rtf", "wb"), nullptr);
}
