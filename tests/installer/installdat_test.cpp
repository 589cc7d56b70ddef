// INSTALL.DAT: settings by key, bracketed fields, copy specifications,
// placeholder substitution, roles and record kinds.
#include "installer/installdat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/installer/install_tree.h"

namespace atacor {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Stream(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return File(f, &std::fclose);
}

struct SettingCase {
  const char* name;
  std::string file;
  const char* key;
  size_t atMost;
  bool found;
  const char* value;
};

TEST(ReadSetting, FindsTheFirstLineHoldingTheKeyOutsideComments) {
  const std::string longLine = std::string(450, 'x') + "THIS_MEDIA=CD9\n";
  const std::string splitKey = std::string(394, 'x') + "THIS_MEDIA=CD9\n";
  const SettingCase cases[] = {
      {"comment and blanks", "MAIN_FORM_CAPTION = Instalacion // comment\n", "MAIN_FORM_CAPTION", 100, true,
       "Instalacion"},
      {"no equals sign", "THIS_MEDIA CD1\n", "THIS_MEDIA", 8, true, "CD1"},
      {"only in a comment", "// THIS_MEDIA = CD1\nX = 1 // THIS_MEDIA=A1\n", "THIS_MEDIA", 8, false, ""},
      {"part of a longer word", "BACKTITLEX = Hola\n", "BACKTITLE", 100, true, "Hola"},
      {"first line wins", "THIS_MEDIA=A1\nTHIS_MEDIA=CD1\n", "THIS_MEDIA", 8, true, "A1"},
      {"carriage return", "THIS_MEDIA = CD1\r\n", "THIS_MEDIA", 8, true, "CD1"},
      {"cut at the limit", "THIS_MEDIA =ABCDEFGHIJ\n", "THIS_MEDIA", 8, true, "ABCDEFGH"},
      {"the blank behind = counts", "THIS_MEDIA = ABCDEFGHIJ\n", "THIS_MEDIA", 8, true, "ABCDEFG"},
      {"cut before trimming", "THIS_MEDIA =      CD1\n", "THIS_MEDIA", 8, true, "CD"},
      {"equals behind the key only", "X=1 BACKIMAGE fondo.bmp\n", "BACKIMAGE", 260, true, "fondo.bmp"},
      {"empty value", "BACKTITLE =\n", "BACKTITLE", 100, true, ""},
      {"key in the second piece of a long line", longLine, "THIS_MEDIA", 8, true, "CD9"},
      {"key across two pieces", splitKey, "THIS_MEDIA", 8, false, ""},
      {"last line without a line break", "A=1\nTHIS_MEDIA=A2", "THIS_MEDIA", 8, true, "A2"},
      {"empty file", "", "THIS_MEDIA", 8, false, ""},
      {"NUL ends the line", std::string("THIS_MEDIA=A1\0junk\n", 19), "THIS_MEDIA", 8, true, "A1"},
      {"key behind a NUL is not seen", std::string("X\0THIS_MEDIA=A2\nTHIS_MEDIA=A3\n", 31), "THIS_MEDIA", 8,
       true, "A3"},
  };
  for (const auto& c : cases) {
    File file = Stream(c.file);
    std::string value = "untouched";
    bool found = ReadSetting(file.get(), c.key, "=", value, c.atMost);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(value, c.found ? std::string(c.value) : std::string("untouched")) << c.name;
  }
}

TEST(ReadSetting, RereadsFromTheStartEveryTime) {
  File file = Stream("THIS_MEDIA=A1\nBACKTITLE=Titulo\n");
  std::string value;
  ASSERT_TRUE(ReadSetting(file.get(), "BACKTITLE", "=", value, 100));
  ASSERT_TRUE(ReadSetting(file.get(), "THIS_MEDIA", "=", value, 8));
  EXPECT_EQ(value, "A1");
}

class InstallSettingsFile : public testing::InstallTree {};

TEST_F(InstallSettingsFile, ReadsEveryKeyWithItsLimitAndHome) {
  WriteInstallDat(
      "// settings\r\n"
      "BACKIMAGE = fondo.png\r\n"
      "BACKTITLE =" + std::string(120, 'T') + "\r\n"
      "BACK_SUBTITLE = Sub\xEDtulo\r\n"
      "MAIN_FORM_CAPTION = Instalaci\xF3n\r\n"
      "SYSTEM_DEF_DIRECTORY = ~/atacor\r\n"
      "DATA_DEF_DIRECTORY = ~\\datos\r\n"
      "THIS_MEDIA = A1\r\n"
      "DRIVE_D = ~/cdrom\r\n"
      "DRIVE_Q = /mnt/q\r\n");
  InstallSettings s = ReadInstallSettings("INSTALL.DAT", "/home/ana");
  EXPECT_EQ(s.backImage, "fondo.png");
  EXPECT_EQ(s.backTitle, std::string(100, 'T'));
  EXPECT_EQ(s.backSubtitle, "Sub\xEDtulo");
  EXPECT_EQ(s.mainFormCaption, "Instalaci\xF3n");
  EXPECT_EQ(s.systemDefDirectory, "/home/ana/atacor");
  EXPECT_EQ(s.dataDefDirectory, "/home/ana\\datos");
  EXPECT_EQ(s.thisMedia, "A1");
  EXPECT_EQ(s.drives['D' - 'A'], "/home/ana/cdrom");
  EXPECT_EQ(s.drives['Q' - 'A'], "/mnt/q");
  EXPECT_EQ(s.drives['C' - 'A'], "");
}

TEST_F(InstallSettingsFile, NamesAreUtf8AndHomeIsItsBytes) {
  // The file is Latin-1 ("\xF3" is o with an accent); names leave it as UTF-8,
  // and a home directory is taken as the environment gives it, whatever
  // characters it holds. Captions stay Latin-1.
  WriteInstallDat(
      "BACKIMAGE = Im\xE1genes\\fondo.png\n"
      "MAIN_FORM_CAPTION = Instalaci\xF3n\n"
      "SYSTEM_DEF_DIRECTORY = ~/Programas de evapotranspiraci\xF3n\n"
      "DATA_DEF_DIRECTORY = ~/a\xF1o\n"
      "DRIVE_E = ~\n");
  const char* homes[] = {"/home/Jos\xC3\xA9", "/home/\xE7\x94\xA8\xE6\x88\xB7", "/home/\xF0\x9F\x98\x80"};
  for (const char* home : homes) {
    InstallSettings s = ReadInstallSettings("INSTALL.DAT", home);
    EXPECT_EQ(s.backImage, "Im\xC3\xA1genes\\fondo.png");
    EXPECT_EQ(s.mainFormCaption, "Instalaci\xF3n");
    EXPECT_EQ(s.systemDefDirectory, std::string(home) + "/Programas de evapotranspiraci\xC3\xB3n");
    EXPECT_EQ(s.dataDefDirectory, std::string(home) + "/a\xC3\xB1o");
    EXPECT_EQ(s.drives['E' - 'A'], home);
  }
}

TEST(AbsoluteDirectory, RelativeDirectoriesStartWhereTheInstallerWasStarted) {
  const std::string base = "/media/medio \xC3\xB1";
  const std::tuple<const char*, const char*> cases[] = {
      {"inst", "/media/medio \xC3\xB1/inst"},
      {"inst/datos", "/media/medio \xC3\xB1/inst/datos"},
      {"..\\inst\\datos", "/media/inst/datos"},
      {"./a/./b/", "/media/medio \xC3\xB1/a/b"},
      {"\xE6\x95\xB0\xE6\x8D\xAE", "/media/medio \xC3\xB1/\xE6\x95\xB0\xE6\x8D\xAE"},
      {"/opt/../x", "/opt/../x"},  // absolute: kept as written
      {"\\opt\\x", "\\opt\\x"},
      {"C:\\SISTEMA", "C:\\SISTEMA"},
      {"~/atacor", "/home/jos\xC3\xA9/atacor"},
      {"~", "/home/jos\xC3\xA9"},
      {"~ana", "/media/medio \xC3\xB1/~ana"},
      {"", ""},
  };
  for (const auto& [directory, absolute] : cases) {
    EXPECT_EQ(AbsoluteDirectory(directory, "/home/jos\xC3\xA9", base), absolute) << directory;
  }
}

TEST_F(InstallSettingsFile, MissingFileGivesTheMissingValues) {
  InstallSettings s = ReadInstallSettings("INSTALL.DAT", "/home/ana");
  EXPECT_EQ(s.backImage, "");
  EXPECT_EQ(s.mainFormCaption, "");
  EXPECT_EQ(s.systemDefDirectory, "");
  EXPECT_EQ(s.dataDefDirectory, "");
  EXPECT_EQ(s.thisMedia, "");
}

TEST_F(InstallSettingsFile, TildeInsideANameIsNotHome) {
  WriteInstallDat("SYSTEM_DEF_DIRECTORY = ~ana/x\nDATA_DEF_DIRECTORY = /opt/~/x\n");
  InstallSettings s = ReadInstallSettings("INSTALL.DAT", "/home/ana");
  EXPECT_EQ(s.systemDefDirectory, "~ana/x");
  EXPECT_EQ(s.dataDefDirectory, "/opt/~/x");
}

TEST(ReadLinePiece, ReadsLinesInPiecesOfTheGivenLength) {
  File file = Stream(std::string(10, 'a') + "\nbb\n");
  std::string piece;
  std::vector<std::string> pieces;
  while (ReadLinePiece(file.get(), 4, piece)) pieces.push_back(piece);
  EXPECT_EQ(pieces, (std::vector<std::string>{"aaaa", "aaaa", "aa\n", "bb\n"}));
}

struct FieldsCase {
  const char* name;
  std::string line;
  int count;
  std::vector<std::string> fields;
};

// "[" and a field of length x characters, then "] [b]".
std::string LongFirstField(size_t length) {
  std::string line(1, '[');
  line.append(length, 'x');
  line.append("] [b]");
  return line;
}

TEST(SplitBracketFields, CountsCompleteTrimmedFields) {
  const FieldsCase cases[] = {
      {"five fields", "PFC [CL-NP] [1] [CD1] [Programas] [A:\\PROG\\*.*;C:\\X\\]", 5,
       {"CL-NP", "1", "CD1", "Programas", "A:\\PROG\\*.*;C:\\X\\"}},
      {"four of five", "PFC [CL-NP] [1] [CD1] [Programas]", 5, {"CL-NP", "1", "CD1", "Programas"}},
      {"fields trimmed", "CFG [  se-wp ]   [ x ][ f ]  [ t ]", 4, {"se-wp", "x", "f", "t"}},
      {"text between fields skipped", "PFC [a] junk b] [c]", 3, {"a", "c"}},
      {"unclosed field", "PFC [a] [b", 5, {"a"}},
      {"no bracket", "PFC a b c", 5, {}},
      {"empty behind the bracket", "PFC [   ", 5, {}},
      {"an empty field", "PFC [ ] [x]", 2, {"", "x"}},
      {"stops at count", "CFG [a] [b] [c] [d] [e]", 4, {"a", "b", "c", "d"}},
      {"bracket beyond 200 characters", std::string(200, ' ') + "[a] [b]", 2, {}},
      {"bracket within 200 characters", std::string(199, ' ') + "[a] [b]", 2, {"a", "b"}},
      {"field end beyond the 200 read", LongFirstField(200), 2, {}},
      {"field end at the 200th", LongFirstField(199), 2, {std::string(199, 'x')}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> fields;
    int n = SplitBracketFields(c.line, fields, c.count);
    EXPECT_EQ(n, static_cast<int>(c.fields.size())) << c.name;
    EXPECT_EQ(fields, c.fields) << c.name;
  }
}

TEST(SplitCopySpec, SplitsAtMostThreePartsWithoutTrimmingThem) {
  const FieldsCase cases[] = {
      {"three parts", "A:\\PROG\\*.*;@PROGRAMM_DIRECTORY\\;/S/O/L", 3,
       {"A:\\PROG\\*.*", "@PROGRAMM_DIRECTORY\\", "/S/O/L"}},
      {"two parts", "a;b", 3, {"a", "b"}},
      {"one part", "a", 3, {"a"}},
      {"rest dropped", "a;b;c;d", 3, {"a", "b", "c"}},
      {"whole trimmed, parts not", "  a ; b  ", 3, {"a ", " b"}},
      {"empty destination", "a;", 3, {"a", ""}},
      {"empty", "   ", 3, {}},
      {"cut at 200", std::string(198, 'x') + ";abc", 3, {std::string(198, 'x'), "a"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> parts;
    EXPECT_EQ(SplitCopySpec(c.line, parts, c.count), static_cast<int>(c.fields.size())) << c.name;
    EXPECT_EQ(parts, c.fields) << c.name;
  }
}

struct SubstitutionCase {
  const char* name;
  std::string text;
  std::optional<std::string> path;
  std::optional<std::string> line;
};

TEST(Substitution, ReplacesTheFirstOccurrenceWhereTheRuleAllows) {
  const PlaceholderTable table{"C:\\SISTEMA", "D:\\DATOS"};
  const std::string p = "@PROGRAMM_DIRECTORY";
  const std::string d = "@DATA_DIRECTORY";
  const SubstitutionCase cases[] = {
      {"start before a backslash", p + "\\BIN\\*.*", "C:\\SISTEMA\\BIN\\*.*", "C:\\SISTEMA\\BIN\\*.*"},
      {"between backslashes", "X\\" + d + "\\MAPAS", "X\\D:\\DATOS\\MAPAS", "X\\D:\\DATOS\\MAPAS"},
      {"behind an equals sign", "DIR=" + d + "\\MAPAS", "DIR=" + d + "\\MAPAS", "DIR=D:\\DATOS\\MAPAS"},
      {"behind a drive", "C:" + d + "\\MAPAS", "C:" + d + "\\MAPAS", "C:D:\\DATOS\\MAPAS"},
      {"at the end", "C:\\X" + d, "C:\\XD:\\DATOS", "C:\\XD:\\DATOS"},
      {"twice", d + "\\A\\" + d + "\\B", "D:\\DATOS\\A\\" + d + "\\B", "D:\\DATOS\\A\\" + d + "\\B"},
      {"trimmed first", "  " + p + "  ", "C:\\SISTEMA", "C:\\SISTEMA"},
      {"followed by a letter", p + "X", p + "X", "C:\\SISTEMAX"},
      {"both", p + "\\" + d, "C:\\SISTEMA\\D:\\DATOS", "C:\\SISTEMA\\D:\\DATOS"},
      {"slash separates too", "/x/" + d + "/y", "/x/D:\\DATOS/y", "/x/D:\\DATOS/y"},
      {"no placeholder", "A:\\PROG\\*.*", "A:\\PROG\\*.*", "A:\\PROG\\*.*"},
      {"300 characters", std::string(300, 'x'), std::string(300, 'x'), std::string(300, 'x')},
      {"301 characters", std::string(301, 'x'), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubstitutePathPlaceholders(c.text, table), c.path) << c.name;
    EXPECT_EQ(SubstituteLinePlaceholders(c.text, table), c.line) << c.name;
  }
}

TEST(Substitution, RejectsAResultLongerThan499) {
  const std::string longDir(260, 'd');
  const PlaceholderTable table{longDir, longDir};
  std::string text = std::string(100, 'x') + "\\@PROGRAMM_DIRECTORY\\@DATA_DIRECTORY";
  EXPECT_EQ(SubstitutePathPlaceholders(text, table), std::nullopt);
  EXPECT_EQ(SubstituteLinePlaceholders(text, table), std::nullopt);
  const PlaceholderTable shorter{std::string(200, 'd'), std::string(100, 'e')};
  auto fits = SubstitutePathPlaceholders("@PROGRAMM_DIRECTORY\\@DATA_DIRECTORY", shorter);
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(fits->size(), 301u);
}

TEST(Substitution, LimitsCountCharactersOfUtf8Names) {
  // 200 three-byte characters are 200 characters, not 600.
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\xE6\x95\xB0";
  const PlaceholderTable table{wide, "/d"};
  auto fits = SubstitutePathPlaceholders("@PROGRAMM_DIRECTORY\\" + wide, table);
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(*fits, wide + "\\" + wide);
  std::string tooWide;
  for (int i = 0; i < 301; ++i) tooWide += "\xC3\xB1";
  EXPECT_EQ(SubstitutePathPlaceholders(tooWide, table), std::nullopt);
  EXPECT_EQ(SubstitutePathPlaceholders(tooWide.substr(2), table), tooWide.substr(2));
}

TEST(RolesAndRecords, CodesKindsAndMedia) {
  EXPECT_EQ(RoleCode(true, true), "SE-WP");
  EXPECT_EQ(RoleCode(true, false), "SE-NP");
  EXPECT_EQ(RoleCode(false, true), "CL-WP");
  EXPECT_EQ(RoleCode(false, false), "CL-NP");
  const std::pair<const char*, RecordKind> kinds[] = {
      {"PFC [x]", RecordKind::ProgramFiles}, {"pfc", RecordKind::ProgramFiles},
      {"DfC [", RecordKind::DataFiles},      {"CFGX", RecordKind::Config},
      {"PF", RecordKind::Other},             {" PFC", RecordKind::Other},
      {"BACKIMAGE=PFC", RecordKind::Other},  {"", RecordKind::Other},
  };
  for (const auto& [line, kind] : kinds) EXPECT_EQ(KindOfRecord(line), kind) << line;
  EXPECT_EQ(FieldsOfRecord(RecordKind::ProgramFiles), 5);
  EXPECT_EQ(FieldsOfRecord(RecordKind::DataFiles), 5);
  EXPECT_EQ(FieldsOfRecord(RecordKind::Config), 4);
  EXPECT_TRUE(IsDisketteMedium("A1"));
  EXPECT_TRUE(IsDisketteMedium("a2"));
  EXPECT_FALSE(IsDisketteMedium("CD1"));
  EXPECT_FALSE(IsDisketteMedium(""));
}

}  // namespace
}  // namespace atacor
