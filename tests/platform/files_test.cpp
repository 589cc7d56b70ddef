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
  std::FILE* f = OpenFile("REGIONES\\1ERA\\MAPA.DAT", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(OpenFile("REGIONES\\1ERA", "rb"), nullptr);
  EXPECT_EQ(FileSize("regiones\\1era\\mapa.dat"), 1);
  EXPECT_EQ(FileSize("nothing"), -1);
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
      std::FILE* f = OpenFile(c.path, mode);
      EXPECT_EQ(f != nullptr, c.opens) << c.path << " " << mode;
      if (f) std::fclose(f);
    }
  }
  // Nor is anything but a regular file written over.
  EXPECT_EQ(OpenFile("pipe", "wb"), nullptr);
  EXPECT_EQ(OpenFile("zero.txt", "w"), nullptr);
  std::FILE* fresh = OpenFile("new.rtf", "wb");
  ASSERT_NE(fresh, nullptr);
  std::fclose(fresh);
}

TEST_F(FilesTest, MemoryFilesOpenInPlaceOfTheDisk) {
  const char bytes[] = "0123456789";
  MountMemoryFile("REGIONES\\1ERA\\MAPA.DAT", bytes, 10);  // hides the file on disk
  MountMemoryFile("mem\\EMPTY.TXT", bytes, 0);
  EXPECT_TRUE(PathExists("regiones/1era/mapa.dat"));
  EXPECT_FALSE(IsDirectory("REGIONES\\1ERA\\MAPA.DAT"));
  EXPECT_EQ(FileSize("REGIONES/1ERA/Mapa.dat"), 10);
  EXPECT_EQ(FileSize("MEM/empty.txt"), 0);

  std::FILE* f = OpenFile("REGIONES/1era/MAPA.DAT", "rb");
  ASSERT_NE(f, nullptr);
  char got[16] = {};
  EXPECT_EQ(std::fread(got, 1, 4, f), 4u);
  EXPECT_STREQ(got, "0123");
  ASSERT_EQ(std::fseek(f, -3, SEEK_END), 0);
  EXPECT_EQ(std::ftell(f), 7);
  EXPECT_EQ(std::fread(got, 1, sizeof got, f), 3u);
  EXPECT_EQ(std::string(got, 3), "789");
  EXPECT_EQ(std::fseek(f, -11, SEEK_END), -1);
  ASSERT_EQ(std::fseek(f, 20, SEEK_SET), 0);  // beyond the end: reads nothing
  EXPECT_EQ(std::fread(got, 1, 1, f), 0u);
  std::fclose(f);

  std::FILE* empty = OpenFile("mem/empty.txt", "r");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(std::fgetc(empty), EOF);
  std::fclose(empty);
  EXPECT_EQ(OpenFile("REGIONES/1ERA/MAPA.DAT", "wb"), nullptr);  // memory files are read-only

  UnmountMemoryFiles();
  EXPECT_EQ(FileSize("REGIONES/1ERA/Mapa.dat"), 1);  // the disk again
  EXPECT_FALSE(PathExists("mem/empty.txt"));
}
