// atacor-cli cultivos, run as a program in a data directory: the crop table
// one crop a line in UTF-8, the methods with --riego, and the exit status and
// message for a missing and for a bad table.
#include <gtest/gtest.h>

#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/program_run.h"

namespace atacor {
namespace {

fixtures::ProgramRun RunCli(const std::string& directory, const std::string& arguments) {
  return fixtures::RunCommand("'" + std::string(ATACOR_CLI) + "' --data '" + directory + "' " + arguments, true);
}

const char kTable[] =
    "# prueba\n"
    "cultivo; vid de mesa; 0.30; 0.85; 0.45; 20; 50; 75; 60; 01/09; 0.15; goteo\n"
    "cultivo; ma\xEDz; 0.3; 1.2; 0.35; 30; 40; 50; 30; 15/10; 0; aspersi\xF3n\n"
    "riego; goteo; 0.90\n"
    "riego; aspersi\xF3n; 0.75\n";

TEST(CliCultivos, ListsOneCropALineAndTheMethodsWithRiego) {
  fixtures::TempDirectory dir;
  ASSERT_TRUE(formats::WriteBytes(dir.File("cultivos.txt"), kTable));
  fixtures::ProgramRun crops = RunCli(dir.path(), "cultivos");
  EXPECT_EQ(crops.status, 0) << crops.err;
  EXPECT_EQ(crops.out,
            "vid de mesa  kc 0.30 0.85 0.45  etapas 20 50 75 60 (205 d\xC3\xAD" "as)  inicio 01/09  fuera 0.15  riego goteo\n"
            "ma\xC3\xADz         kc 0.30 1.20 0.35  etapas 30 40 50 30 (150 d\xC3\xAD" "as)  inicio 15/10  fuera 0.00  riego "
            "aspersi\xC3\xB3n\n");
  fixtures::ProgramRun methods = RunCli(dir.path(), "cultivos --riego");
  EXPECT_EQ(methods.status, 0);
  EXPECT_EQ(methods.out, "goteo      eficiencia 0.90\naspersi\xC3\xB3n  eficiencia 0.75\n");
  EXPECT_EQ(RunCli(dir.path(), "cultivos --otra").status, 2);
}

TEST(CliCultivos, AMissingOrBadTableExitsTwoWithAMessage) {
  fixtures::TempDirectory dir;
  fixtures::ProgramRun missing = RunCli(dir.path(), "cultivos");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("cultivos.txt"), std::string::npos);

  ASSERT_TRUE(formats::WriteBytes(dir.File("cultivos.txt"), std::string(kTable) + "cultivo; papa; 0.5; 2.15; 0.75; 30; 35; 50; 30; 01/10; 0; goteo\n"));
  fixtures::ProgramRun bad = RunCli(dir.path(), "cultivos");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("TABLA DE CULTIVOS: cultivos.txt, l\xC3\xADnea 6: Kc med \xC2\xAB" "2.15\xC2\xBB fuera de 0 a 2."),
            std::string::npos)
      << bad.err;
}

}  // namespace
}  // namespace atacor
