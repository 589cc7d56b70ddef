// Text helpers: trimming, comment removal, fixed-position fields, name lists
// and the case and integer helpers built on the same rules.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/texttools.h"

using namespace atacor;
using namespace std::string_literals;

namespace {

struct TrimCase {
  std::string input;
  std::string left, right, both;
};

TEST(TextToolsTest, TrimRemovesOnlyItsOwnCharactersAtEachEnd) {
  const std::vector<TrimCase> cases = {
      {"\t Arica \r\n", "Arica \r\n", "\t Arica", "Arica"},
      {" \t\r\n \t", "\r\n \t", "", ""},
      {"", "", "", ""},
      // Line ends are trailing white space only: at the front they stay.
      {"\nA B\t", "\nA B\t", "\nA B", "\nA B"},
      // Other control characters and Latin-1 no-break space (0xA0) are text.
      {"\v\xA0x\xA0\f", "\v\xA0x\xA0\f", "\v\xA0x\xA0\f", "\v\xA0x\xA0\f"},
      {"  inner  blanks  ", "inner  blanks  ", "  inner  blanks", "inner  blanks"},
  };
  for (const TrimCase& c : cases) {
    std::string left = c.input, right = c.input, both = c.input;
    EXPECT_EQ(TrimLeft(left), c.left) << "TrimLeft of [" << c.input << "]";
    EXPECT_EQ(TrimRight(right), c.right) << "TrimRight of [" << c.input << "]";
    EXPECT_EQ(Trim(both), c.both) << "Trim of [" << c.input << "]";
  }
}

TEST(TextToolsTest, HelpersWorkInPlaceAndReturnTheirArgument) {
  std::string text = "  x // y";
  EXPECT_EQ(&StripComment(text), &text);
  EXPECT_EQ(&Trim(text), &text);
  EXPECT_EQ(text, "x");
}

TEST(TextToolsTest, StripCommentCutsAtTheFirstDoubleSlash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"DEFAULT_COLOR RED // border", "DEFAULT_COLOR RED "},
      {"a//b//c", "a"},
      {"//all comment", ""},
      {"no comment", "no comment"},
      {"single / slash", "single / slash"},
      {"ends in /", "ends in /"},
      {"///", ""},
  };
  for (const auto& [line, expected] : cases) {
    std::string text = line;
    EXPECT_EQ(StripComment(text), expected) << line;
  }
}

struct CopyCase {
  std::string text;
  int position, length;
  bool result;
  std::string dest;  // dest starts as "old"
};

TEST(TextToolsTest, CopyFieldCopiesUpToLengthAndReportsACompleteField) {
  const std::vector<CopyCase> cases = {
      {"RGB255000", 3, 3, true, "255"},
      {"RGB25", 3, 3, false, "25"},
      {"RGB255000", 9, 3, false, "old"},  // position past the last character
      {"RGB255000", 8, 3, false, "0"},
      {"RGB255000", 0, 0, true, ""},
      {"", 0, 1, false, "old"},
      {"abc", -1, 2, false, "old"},
      // Copying stops at a line end or a NUL, which end the field early.
      {"12\r\n34", 0, 4, false, "12"},
      {"1\n234", 0, 3, false, "1"},
      {"ab\0cd"s, 0, 4, false, "ab"},
      {"ab\0cd"s, 3, 1, false, "old"},  // beyond the C text
      {"field with blanks", 6, 4, true, "with"},
  };
  for (const CopyCase& c : cases) {
    std::string dest = "old";
    EXPECT_EQ(CopyField(dest, c.text, c.position, c.length), c.result)
        << "[" << c.text << "] at " << c.position << " length " << c.length;
    EXPECT_EQ(dest, c.dest) << "[" << c.text << "] at " << c.position << " length " << c.length;
  }
}

struct IntFieldCase {
  std::string text;
  int position, length;
  bool result;
  int value;
};

TEST(TextToolsTest, IntFieldReadsTheLeadingIntegerOfTheField) {
  const std::vector<IntFieldCase> cases = {
      {"RGB255128000", 3, 3, true, 255},
      {"RGB255128000", 6, 3, true, 128},
      {"RGB255128000", 9, 3, true, 0},
      {"RGB25", 3, 3, false, 25},
      {"RGB", 3, 3, false, 0},  // not copied: counts as empty
      {"x 12y", 1, 4, true, 12},
      {"-7abc", 0, 5, true, -7},
      {"abc", 0, 3, true, 0},
      {"  +", 0, 3, true, 0},
  };
  for (const IntFieldCase& c : cases) {
    int value = 12345;
    EXPECT_EQ(IntField(value, c.text, c.position, c.length), c.result) << c.text << " at " << c.position;
    EXPECT_EQ(value, c.value) << c.text << " at " << c.position;
  }
}

TEST(TextToolsTest, IsInListLooksOnlyAtTheFirstCountNames) {
  const std::vector<std::string> list = {"COMUNAS", "ZONAS", "Rios"};
  EXPECT_TRUE(IsInList("zonas", list, 2));
  EXPECT_FALSE(IsInList("zonas", list, 1));  // ZONAS is at position count
  EXPECT_FALSE(IsInList("zonas", list, 0));
  EXPECT_FALSE(IsInList("zonas", list, -3));
  EXPECT_TRUE(IsInList("RIOS", list, 3));
  EXPECT_TRUE(IsInList("rios", list, 100));  // a count beyond the list is the list
  EXPECT_FALSE(IsInList("zona", list, 3));
  EXPECT_FALSE(IsInList("", list, 3));
}

