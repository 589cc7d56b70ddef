// atacor-cli raster X Y, run as a program in a directory that holds a small
// "MODETP.tif": the printed value, and the exit status for no value and for
// bad arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "formats/tiff_writer.h"
#include "tests/fixtures/program_run.h"
#include "viewer/raster/tiff.h"

namespace atacor {
namespace {

using Outcome = fixtures::ProgramRun;

Outcome RunCli(const std::string& directory, const std::string& arguments) {
  return fixtures::RunCommand("cd '" + directory + "' && '" + ATACOR_CLI + "' " + arguments + " 2>/dev/null");
}

std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

TEST(CliRaster, PrintsTheValueAtAUtmPointOrExitsThree) {
  fixtures::TempDirectory dir;
  // 2 x 2 cells of 32-bit samples; one too large for %g to print whole.
  formats::TiffRaster r;
  r.littleEndian = false;
  r.width = 2;
  r.length = 2;
  r.bitsPerSample = 32;
  r.samples = {1234, 1234567, 0, 0xFFFFFFFFu};
  ASSERT_TRUE(formats::WriteBytes(dir.File("MODETP.tif"), formats::BuildTiff(r)));
  const double x0 = kRasterXOrigin, y0 = kRasterYOrigin;
  struct Case {
    double x, y;
    int status;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {x0, y0, 0, "1234\n", ""},
      {x0 + 1000, y0 - 200, 0, "1.23457e+06\n", ""},
      // Without a SampleFormat entry 32-bit samples are unsigned.
      {x0 + 900, y0 - 1100, 0, "4.29497e+09\n", ""},
      {x0 - 1400, y0 - 1000, 0, "0\n", ""},
      {x0 + 2500, y0, 3, "", ": the point lies outside the raster's 2 x 2 cells\n"},
      {x0, y0 + 1500, 3, "", ": the point lies outside the raster's 2 x 2 cells\n"},
  };
  for (const Case& c : cases) {
    std::string args = "raster " + Number(c.x) + " " + Number(c.y);
    SCOPED_TRACE(args);
    Outcome got = fixtures::RunCommand("cd '" + dir.path() + "' && '" + ATACOR_CLI + "' " + args, true);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, c.out);
    const std::string err = *c.err ? "atacor-cli: no raster value at " + Number(c.x) + " " + Number(c.y) + c.err : "";
    EXPECT_EQ(got.err, err);
  }
  // A layout the reader does not serve is named.
  r.sampleFormat = 3;
  ASSERT_TRUE(formats::WriteBytes(dir.File("MODETP.tif"), formats::BuildTiff(r)));
  Outcome floats =
      fixtures::RunCommand("cd '" + dir.path() + "' && '" + ATACOR_CLI + "' raster " + Number(x0) + " " + Number(y0), true);
  EXPECT_EQ(floats.status, 3);
  EXPECT_NE(floats.err.find("floating-point samples"), std::string::npos) << floats.err;
}

TEST(CliRaster, FindsTheRasterWhateverItsLetterCase) {
  fixtures::TempDirectory dir;
  formats::TiffRaster r;
  r.width = 1;
  r.length = 1;
  r.samples = {88};
  ASSERT_TRUE(formats::WriteBytes(dir.File("modetp.TIF"), formats::BuildTiff(r)));
  Outcome got = RunCli(dir.path(), "raster " + Number(kRasterXOrigin) + " " + Number(kRasterYOrigin));
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "88\n");
}

TEST(CliRaster, NoRasterFileExitsThreeAndBadArgumentsExitTwo) {
  fixtures::TempDirectory dir;
  // A data directory (it holds a table) without the raster.
  ASSERT_TRUE(formats::WriteBytes(dir.File("Comunas.txt"), ""));
  EXPECT_EQ(RunCli(dir.path(), "raster -50552.133 8074538").status, 3);
  for (const char* args : {"raster", "raster 1", "raster 1 2 3", "raster x 2", "raster 1 2,5", "raster 1 nan"}) {
    SCOPED_TRACE(args);
    Outcome got = RunCli(dir.path(), args);
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.out, "");
  }
}

}  // namespace
}  // namespace atacor
