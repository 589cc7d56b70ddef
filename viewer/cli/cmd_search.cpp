// atacor-cli search REGION TEXT: the candidate entries of the place search
// for TEXT, one per line, in the order found.
#include <cstdio>

#include "common/encoding.h"
#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/search/placesearch.h"
#include "viewer/query/querydata.h"

namespace atacor::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    PrintCommandUsage("search");
    return kBadArguments;
  }
  QueryData data;
  if (!OpenRegionArgument(args[0], data.map)) return kBadArguments;
  std::string text = Utf8ToLatin1(args[1]);
  if (text.size() > kSearchTextSize - 1) text.resize(kSearchTextSize - 1);  // as the text entry cuts it
  std::string search = NormalizeSearchText(text);
  std::vector<std::string> candidates = CollectPlaceCandidates(data.map, data.comunas, search);
  if (candidates.empty()) {
    std::fprintf(stderr, "TEXTO NO ENCONTRADO: %s\n", Latin1ToUtf8(search).c_str());
    return kNothingToReport;
  }
  for (const std::string& entry : candidates) std::printf("%s\n", Latin1ToUtf8(entry).c_str());
  return kDone;
}

CommandRegistration reg({"search", &Run});

}  // namespace
}  // namespace atacor::cli
