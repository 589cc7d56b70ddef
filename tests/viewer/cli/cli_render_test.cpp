// atacor-cli render --repeat on a small fixture region: the picture is the
// one drawn without it, the median draw time goes to stderr as draw_ms=M,
// and a count that is not a number from 0 up is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/temp_directory.h"

namespace {

namespace fx = atacor::formats;
using atacor::fixtures::ProgramRun;

class RenderCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string region = data.MakeDirectory("REGIONES/1ERA");
    ASSERT_TRUE(fx::WriteMapDescription(region, {300000, 7000000, 400000, 7100000}));
    fx::ArcFileRecord ring, line;
    ring.vertices = fx::RectangleRing(10000, 10000, 60000, 50000);
    line.vertices = {{0, 0}, {30000, 90000}, {100000, 20000}};
    ASSERT_TRUE(fx::WriteArcLayer(region, "Comunas", {ring, line}));
  }
  ProgramRun Render(const std::string& png, const std::string& options) {
    return atacor::fixtures::RunCommand(std::string("'") + ATACOR_CLI + "' --data '" + data.path() +
                                            "' render REGIONES/1ERA -o '" + data.path() + "/" + png +
                                            "' --size 300x200 " + options,
                                        true);
  }
  std::string Bytes(const std::string& png) {
    std::ifstream in(data.path() + "/" + png, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  atacor::fixtures::TempDirectory data;
};

TEST_F(RenderCliTest, RepeatDrawsTheSamePictureAndPrintsTheMedianDrawTime) {
  const ProgramRun once = Render("once.png", "--window 5000,70000,5000,60000");
  ASSERT_EQ(once.status, 0) << once.err;
  // The region has no tables beside it, which start-up reports.
  EXPECT_EQ(once.err.find("draw_ms"), std::string::npos);
  for (const char* count : {"0", "1", "4"}) {
    SCOPED_TRACE(count);
    const ProgramRun repeated = Render("again.png", std::string("--window 5000,70000,5000,60000 --repeat ") + count);
    ASSERT_EQ(repeated.status, 0) << repeated.err;
    ASSERT_EQ(repeated.err.substr(0, once.err.size()), once.err);
    EXPECT_TRUE(std::regex_match(repeated.err.substr(once.err.size()), std::regex("draw_ms=[0-9]+\\.[0-9]{3}\n")))
        << repeated.err;
    EXPECT_EQ(Bytes("again.png"), Bytes("once.png"));
  }
  EXPECT_FALSE(Bytes("once.png").empty());
}

TEST_F(RenderCliTest, RepeatWantsACountFromZeroUp) {
  for (const char* count : {"-1", "x", "2.5", "100001", ""}) {
    SCOPED_TRACE(count);
    const ProgramRun run = Render("bad.png", std::string("--repeat '") + count + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--repeat"), std::string::npos) << run.err;
  }
}

}  // namespace
