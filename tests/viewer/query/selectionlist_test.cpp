// Sorting and typed-text jump of the list selection dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/query/selectionlist.h"

namespace atacor {
namespace {

TEST(SelectionList, SortsWithoutRegardToCaseAndKeepsPositions) {
  SelectionEntries sorted = SortSelectionEntries({"beta", "Alfa", "_x", "ALFA", "gamma", "\xC1rbol", "Zulu"});
  // a..z fold onto A..Z only: '_' (0x5F) sorts after the letters, Latin-1 letters after all.
  EXPECT_EQ(sorted.texts, (std::vector<std::string>{"Alfa", "ALFA", "beta", "gamma", "Zulu", "_x", "\xC1rbol"}));
  EXPECT_EQ(sorted.positions, (std::vector<int>{1, 3, 0, 4, 6, 2, 5}));
}

TEST(SelectionList, KeepsAtMost300Entries) {
  std::vector<std::string> entries;
  for (int i = 0; i < 350; ++i) entries.push_back(std::to_string(999 - i));
  SelectionEntries sorted = SortSelectionEntries(entries);
  ASSERT_EQ(sorted.Count(), 300);
  EXPECT_EQ(sorted.texts.front(), "700");  // the 300 first entries only: 999 down to 700
  EXPECT_EQ(sorted.positions.front(), 299);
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
