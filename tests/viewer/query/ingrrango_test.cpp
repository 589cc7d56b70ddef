// The number the kilometre range dialog reads from the start of a box's text.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/decimal_comma_locale.h"
#include "viewer/query/ingrrango.h"

namespace atacor {
namespace {

TEST(LeadingKilometre, ReadsTheNumberAtTheStartAndIgnoresTheRest) {
  const double inf = HUGE_VAL;
  struct Case {
    const char* text;
    double km;
  } cases[] = {
      {"12.5", 12.5},   {"  -3", -3},     {"\t7", 7},        {"+4e2km", 400},  {"12 34", 12},
      {"1,5", 1},       {".5", 0.5},      {"5.", 5},         {"-.5", -0.5},    {"1e", 1},
      {"1e+", 1},       {"2E-1x", 0.2},   {"007", 7},        {"", 0},          {"   ", 0},
      {"abc", 0},       {"km 12", 0},     {"--1", 0},        {"+-1", 0},       {"-", 0},
      {".", 0},         {"inf", 0},       {"nan", 0},        {"0x1A", 0},      {"1e400", inf},
      {"-1e400", -inf}, {"1e-400", 0},    {"-0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingKilometre(c.text), c.km) << '"' << c.text << '"';
  EXPECT_EQ(LeadingKilometre(std::string(400, '9')), inf);
  EXPECT_EQ(LeadingKilometre("0." + std::string(400, '0') + "1"), 0);
}

TEST(LeadingKilometre, DecimalPointIsAPointInAnyLocale) {
  // Under a decimal-comma locale the C library would read "2,5" as 2.5 and
  // "2.5" as 2; the dialog does not.
  fixtures::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active()) << "es_CL.UTF-8 is missing: scripts/setup.sh installs it";
  EXPECT_EQ(LeadingKilometre("2.5"), 2.5);
  EXPECT_EQ(LeadingKilometre("2,5"), 2);
}

}  // namespace
}  // namespace atacor
