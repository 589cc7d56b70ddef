#include "viewer/cli/usage.h"

#include <cstdio>

#include "viewer/cli/usage_table.h"

namespace atacor::cli {

std::span<const CommandUsage> CommandUsages() { return kCommandUsages; }

std::string SynopsisOf(const std::string& name) {
  for (const CommandUsage& usage : kCommandUsages) {
    if (name == usage.name) return usage.synopsis;
  }
  return "";
}

void PrintCommandUsage(const std::string& name) {
  std::fprintf(stderr, "usage: atacor-cli %s %s\n", name.c_str(), SynopsisOf(name).c_str());
}

}  // namespace atacor::cli
