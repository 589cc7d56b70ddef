// The commands that atacor-cli leaves to atacor-cli-full (render, and batch
// with --lonlat): the full program is executed in this one's place with the
// same command and arguments, in the working directory --data chose.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/cli/command.h"

namespace atacor::cli {

namespace {

// The directory of the running program, from the kernel's own link.
std::string ProgramDirectory() {
  char path[PATH_MAX];
  ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return std::string();
  std::string program(path, static_cast<size_t>(size));
  size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

int RunDelegated(const char* command, const std::vector<std::string>& args) {
  std::string directory = ProgramDirectory();
  std::vector<std::string> candidates;
  if (!directory.empty()) {
    candidates.push_back(directory + "/" ATACOR_CLI_FULL_NAME);
    candidates.push_back(directory + "/" ATACOR_CLI_FULL_INSTALLED "/" ATACOR_CLI_FULL_NAME);
  }
  // The full program starts where this one did, with --data naming the data
  // directory this one has entered, so that paths the user gave (the output
  // of render) mean what they meant here.
  std::string dataDirectory;
  if (char* here = ::getcwd(nullptr, 0)) {
    dataDirectory = here;
    std::free(here);
  }
  std::vector<std::string> words = {ATACOR_CLI_FULL_NAME};
  if (!dataDirectory.empty() && !LaunchDirectory().empty()) {
    words.push_back("--data");
    words.push_back(dataDirectory);
  }
  words.push_back(command);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (words.size() > 2 + args.size() && ::chdir(LaunchDirectory().c_str()) != 0) {
    std::fprintf(stderr, "atacor-cli: cannot return to %s: %s\n", LaunchDirectory().c_str(), std::strerror(errno));
    return kBadArguments;
  }
  for (const std::string& candidate : candidates) {
    if (::access(candidate.c_str(), X_OK) != 0) continue;
    std::fflush(stdout);
    ::execv(candidate.c_str(), argv.data());
    std::fprintf(stderr, "atacor-cli: cannot run %s: %s\n", candidate.c_str(), std::strerror(errno));
    return kBadArguments;
  }
  std::fprintf(stderr, "atacor-cli: %s needs %s, which is not installed with atacor-cli\n", command,
               ATACOR_CLI_FULL_NAME);
  return kBadArguments;
}

#ifdef ATACOR_CLI_HAS_RENDER
namespace {

int RunRender(const std::vector<std::string>& args) { return RunDelegated("render", args); }

CommandRegistration reg({"render", &RunRender});

}  // namespace
#endif
}  // namespace atacor::cli
