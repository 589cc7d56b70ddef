// The region a command names, opened the one way every command opens it.
#include "viewer/cli/command.h"

namespace atacor::cli {

bool OpenRegionArgument(const std::string& arg, PvMap& map, std::span<const char* const> coverNames,
                        CoverLoading loading) {
  return LoadRegion(map, RegionDirectory(arg), coverNames, loading);
}

}  // namespace atacor::cli
