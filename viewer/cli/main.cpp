// atacor-cli: the viewer's engine without windows.
// atacor-cli [--data DIR] COMMAND ARGS...
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/numbers.h"
#include "common/version.h"
#include "platform/stderr_ui.h"
#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/location/datadirectory.h"

namespace atacor::cli {

namespace {
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

// The commands of this build, in the order of their usage table (one that
// the table lacks comes last, with its name alone).
void PrintUsage() {
  std::fprintf(stderr, "usage: atacor-cli [--data DIR] COMMAND ARGS...\n       atacor-cli --version\n\ncommands:\n");
  for (const CommandUsage& usage : CommandUsages()) {
    for (const Command& c : Commands()) {
      if (std::strcmp(c.name, usage.name) == 0) std::fprintf(stderr, "  %s %s\n", usage.name, usage.synopsis);
    }
  }
  for (const Command& c : Commands()) {
    if (SynopsisOf(c.name).empty()) std::fprintf(stderr, "  %s\n", c.name);
  }
}

// The directory atacor-cli was started in, before --data moved it.
std::string& StartDirectory() {
  static std::string directory;
  return directory;
}
}  // namespace

const std::string& LaunchDirectory() { return StartDirectory(); }

std::string UserPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || StartDirectory().empty()) return path;
  return StartDirectory() + "/" + path;
}

void RegisterCommand(const Command& command) { Table().push_back(command); }
const std::vector<Command>& Commands() { return Table(); }

bool ParseDouble(const std::string& text, double& value) { return atacor::ParseDouble(text, value, kArgumentNumber); }

bool ParseInt(const std::string& text, int& value) { return atacor::ParseInt(text, value, kArgumentNumber); }

std::string RegionDirectory(const std::string& arg) {
  std::string dir = arg;
  for (char& c : dir)
    if (c == '/') c = '\\';
  while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  return dir;
}

}  // namespace atacor::cli

int main(int argc, char** argv) {
  using namespace atacor::cli;
  std::setlocale(LC_ALL, "C");
  static atacor::StderrUi ui;
  atacor::SetCurrentUi(&ui);

  int i = 1;
  if (i < argc && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) {
    PrintUsage();
    return kDone;
  }
  if (i < argc && std::strcmp(argv[i], "--version") == 0) {
    std::printf("atacor-cli %s\n", atacor::kVersion);
    return kDone;
  }
  bool dataGiven = false;
  if (char* here = getcwd(nullptr, 0)) {
    StartDirectory() = here;
    std::free(here);
  }
  if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
    if (chdir(argv[i + 1]) != 0) {
      std::fprintf(stderr, "atacor-cli: cannot enter data directory %s: %s\n", argv[i + 1], std::strerror(errno));
      return kBadArguments;
    }
    dataGiven = true;
    i += 2;
  }
  if (i >= argc) {
    PrintUsage();
    return kBadArguments;
  }
  std::string name = argv[i];
  std::vector<std::string> args(argv + i + 1, argv + argc);
  for (const Command& c : Commands()) {
    if (name != c.name) continue;
    // Without --data, a working directory that holds no data is replaced by
    // the first data directory found; none found is a bad argument.
    if (c.needsData && !dataGiven && !atacor::EnterDataDirectory(atacor::SearchOfThisProcess(), ui))
      return kBadArguments;
    return c.run(args);
  }
  std::fprintf(stderr, "atacor-cli: unknown command %s\n", name.c_str());
  PrintUsage();
  return kBadArguments;
}
