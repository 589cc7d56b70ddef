// atacor-cli's arguments that name files: the data directory, the picture of
// render and the directory it is started in, with accents, a CJK name and an
// emoji, through the lean program and the full one it hands render and
// batch --lonlat to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/temp_directory.h"

namespace {

using atacor::fixtures::ShellQuote;

TEST(CliNames, DataDirectoryOutputAndStartDirectoryMayHoldAnyCharacters) {
  atacor::fixtures::TempDirectory scratch;
  for (const std::string name : {"Datos de evapotranspiraci\xC3\xB3n", "\xE6\x95\xB0\xE6\x8D\xAE", "\xF0\x9F\x8C\xB5 a\xC3\xB1o"}) {
    const std::string data = scratch.path() + "/" + name;
    std::filesystem::create_directory_symlink(ATACOR_SAMPLE, data);
    const std::string start = scratch.MakeDirectory("Informes " + name);
    const std::string cli = "cd " + ShellQuote(start) + " && " + ShellQuote(ATACOR_CLI) + " --data " + ShellQuote(data);
    atacor::fixtures::ProgramRun report = atacor::fixtures::RunCommand(cli + " report REGIONES/5_METRO 346816 6296840", true);
    EXPECT_EQ(report.status, 0) << name << report.err;
    EXPECT_NE(report.out.find("Evapotranspiraci"), std::string::npos) << name;
    atacor::fixtures::ProgramRun render = atacor::fixtures::RunCommand(
        "QT_QPA_PLATFORM=offscreen " + cli + " render REGIONES/5_METRO --size 80x60 -o " + ShellQuote("mapa " + name + ".png"),
        true);
    EXPECT_EQ(render.status, 0) << name << render.err;
    EXPECT_GT(std::filesystem::file_size(start + "/mapa " + name + ".png"), 100u) << name;
    atacor::fixtures::ProgramRun batch =
        atacor::fixtures::RunCommand("printf 'lon,lat\\n-70.65,-33.45\\n' | (" + cli + " batch --lonlat REGIONES/5_METRO)", true);
    EXPECT_EQ(batch.status, 0) << name << batch.err;
    EXPECT_NE(batch.out.find("\n-70.65,-33.45,"), std::string::npos) << name << batch.out;
  }
}

}  // namespace
