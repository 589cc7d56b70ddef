// The zone table "evapo.txt" (132 numbers read as "%f" reads them, in any
// locale) and the comuna table "Comunas.txt" (line rules, limits, messages).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/decimal_comma_locale.h"
#include "formats/layer_writer.h"
#include "tests/fixtures/memory_stream.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "viewer/query/tables.h"

namespace atacor {
namespace {

using fixtures::TempDirectory;
using formats::WriteBytes;

std::vector<float> Flat(const ZoneTable& table) {
  std::vector<float> values;
  for (const auto& row : table) values.insert(values.end(), row.begin(), row.end());
  return values;
}

// The zone table read from an open file holding text; returns how many
// values were read.
int ReadZoneText(const std::string& text, ZoneTable& table) {
  FilePtr file = fixtures::OpenMemoryStream(text);
  return ReadZoneTable(table, file.get());
}

// The values expected at the start of the table; every later place is 0.
std::vector<float> Padded(std::vector<float> first) {
  first.resize(kZoneCount * kMonthCount, 0.0f);
  return first;
}

TEST(ZoneTable, ReadsElevenZonesOfTwelveMonthsInOrder) {
  TempDirectory dir;
  std::string text;
  for (int zone = 1; zone <= 11; ++zone) {
    for (int month = 0; month < 12; ++month) {
      char number[32];
      std::snprintf(number, sizeof number, "%d.25", zone * 100 + month);
      text += number;
      text += month % 3 == 2 ? "\t" : " ";
    }
    text += zone % 2 ? "\r\n" : "\n\n";
  }
  ASSERT_TRUE(WriteBytes(dir.File("evapo.txt"), text));
  RecordingUi ui;
  ZoneTable table;
  EXPECT_TRUE(ReadZoneTable(table, dir.File("evapo.txt")));
  EXPECT_TRUE(ui.messages.empty());
  for (int zone = 1; zone <= 11; ++zone)
    for (int month = 0; month < 12; ++month) EXPECT_EQ(table[zone - 1][month], zone * 100 + month + 0.25f);
}

TEST(ZoneTable, ShortFileFillsTheFirstZonesSilently) {
  TempDirectory dir;
  std::string text;
  for (int i = 1; i <= 24; ++i) text += std::to_string(i) + "\n";
  ASSERT_TRUE(WriteBytes(dir.File("evapo.txt"), text));
  RecordingUi ui;
  ZoneTable table;
  for (auto& row : table) row.fill(99.0f);  // left over from before: must not survive
  EXPECT_TRUE(ReadZoneTable(table, dir.File("evapo.txt")));
  EXPECT_TRUE(ui.messages.empty());
  std::vector<float> expected;
  for (int i = 1; i <= 24; ++i) expected.push_back(static_cast<float>(i));
  EXPECT_EQ(Flat(table), Padded(expected));
}

TEST(ZoneTable, NumbersAreReadAsPercentFReadsThemAndTheFirstFailureEndsTheTable) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::string text;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"signs, points and exponents", "+1.5 -2 .5 5. 1e2 1E-1 2.5e+1 -0.75E+2 007",
       {1.5f, -2.0f, 0.5f, 5.0f, 100.0f, 0.1f, 25.0f, -75.0f, 7.0f}},
      {"every C white space separates", "1\t2\n3\r\n4\v5\f6", {1, 2, 3, 4, 5, 6}},
      {"text that is no number stops", "1 2 abc 4", {1, 2}},
      {"a number glued to text is read, the text stops", "1.5x 2", {1.5f}},
      {"decimal comma is not part of a number", "1,5 2", {1}},
      {"exponent marker without digits is no number", "7 1e 3", {7}},
      {"sign alone", "7 - 2", {7}},
      {"point alone", "7 . 2", {7}},
      {"hexadecimal is read up to the x", "0x10 2", {0}},
      {"infinity and nan are not numbers", "3 inf 2", {3}},
      {"out of range as strtof", "1e999 -1e999 1e-999 123456789012345678901234567890123456789012",
       {inf, -inf, 0.0f, inf}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZoneTable table;
    EXPECT_EQ(ReadZoneText(c.text, table), static_cast<int>(c.expected.size()));
    EXPECT_EQ(Flat(table), Padded(c.expected));
  }
}

TEST(ZoneTable, StopsAfter132Values) {
  std::string text;
  for (int i = 0; i < 140; ++i) text += std::to_string(i) + " ";
  ZoneTable table;
  EXPECT_EQ(ReadZoneText(text, table), 132);
  EXPECT_EQ(table[10][11], 131.0f);
}

TEST(ZoneTable, DecimalPointMeansTheSameInACommaLocale) {
  fixtures::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active()) << "es_CL.UTF-8 is missing: scripts/setup.sh installs it";
  ZoneTable table;
  EXPECT_EQ(ReadZoneText("12.5 3.75e1 2,5 9", table), 3);
  EXPECT_EQ(Flat(table), Padded({12.5f, 37.5f, 2.0f}));
}

TEST(ZoneTable, MissingFileShowsTheMessageAndLeavesTheTableEmpty) {
  TempDirectory dir;
  RecordingUi ui;
  ZoneTable table;
  for (auto& row : table) row.fill(5.0f);
  EXPECT_FALSE(ReadZoneTable(table, dir.File("evapo.txt")));
  EXPECT_EQ(ui.messages, (std::vector<RecordedMessage>{{"", "Error al Leer tabla de zonas"}}));
  EXPECT_EQ(Flat(table), Padded({}));
}

