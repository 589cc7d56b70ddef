// atacor-cli render on a small fixture region: with --repeat the picture is
// the one drawn without it, the median draw time goes to stderr as
// draw_ms=M, and a count that is not a number from 0 up is refused; a
// picture that cannot be written leaves an earlier one as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/small_filesystem.h"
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
    return RenderTo(data.path() + "/" + png, options);
  }
  // prefix goes before the command (a file size limit).
  ProgramRun RenderTo(const std::string& path, const std::string& options, const std::string& prefix = "") {
    return atacor::fixtures::RunCommand(prefix + "'" + ATACOR_CLI + "' --data '" + data.path() +
                                            "' render REGIONES/1ERA -o '" + path + "' --size 300x200 " + options,
                                        true);
  }
  std::string Bytes(const std::string& png) {
    std::ifstream in(data.path() + "/" + png, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  atacor::fixtures::TempDirectory data;
};

TEST_F(RenderCliTest, RepeatDrawsTheSamePictureAndPrintsTheMedianDrawTime) {
  const ProgramRun once = Render("once.png", "--window 305000,370000,7005000,7060000");
  ASSERT_EQ(once.status, 0) << once.err;
  // The region has no tables beside it, which start-up reports.
  EXPECT_EQ(once.err.find("draw_ms"), std::string::npos);
  for (const char* count : {"0", "1", "4"}) {
    SCOPED_TRACE(count);
    const ProgramRun repeated = Render("again.png", std::string("--window 305000,370000,7005000,7060000 --repeat ") + count);
    ASSERT_EQ(repeated.status, 0) << repeated.err;
    ASSERT_EQ(repeated.err.substr(0, once.err.size()), once.err);
    EXPECT_TRUE(std::regex_match(repeated.err.substr(once.err.size()), std::regex("draw_ms=[0-9]+\\.[0-9]{3}\n")))
        << repeated.err;
    EXPECT_EQ(Bytes("again.png"), Bytes("once.png"));
  }
  EXPECT_FALSE(Bytes("once.png").empty());
}

// The window is given in UTM metres, as points are everywhere else: the map's
// whole extent gives the picture without a window, a part of it another.
TEST_F(RenderCliTest, TheWindowIsInUtmMetres) {
  ASSERT_EQ(Render("plain.png", "").status, 0);
  const ProgramRun whole = Render("whole.png", "--window 300000,400000,7000000,7100000");
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(Bytes("whole.png"), Bytes("plain.png"));
  const ProgramRun part = Render("part.png", "--window 300000,350000,7000000,7050000");
  ASSERT_EQ(part.status, 0) << part.err;
  EXPECT_NE(Bytes("part.png"), Bytes("plain.png"));
}

TEST_F(RenderCliTest, RepeatWantsACountFromZeroUp) {
  for (const char* count : {"-1", "x", "2.5", "100001", ""}) {
    SCOPED_TRACE(count);
    const ProgramRun run = Render("bad.png", std::string("--repeat '") + count + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--repeat"), std::string::npos) << run.err;
  }
}

// The picture is written beside its name and put in place when whole: a
// full disk (or a file size limit, which stands in for one for any user)
// leaves the earlier picture and nothing else, and says why.
TEST_F(RenderCliTest, APictureThatCannotBeWrittenKeepsTheEarlierOne) {
  auto names = [](const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  };
  {
    std::ofstream(data.path() + "/mapa.png") << "anterior";
    const ProgramRun limited = RenderTo(data.path() + "/mapa.png", "", "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(limited.status, 2) << limited.err;
    EXPECT_NE(limited.err.find("cannot write " + data.path() + "/mapa.png: File too large"), std::string::npos)
        << limited.err;
    EXPECT_EQ(Bytes("mapa.png"), "anterior");
    EXPECT_EQ(names(data.path()), (std::vector<std::string>{"REGIONES", "mapa.png"}));
  }
  atacor::fixtures::SmallFileSystem disk(256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string onDisk = disk.File("mapa.png");
  std::ofstream(onDisk) << "anterior";
  ASSERT_TRUE(disk.Fill(1024));
  const ProgramRun full = RenderTo(onDisk, "");
  EXPECT_EQ(full.status, 2) << full.err;
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  std::ifstream in(onDisk, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "anterior");
  EXPECT_EQ(names(disk.path()), (std::vector<std::string>{"filler", "mapa.png"}));
  disk.Unfill();
  const ProgramRun room = RenderTo(onDisk, "");
  EXPECT_EQ(room.status, 0) << room.err;
}

}  // namespace
