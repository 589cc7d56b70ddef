// Sorting and typed-text jump of the list selection dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/search/selectionlist.h"

namespace atacor {
namespace {

TEST(SelectionList, SortsWithoutRegardToCaseOrAccentsAndKeepsPositions) {
  SelectionEntries sorted =
      SortSelectionEntries({"beta", "Alfa", "_x", "ALFA", "gamma", "\xE1rbol", "Zulu", "\xC1RBOLES"});
  // Letters fold to their upper-case base letter ("\xE1rbol" sorts as "ARBOL");
  // '_' (0x5F) sorts after the letters.
  EXPECT_EQ(sorted.texts, (std::vector<std::string>{"Alfa", "ALFA", "\xE1rbol", "\xC1RBOLES", "beta", "gamma",
                                                    "Zulu", "_x"}));
  EXPECT_EQ(sorted.positions, (std::vector<int>{1, 3, 5, 7, 0, 4, 6, 2}));

  // Comuna names as the list shows them (Latin-1 upper case).
  SelectionEntries comunas =
      SortSelectionEntries({"CHOLCHOL", "CH\xC9PICA", "CHILL\xC1N", "CHILLAN VIEJO", "\xD1IQU\xC9N", "NACIMIENTO"});
  EXPECT_EQ(comunas.texts, (std::vector<std::string>{"CH\xC9PICA", "CHILL\xC1N", "CHILLAN VIEJO", "CHOLCHOL",
                                                     "NACIMIENTO", "\xD1IQU\xC9N"}));
}

TEST(SelectionList, HoldsEveryEntry) {
  std::vector<std::string> entries;
  for (int i = 0; i < 350; ++i) entries.push_back(std::to_string(999 - i));
  SelectionEntries sorted = SortSelectionEntries(entries);
  ASSERT_EQ(sorted.Count(), 350);
  EXPECT_EQ(sorted.texts.front(), "650");  // 999 down to 650, every one of them
  EXPECT_EQ(sorted.positions.front(), 349);
  EXPECT_EQ(sorted.texts.back(), "999");
}

TEST(SelectionList, TypingJumpsToFirstEntryNotBelow) {
  SelectionEntries entries = SortSelectionEntries({"ARICA", "ANTOFAGASTA", "CALAMA", "COPIAPO", "IQUIQUE"});
  struct Case {
    std::string typed;
    int expected;
  };
  const Case cases[] = {
      {"", 0},      {"a", 0},    {"ar", 1},   {"ARZ", 2},  {"c", 2},  {"cop", 3},
      {"COPIAPOX", 4},  // above every entry but the last: the last
      {"i", 4},     {"z", 4},    {"ant", 0},
      {"\xE1r", 1},  {"C\xD3P", 3},  // typed accents fold as well
  };
  ASSERT_EQ(entries.texts[0], "ANTOFAGASTA");
  for (const Case& c : cases) EXPECT_EQ(EntryForTypedText(entries, c.typed), c.expected) << c.typed;
  EXPECT_EQ(EntryForTypedText(SortSelectionEntries({}), "x"), -1);
}

TEST(SelectionList, TypedTextIsCutAt198) {
  std::string base(198, 'A');
  SelectionEntries entries = SortSelectionEntries({base, base + "B", "Z"});
  // Beyond 198 characters the typed text no longer counts: base + "C" matches base.
  EXPECT_EQ(EntryForTypedText(entries, base + "C"), 0);
}

}  // namespace
}  // namespace atacor
