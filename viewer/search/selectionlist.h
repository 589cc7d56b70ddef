// The list selection dialog's rules without the window: the entries sorted
// without regard to case, each with its position in the caller's list, and
// the jump of the current entry while the user types.
#pragma once

#include <string>
#include <vector>

namespace atacor {

constexpr int kMaxTypedLength = 198;

// <0, 0, >0 as a is below, equal to or above b, without regard to case or
// accents: each Latin-1 letter folded to its upper-case base letter
// (CompareFolded), so "CH\xC9PICA" sorts with "CHEPICA", before "CHOLCHOL".
int CompareIgnoringCase(const std::string& a, const std::string& b);

struct SelectionEntries {
  std::vector<std::string> texts;  // sorted
  std::vector<int> positions;      // texts[i] is entry positions[i] of the caller's list
  int Count() const { return static_cast<int>(texts.size()); }
};

// Every entry (the list holds whatever the caller found), sorted ascending by
// an exchange sort (entries i and j swap when entry i compares above entry j).
SelectionEntries SortSelectionEntries(const std::vector<std::string>& entries);

// The entry that typing selects: the first entry, from the first to the last
// but one, whose first L characters are not below the typed text (L its
// length, at most kMaxTypedLength); otherwise the last entry. -1 when empty.
int EntryForTypedText(const SelectionEntries& entries, const std::string& typed);

}  // namespace atacor