// The comuna table read from an open file holding text.
ComunaTable Read(const std::string& text) {
  ComunaTable table;
  FilePtr file = fixtures::OpenMemoryStream(text);
  ReadComunaTable(table, file.get());
  return table;
}

void ExpectEntries(const ComunaTable& table, const std::vector<ComunaEntry>& expected) {
  ASSERT_EQ(table.Count(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.entries[i].code, expected[i].code) << "entry " << i;
    EXPECT_EQ(table.entries[i].name, expected[i].name) << "entry " << i;
  }
}

TEST(ComunaTable, ShortLinesAreSkipped) {
  ExpectEntries(Read("\n  \n42\n101 Abcdef\n12345\n"), {{101, "Abcdef"}});
}

TEST(ComunaTable, EachLineGivesACodeAndATrimmedName) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<ComunaEntry> expected;
  };
  const Case cases[] = {
      {"tab and blanks between code and name", "101\t   Arica\n", {{101, "Arica"}}},
      {"trailing blanks and carriage return", "15101 Putre  \t \r\n", {{15101, "Putre"}}},
      {"leading blanks and tabs", " \t 2201 Calama", {{2201, "Calama"}}},
      {"blanks inside the name are kept", "5101 Valparaiso  Alto\n", {{5101, "Valparaiso  Alto"}}},
      {"six characters without a name", "123456\n", {{123456, ""}}},
      {"five characters after trimming", "  1 Ab  \n", {}},
      {"code cut at seven characters", "123456789 Larga\n", {{1234567, "Larga"}}},
      {"code that is no number is 0", "ABC Nombre\n", {{0, "Nombre"}}},
      {"negative code", "-5 Negativa\n", {{-5, "Negativa"}}},
      {"code read up to the first non-digit", "12x34 Raro\n", {{12, "Raro"}}},
      {"name cut at 59 characters", "101 " + std::string(70, 'N') + "\n", {{101, std::string(59, 'N')}}},
      {"Latin-1 letters kept as bytes", "13101 \xD1u\xF1oa\n", {{13101, "\xD1u\xF1oa"}}},
      {"a NUL byte ends the line", std::string("101 Santiago\0Centro\n", 20), {{101, "Santiago"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectEntries(Read(c.line), c.expected);
  }
}

TEST(ComunaTable, LongLinesAreReadInPiecesOf199Characters) {
  // The first piece is "101 " and 195 letters; the rest of the line is a
  // line of its own.
  std::string text = "101 " + std::string(195, 'A') + "   202 Segunda\n303 Tercera\n";
  std::vector<ComunaEntry> expected = {{101, std::string(59, 'A')}, {202, "Segunda"}, {303, "Tercera"}};
  TempDirectory dir;
  ASSERT_TRUE(WriteBytes(dir.File("Comunas.txt"), text));
  ComunaTable fromFile;
  EXPECT_TRUE(ReadComunaTable(fromFile, dir.File("Comunas.txt")));
  ExpectEntries(fromFile, expected);
}

TEST(ComunaTable, AWholeFileInTheOrderOfItsLines) {
  std::string text = "\xEF\n1101 Iquique\r\n\n 1107 Alto Hospicio \n";
  std::vector<ComunaEntry> expected = {{1101, "Iquique"}, {1107, "Alto Hospicio"}};
  for (int i = 0; i < 30; ++i) {
    text += std::to_string(2000 + i) + (i % 2 ? "\t" : "  ") + "Comuna " + std::to_string(i) + "\n";
    expected.push_back({2000 + i, "Comuna " + std::to_string(i)});
  }
  // A line of 450 letters is three pieces, each an entry of code 0 without a name.
  text += std::string(450, 'x') + "\n9999 Final";  // no line feed at the end
  expected.insert(expected.end(), {{0, ""}, {0, ""}, {0, ""}, {9999, "Final"}});
  TempDirectory dir;
  ASSERT_TRUE(WriteBytes(dir.File("Comunas.txt"), text));
  ComunaTable table;
  RecordingUi ui;
  EXPECT_TRUE(ReadComunaTable(table, dir.File("Comunas.txt")));
  EXPECT_TRUE(ui.messages.empty());
  ExpectEntries(table, expected);
}

TEST(ComunaTable, HoldsAtMost400Entries) {
  std::string text;
  for (int i = 1; i <= 450; ++i) text += std::to_string(100000 + i) + " Comuna\n";
  ComunaTable table = Read(text);
  ASSERT_EQ(table.Count(), kMaxComunas);
  EXPECT_EQ(table.entries.back().code, 100400);
}

TEST(ComunaTable, FindByCodeGivesTheFirstEntryWithTheCode) {
  ComunaTable table = Read("101 Primera\n202 Segunda\n101 Repetida\n");
  ASSERT_NE(table.FindByCode(101), nullptr);
  EXPECT_EQ(table.FindByCode(101)->name, "Primera");
  EXPECT_EQ(table.FindByCode(202)->name, "Segunda");
  EXPECT_EQ(table.FindByCode(303), nullptr);
}

TEST(ComunaTable, MissingFileShowsTheMessageAndLeavesTheTableEmpty) {
  TempDirectory dir;
  RecordingUi ui;
  ComunaTable table = Read("101 Vieja\n");
  EXPECT_FALSE(ReadComunaTable(table, dir.File("Comunas.txt")));
  EXPECT_EQ(ui.messages, (std::vector<RecordedMessage>{{"", "Error al Leer tabla de comunas"}}));
  EXPECT_EQ(table.Count(), 0);
}

}  // namespace
}  // namespace atacor
