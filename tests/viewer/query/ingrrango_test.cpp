// The number the kilometre range dialog reads from the start of a box's text.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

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
  // Where a decimal-comma locale is installed, the C library would read "2,5"
  // as 2.5 and "2.5" as 2 under it; the dialog does not.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  bool changed = false;
  for (const char* name : {"es_CL.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      changed = true;
      break;
    }
  }
  EXPECT_EQ(LeadingKilometre("2.5"), 2.5);
  EXPECT_EQ(LeadingKilometre("2,5"), 2);
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!changed) GTEST_SKIP() << "no decimal-comma locale installed; read in the C locale only";
}

}  // namespace
}  // namespace atacor
