// atacor-cli commands register themselves here; each lives in its own file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "viewer/mapdata/map.h"

namespace atacor::cli {

// Exit codes of atacor-cli.
constexpr int kDone = 0;
constexpr int kBadArguments = 2;  // also a region that cannot be opened
constexpr int kNothingToReport = 3;
constexpr int kWarningStop = 4;

using CommandFunction = int (*)(const std::vector<std::string>& args);

// Its usage is in commands.txt (see usage.h).
struct Command {
  const char* name;
  CommandFunction run;
  // Commands that read the viewer's data run where the data were found (see
  // viewer/location/datadirectory.h); the others run in the caller's directory.
  bool needsData = true;
};

// Adds a command to the table; used through a static CommandRegistration.
void RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

struct CommandRegistration {
  explicit CommandRegistration(const Command& command) { RegisterCommand(command); }
};

// Parses a number in the C locale; false when text is not wholly a finite number.
bool ParseDouble(const std::string& text, double& value);
bool ParseInt(const std::string& text, int& value);

// Runs the command in atacor-cli-full, the build of these commands with Qt
// and PROJ, in place of this program; returns only when that fails.
int RunDelegated(const char* command, const std::vector<std::string>& args);

// A file named by the user (an output, for example) as a path from the
// directory the command was started in: --data changes the working directory
// for the data files only. Absolute paths are kept.
std::string UserPath(const std::string& path);
// The directory atacor-cli was started in (empty when unknown).
const std::string& LaunchDirectory();

// Region argument as the region menu names it ("REGIONES\1ERA", "REGIONES/1ERA", "Chile").
std::string RegionDirectory(const std::string& arg);

// Opens the region the argument names (RegionDirectory) in map, as the viewer
// loads it, with the named coverages (by default the loader's nine, in its
// order); false, after the message, when it cannot be opened.
bool OpenRegionArgument(const std::string& arg, PvMap& map,
                        std::span<const char* const> coverNames = kRegionCoverNames,
                        CoverLoading loading = CoverLoading::kInTurn);

}  // namespace atacor::cli
