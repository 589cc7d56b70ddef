// Fuzz target for the list dialog's sort and typed-text jump: entries are the
// input's first 64 lines (the exchange sort takes time quadratic in their
// number; more lines reach no further code); the sort must be ordered and a
// permutation, the jump in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "viewer/search/selectionlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> entries;
  std::string current;
  constexpr size_t kMaxLines = 64;
  for (size_t i = 0; i < size && entries.size() < kMaxLines; ++i) {
    if (data[i] == '\n') {
      entries.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  atacor::SelectionEntries sorted = atacor::SortSelectionEntries(entries);
  std::vector<bool> seen(entries.size(), false);
  for (int i = 0; i < sorted.Count(); ++i) {
    if (i > 0 && atacor::CompareIgnoringCase(sorted.texts[i - 1], sorted.texts[i]) > 0) std::abort();
    int position = sorted.positions[i];
    if (position < 0 || static_cast<size_t>(position) >= entries.size() || seen[position]) std::abort();
    if (entries[position] != sorted.texts[i]) std::abort();
    seen[position] = true;
  }
  int jump = atacor::EntryForTypedText(sorted, current);
  if (jump < -1 || jump >= sorted.Count() || (sorted.Count() > 0 && jump < 0)) std::abort();
  return 0;
}
