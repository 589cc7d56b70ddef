// The usage of atacor-cli's commands, generated from viewer/cli/commands.txt,
// which is also the source of the man page's COMMANDS section: --help and the
// usage line of a command with wrong arguments come from here.
#pragma once

#include <span>
#include <string>

namespace atacor::cli {

struct CommandUsage {
  const char* name;
  const char* synopsis;  // the arguments after the command's name
};

// Every command's usage, in the order --help and the man page list them.
std::span<const CommandUsage> CommandUsages();

// The synopsis of a command; empty for a name that has none.
std::string SynopsisOf(const std::string& name);

// "usage: atacor-cli NAME SYNOPSIS" on stderr.
void PrintCommandUsage(const std::string& name);

}  // namespace atacor::cli