TEST(TextToolsTest, LetterCaseMeansAToZOnly) {
  EXPECT_TRUE(EqualsIgnoringCase("Isoevapo", "ISOEVAPO"));
  EXPECT_TRUE(EqualsIgnoringCase("", ""));
  EXPECT_FALSE(EqualsIgnoringCase("ZONA", "ZONAS"));
  EXPECT_FALSE(EqualsIgnoringCase("[", "{"));  // 0x5B and 0x7B differ by the case bit only
  EXPECT_FALSE(EqualsIgnoringCase("\xD1", "\xF1"));  // Latin-1 N and n with tilde are not folded
  EXPECT_EQ(ToUpperAscii("Valpara\xEDso_z{}@`"), "VALPARA\xEDSO_Z{}@`");
}

TEST(TextToolsTest, HeadsAndTailsMatchInAnyLetterCase) {
  struct Case {
    const char* text;
    bool endsWithSym;     // ".SYM", as the symbol dialog asks of a file name
    bool startsWithData;  // "DATA_", as a setting line's key
  } cases[] = {
      {"A.SYM", true, false},      {"dir/b.sym", true, false},  {"c.Sym", true, false},
      {".SYM", true, false},       {"SYM", false, false},       {"a.SYMX", false, false},
      {"a.SYN", false, false},     {"a_SYM", false, false},     {"", false, false},
      {"a.sym ", false, false},    {"data_directory", false, true}, {"Data_", false, true},
      {"DATA", false, false},      {" DATA_", false, false},    {"DATA{", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndsWithIgnoringCase(c.text, ".SYM"), c.endsWithSym) << c.text;
    EXPECT_EQ(StartsWithIgnoringCase(c.text, "DATA_"), c.startsWithData) << c.text;
  }
  EXPECT_TRUE(StartsWithIgnoringCase("anything", ""));
  EXPECT_TRUE(EndsWithIgnoringCase("", ""));
  EXPECT_EQ(ToUpperAscii('q'), 'Q');
  EXPECT_EQ(ToUpperAscii('\xF1'), '\xF1');  // Latin-1 letters keep their case
  EXPECT_EQ(ToUpperAscii('{'), '{');
}

TEST(TextToolsTest, ParseLeadingIntReadsLikeAtoiAndSaturates) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"42", 42},
      {" \t\n-17abc", -17},
      {"+8", 8},
      {"", 0},
      {"x1", 0},
      {"- 1", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999999", INT_MIN},
      {"12\0" "34"s, 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseLeadingInt(text), value) << text;
}

// Latin-1 case and accent folding, as place search and the list sort use it.
TEST(TextToolsTest, Latin1UpperCaseAndFolding) {
  struct Case {
    std::string text, upper, folded;
  };
  const std::vector<Case> cases = {
      {"Concepci\xF3n", "CONCEPCI\xD3N", "CONCEPCION"},
      {"Vi\xF1" "a del Mar", "VI\xD1" "A DEL MAR", "VINA DEL MAR"},
      {"ch\xE9pica", "CH\xC9PICA", "CHEPICA"},
      {"\xE0\xE1\xE2\xE3\xE4\xE5", "\xC0\xC1\xC2\xC3\xC4\xC5", "AAAAAA"},
      {"\xE7\xE8\xEC\xF2\xF9\xFC\xFD", "\xC7\xC8\xCC\xD2\xD9\xDC\xDD", "CEIOUUY"},
      // No upper case in Latin-1: sharp s and y with diaeresis; the division sign is no letter.
      {"\xDF\xFF\xF7\xD7", "\xDF\xFF\xF7\xD7", "\xDFY\xF7\xD7"},
      {"\xE6\xF0\xFE\xF8", "\xC6\xD0\xDE\xD8", "\xC6\xD0\xDEO"},
      {"abc xyz 09_{", "ABC XYZ 09_{", "ABC XYZ 09_{"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpperLatin1(c.text), c.upper) << c.text;
    EXPECT_EQ(FoldLatin1(c.text), c.folded) << c.text;
    EXPECT_EQ(CompareFolded(c.text, c.upper), 0) << c.text;
    EXPECT_TRUE(EqualsIgnoringLatin1Case(c.text, c.upper)) << c.text;
  }
  EXPECT_LT(CompareFolded("CH\xC9PICA", "CHOLCHOL"), 0);
  EXPECT_GT(CompareFolded("\xD1UBLE", "NUBLA"), 0);
  EXPECT_LT(CompareFolded("ANGOL", "ANGOLA"), 0);
  EXPECT_FALSE(EqualsIgnoringLatin1Case("CONCEPCION", "CONCEPCI\xD3N")) << "accents count for equality";
  EXPECT_FALSE(EqualsIgnoringLatin1Case("ARICA", "ARICAS"));
}

TEST(TextTools, CsvQuotedQuotesOnlyWhatCsvNeeds) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"", ""},
      {"Vicu\xF1" "a", "Vicu\xF1" "a"},
      {"Paine, Buin", "\"Paine, Buin\""},
      {"El \"Tabo\"", "\"El \"\"Tabo\"\"\""},
      {"dos\nl\xEDneas", "\"dos\nl\xEDneas\""},
      {"cr\r", "\"cr\r\""},
      {"\"", "\"\"\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvQuoted(c.text), c.field) << c.text;
}

}  // namespace
