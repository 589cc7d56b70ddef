// The report writer's formatted and title lines.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/program_run.h"
#include "viewer/report/reportwriter.h"
#include "viewer/report/rtfreader.h"
#include "viewer/report/rtfwriter.h"

namespace atacor {
namespace {
TEST(ReportWriter, TitleFormattedAndLengthLimit) {
  TextReport report;
  report.ReportAddTitle("T\xCD");
  report.ReportAddBlank();
  report.ReportAddFormatted("%s=%5.0f", "v", 12.4);
  report.ReportAddFormatted("%s", std::string(2000, 'x').c_str());
  EXPECT_EQ(report.text, "\n\t\tT\xCD\n\nv=   12\n" + std::string(1023, 'x'));
}

// --- the saved file in an independent reader --------------------------------

}  // namespace
}  // namespace atacor
