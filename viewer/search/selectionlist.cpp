// Sorting and typed-text jump of the list selection dialog.
#include "viewer/search/selectionlist.h"

#include <algorithm>
#include <utility>

#include "common/texttools.h"

namespace atacor {

int CompareIgnoringCase(const std::string& a, const std::string& b) { return CompareFolded(a, b); }

SelectionEntries SortSelectionEntries(const std::vector<std::string>& entries) {
  SelectionEntries sorted;
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    sorted.texts.push_back(entries[i]);
    sorted.positions.push_back(static_cast<int>(i));
  }
  for (size_t i = 0; i + 1 < count; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      if (CompareIgnoringCase(sorted.texts[i], sorted.texts[j]) > 0) {
        std::swap(sorted.texts[i], sorted.texts[j]);
        std::swap(sorted.positions[i], sorted.positions[j]);
      }
    }
  }
  return sorted;
}

int EntryForTypedText(const SelectionEntries& entries, const std::string& typed) {
  int count = entries.Count();
  if (count == 0) return -1;
  std::string text = typed.substr(0, kMaxTypedLength);
  for (int i = 0; i + 1 < count; ++i) {
    if (CompareIgnoringCase(text, entries.texts[i].substr(0, text.size())) <= 0) return i;
  }
  return count - 1;
}

}  // namespace atacor
