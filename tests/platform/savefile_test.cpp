// FileSave and DirectorySave: the name exactly as given, an earlier file kept
// until the new one is whole, a failure said and nothing left behind; on a
// full and on a read-only file system (a small tmpfs, where mounting is
// allowed), and under a file size limit, which stands in for a full disk for
// any user.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/savefile.h"
#include "tests/fixtures/small_filesystem.h"
#include "tests/fixtures/temp_directory.h"

namespace atacor {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(FileSave, TheNameIsUsedExactly) {
  fixtures::TempDirectory dir;
  Put(dir.File("INFORME.CSV"), "anterior");
  fs::create_directory(dir.File("in"));
  std::string error;
  ASSERT_TRUE(SaveFileBytes(dir.File("informe.csv"), "nuevo", error)) << error;
  ASSERT_TRUE(SaveFileBytes(dir.File("in\\forme.csv"), "barra", error)) << error;
  EXPECT_EQ(Slurp(dir.File("INFORME.CSV")), "anterior");
  EXPECT_EQ(Slurp(dir.File("informe.csv")), "nuevo");
  EXPECT_EQ(Slurp(dir.File("in\\forme.csv")), "barra");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"INFORME.CSV", "in", "in\\forme.csv", "informe.csv"}));
  EXPECT_TRUE(Names(dir.File("in")).empty());
}

TEST(FileSave, ReplacesWholeKeepingTheModeAndWritesThroughLinks) {
  fixtures::TempDirectory dir;
  const std::string earlier = dir.File("informe.rtf");
  Put(earlier, "anterior");
  ASSERT_EQ(::chmod(earlier.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(SaveFileBytes(earlier, "nuevo", error)) << error;
  EXPECT_EQ(Slurp(earlier), "nuevo");
  EXPECT_EQ(ModeOf(earlier), 0640u);
  ASSERT_TRUE(SaveFileBytes(dir.File("nuevo.rtf"), "x", error, {.mode = 0604}));
  EXPECT_EQ(ModeOf(dir.File("nuevo.rtf")), 0604u);
  ASSERT_TRUE(SaveFileBytes(dir.File("otro.rtf"), "x", error));
  EXPECT_EQ(ModeOf(dir.File("otro.rtf")), NewFileMode());

  // A link is saved through; without throughLinks the link itself is replaced.
  fs::create_symlink(earlier, dir.File("enlace.rtf"));
  ASSERT_TRUE(SaveFileBytes(dir.File("enlace.rtf"), "por el enlace", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.File("enlace.rtf")));
  EXPECT_EQ(Slurp(earlier), "por el enlace");
  ASSERT_TRUE(SaveFileBytes(dir.File("enlace.rtf"), "en su lugar", error, {.throughLinks = false}));
  EXPECT_FALSE(fs::is_symlink(dir.File("enlace.rtf")));
  EXPECT_EQ(Slurp(earlier), "por el enlace");
  EXPECT_EQ(Slurp(dir.File("enlace.rtf")), "en su lugar");

  // Without replace an existing file is kept.
  FileSave keep;
  ASSERT_TRUE(keep.Begin(earlier, {.replace = false}));
  ASSERT_TRUE(keep.Write("no"));
  EXPECT_EQ(keep.Commit(), SaveOutcome::kKept);
  EXPECT_EQ(Slurp(earlier), "por el enlace");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"enlace.rtf", "informe.rtf", "nuevo.rtf", "otro.rtf"}));
}

// Writers of their own: a stream, or a failure told with Fail; an abandoned
// or destroyed save leaves the earlier file.
TEST(FileSave, StreamsAndFailuresOfTheWriter) {
  fixtures::TempDirectory dir;
  const std::string path = dir.File("campos.csv");
  {
    FileSave save;
    ASSERT_TRUE(save.Begin(path));
    std::fprintf(save.Stream(), "id,%d\n", 7);
    EXPECT_EQ(save.Commit(), SaveOutcome::kSaved) << save.Error();
  }
  EXPECT_EQ(Slurp(path), "id,7\n");
  {
    FileSave save;
    ASSERT_TRUE(save.Begin(path));
    save.Write("medio archivo");
    save.Fail("the driver could not write");
    EXPECT_EQ(save.Commit(), SaveOutcome::kFailed);
    EXPECT_EQ(save.Error(), "the driver could not write");
    EXPECT_EQ(save.ErrorCode(), 0);
  }
  {
    FileSave save;
    ASSERT_TRUE(save.Begin(path));
    save.Write("nunca terminado");
  }
  EXPECT_EQ(Slurp(path), "id,7\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"campos.csv"});
}

struct FailureCase {
  const char* what;
  std::string path;
  int code;
};

TEST(FileSave, WhatCannotBeSavedSaysWhyAndLeavesNothing) {
  fixtures::TempDirectory dir;
  fs::create_directory(dir.File("carpeta"));
  const FailureCase cases[] = {
      {"no such directory", dir.File("falta/informe.csv"), ENOENT},
      {"a directory", dir.File("carpeta"), EISDIR},
      {"no name", dir.path() + "/", ENOENT},
      {"a full device", "/dev/full", ENOSPC},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    int code = 0;
    EXPECT_FALSE(SaveFileBytes(c.path, "x", error, {}, &code));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(error, std::strerror(c.code));
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"carpeta"});
  // A device that takes what it is given is written to, not replaced.
  std::string error;
  EXPECT_TRUE(SaveFileBytes("/dev/null", "x", error)) << error;
}

