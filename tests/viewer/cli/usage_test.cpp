// atacor-cli's usage comes from one table (made from commands.txt, as the
// man page's commands are): --help of both programs lists exactly the table,
// a command given wrong arguments prints its own line of it, and the man page
// holds every command with its synopsis.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixtures/program_run.h"
#include "viewer/cli/usage_table.h"

namespace atacor::cli {
namespace {

std::string HelpOf(const char* program) {
  fixtures::ProgramRun run = fixtures::RunCommand(fixtures::ShellQuote(program) + " --help", true);
  EXPECT_EQ(run.status, 0);
  return run.err;
}

// The commands a --help text lists after "commands:", one "  NAME SYNOPSIS" line each.
std::vector<std::string> Listed(const std::string& help) {
  std::vector<std::string> lines;
  bool commands = false;
  for (const std::string& line : fixtures::Split(help, '\n')) {
    if (commands && line.rfind("  ", 0) == 0) lines.push_back(line.substr(2));
    commands = commands || line == "commands:";
  }
  return lines;
}

TEST(CliUsage, HelpListsEveryCommandOfTheTableAndNothingElse) {
  std::vector<std::string> table;
  for (const CommandUsage& usage : kCommandUsages) table.push_back(std::string(usage.name) + " " + usage.synopsis);
  ASSERT_GE(table.size(), 10u);
  for (const char* program : {ATACOR_CLI, ATACOR_CLI_FULL}) {
    EXPECT_EQ(Listed(HelpOf(program)), table) << program;
  }
  // Options added since the first man page are in it.
  const std::string help = HelpOf(ATACOR_CLI);
  for (const char* option : {"--no-scale-bar", "--lonlat", "--cultivo", "--riego"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(CliUsage, ACommandWithWrongArgumentsPrintsItsLine) {
  for (const CommandUsage& usage : kCommandUsages) {
    const std::string name = usage.name;
    fixtures::ProgramRun run = fixtures::RunCommand(
        fixtures::ShellQuote(ATACOR_CLI_FULL) + " --data " + fixtures::ShellQuote(ATACOR_SAMPLE) + " " + name +
            " --no-such-option 1 2 3 4 5 </dev/null",
        true);
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_NE(run.err.find("usage: atacor-cli " + name + " " + usage.synopsis + "\n"), std::string::npos)
        << name << ": " << run.err;
  }
}

TEST(CliUsage, TheManPageHoldsEveryCommandWithItsSynopsis) {
  std::ifstream in(ATACOR_CLI_MAN_PAGE);
  ASSERT_TRUE(in) << ATACOR_CLI_MAN_PAGE;
  const std::string page(std::istreambuf_iterator<char>(in), {});
  for (const CommandUsage& usage : kCommandUsages) {
    std::string synopsis;
    for (char c : std::string(usage.synopsis)) synopsis += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(".TP\n\\fB" + std::string(usage.name) + "\\fR " + synopsis + "\n"), std::string::npos)
        << usage.name;
  }
}

}  // namespace
}  // namespace atacor::cli
