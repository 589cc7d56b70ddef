// Text readers over inputs without end: a link to /dev/zero or a pipe is not
// opened (a clear message where the reader gives one), and a huge regular
// file of NUL bytes is read no further than the reader's limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/drawing/paleta.h"
#include "viewer/drawing/simbolos.h"
#include "viewer/help/helpindex.h"
#include "viewer/search/placesearch.h"
#include "viewer/query/tables.h"

namespace atacor {
namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* name;
  // Reads the file; true when the reader took it as data (opened it).
  std::function<bool(const std::string& path)> read;
};

TEST(EndlessInput, ReadersRefuseDevicesAndPipesAndStopAtTheirLimits) {
  RecordingUi ui;
  SetCurrentUi(&ui);
  fixtures::TempDirectory dir;
  const std::string zero = dir.File("ZERO.CLR"), pipe = dir.File("PIPE.CLR"), sparse = dir.File("SPARSE.CLR");
  fs::create_symlink("/dev/zero", zero);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  {
    std::FILE* f = std::fopen(sparse.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    fs::resize_file(sparse, std::uintmax_t{1} << 32);  // 4 GiB of NULs, no disk blocks
  }
  const Reader readers[] = {
      {"comuna table",
       [](const std::string& path) {
         ComunaTable table;
         bool read = ReadComunaTable(table, path);
         EXPECT_EQ(table.Count(), 0);
         return read;
       }},
      {"zone table",
       [](const std::string& path) {
         ZoneTable table;
         return ReadZoneTable(table, path);
       }},
      {"help index",
       [](const std::string& path) {
         FilePtr file = OpenFile(path, "r");
         if (!file) return false;
         EXPECT_TRUE(ReadHelpIndex(file.get()).empty());
         return true;
       }},
      {"help topic",
       [](const std::string& path) {
         RtfDocument document;
         return LoadHelpTopic(path, document);
       }},
      {"symbol",
       [](const std::string& path) {
         PvSymbol symbol;
         SymbolError error = SymbolError::None;
         bool loaded = LoadSymbol(path, symbol, &error);
         EXPECT_FALSE(loaded);
         return error != SymbolError::NotFound;
       }},
      {"arc names (TAA)",
       [](const std::string& path) {
         int names = 0;
         bool read = ForEachArcName(path, [&names](int32_t, const std::string&) { ++names; });
         EXPECT_EQ(names, 0);  // NUL records are inactive
         return read;
       }},
      {"palette",
       [&ui](const std::string& path) {
         PvPaleta palette("DEFAULT", true);
         ui.messages.clear();
         palette.Load(path);
         for (const auto& m : ui.messages)
           if (m.text.find("Error reading color palette") != std::string::npos) return false;
         return true;
       }},
  };
  for (const Reader& r : readers) {
    for (const std::string& path : {zero, pipe}) {
      ui.messages.clear();
      EXPECT_FALSE(r.read(path)) << r.name << " opened " << path;
    }
    EXPECT_TRUE(r.read(sparse)) << r.name << " did not read a regular file";
  }
  // The tables say which file they could not read.
  ui.messages.clear();
  ComunaTable table;
  ReadComunaTable(table, zero);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Error al Leer tabla de comunas");
  SetCurrentUi(nullptr);
}

}  // namespace
}  // namespace atacor