TEST(FileSave, AFileSizeLimitLeavesTheEarlierFile) {
  fixtures::TempDirectory dir;
  const std::string path = dir.File("informe.pdf");
  Put(path, "anterior");
  ASSERT_TRUE(fixtures::WithFileSizeLimit(4096, [&] {
    std::string error;
    int code = 0;
    EXPECT_FALSE(SaveFileBytes(path, std::string(100000, 'x'), error, {}, &code));
    EXPECT_EQ(code, EFBIG);
    // Through a stream the failure shows at the latest when it is flushed.
    FileSave save;
    ASSERT_TRUE(save.Begin(path));
    for (int i = 0; i < 1000; ++i) std::fputs("una linea de texto bastante larga\n", save.Stream());
    EXPECT_EQ(save.Commit(), SaveOutcome::kFailed);
    EXPECT_EQ(save.ErrorCode(), EFBIG);
  }));
  EXPECT_EQ(Slurp(path), "anterior");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"informe.pdf"});
}

TEST(FileSave, AFullOrReadOnlyFileSystemLeavesTheEarlierFile) {
  fixtures::SmallFileSystem disk;
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string path = disk.File("informe.rtf");
  Put(path, "anterior");
  ASSERT_TRUE(disk.Fill());
  std::string error;
  int code = 0;
  EXPECT_FALSE(SaveFileBytes(path, std::string(64 * 1024, 'x'), error, {}, &code));
  EXPECT_EQ(code, ENOSPC);
  EXPECT_EQ(Slurp(path), "anterior");
  EXPECT_EQ(Names(disk.path()), (std::vector<std::string>{"filler", "informe.rtf"}));
  disk.Unfill();
  ASSERT_TRUE(disk.SetReadOnly(true));
  EXPECT_FALSE(SaveFileBytes(path, "nuevo", error, {}, &code));
  EXPECT_EQ(code, EROFS);
  EXPECT_EQ(Slurp(path), "anterior");
  ASSERT_TRUE(disk.SetReadOnly(false));
  EXPECT_TRUE(SaveFileBytes(path, "nuevo", error)) << error;
  EXPECT_EQ(Slurp(path), "nuevo");
}

// Several files named after the one asked for go in place together; a
// failure removes the directory of temporaries with all of it.
TEST(DirectorySave, PutsEveryFileInPlaceOrNone) {
  fixtures::TempDirectory dir;
  const std::string path = dir.File("campos.shp");
  Put(path, "shp anterior");
  Put(dir.File("campos.dbf"), "dbf anterior");
  {
    DirectorySave save;
    ASSERT_TRUE(save.Begin(path));
    EXPECT_EQ(fs::path(save.InsidePath()).filename(), "campos.shp");
    Put(save.InsidePath(), "shp");
    Put(fs::path(save.InsidePath()).replace_extension(".dbf").string(), "dbf");
    Put(fs::path(save.InsidePath()).replace_extension(".prj").string(), "prj");
    save.Fail("the driver failed");
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(save.Error(), "the driver failed");
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"campos.dbf", "campos.shp"}));
  EXPECT_EQ(Slurp(path), "shp anterior");
  {
    DirectorySave save;
    ASSERT_TRUE(save.Begin(path));
    Put(save.InsidePath(), "shp");
    Put(fs::path(save.InsidePath()).replace_extension(".dbf").string(), "dbf");
    Put(fs::path(save.InsidePath()).replace_extension(".prj").string(), "prj");
    EXPECT_EQ(save.Names(), (std::vector<std::string>{"campos.dbf", "campos.prj", "campos.shp"}));
    EXPECT_TRUE(save.Commit()) << save.Error();
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"campos.dbf", "campos.prj", "campos.shp"}));
  EXPECT_EQ(Slurp(path), "shp");
  EXPECT_EQ(Slurp(dir.File("campos.dbf")), "dbf");
  {
    DirectorySave save;
    ASSERT_TRUE(save.Begin(path));
    EXPECT_FALSE(save.Commit());  // the writer wrote nothing
  }
  EXPECT_EQ(Slurp(path), "shp");
  DirectorySave nowhere;
  EXPECT_FALSE(nowhere.Begin(dir.File("falta/campos.shp")));
  EXPECT_FALSE(nowhere.Error().empty());
  EXPECT_EQ(Names(dir.path()).size(), 3u);
}

}  // namespace
}  // namespace atacor
