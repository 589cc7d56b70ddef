// The one family of number readers: the grammar of strtod in the "C" locale,
// its out-of-range results, integers as %d reads them, the whole-text rules
// of each reader that parses a number on its own (command lines, batch
// coordinates, no-data texts), the typed parts of an angle, and the same
// answers under a decimal-comma locale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "tests/fixtures/decimal_comma_locale.h"

namespace atacor {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input and what ScanDouble should make of it. length includes leading white space: "  -3x"
// gives 4, two blanks and two characters of number.
struct RealCase {
  std::string text;
  Specials specials;
  std::size_t length;  // 0: no number, value untouched
  double value;
};

// Shared by the plain and the decimal-comma test, so both demand identical answers. An exponent
// without digits is left unread ("1e+" has length 1), while an out-of-range number is still
// consumed whole: "1e400" has length 5 and yields infinity.
const std::vector<RealCase>& RealCases() {
  static const std::vector<RealCase> cases = {
      {"12.5", Specials::kRejected, 4, 12.5},
      {"  -3x", Specials::kRejected, 4, -3},
      {"\t+4e2km", Specials::kRejected, 5, 400},
      {"\v\f\r\n 7", Specials::kRejected, 6, 7},
      {"1e", Specials::kRejected, 1, 1},
      {"1e+", Specials::kRejected, 1, 1},
      {"2E-1x", Specials::kRejected, 4, 0.2},
      {".5", Specials::kRejected, 2, 0.5},
      {"5.", Specials::kRejected, 2, 5},
      {"-.5", Specials::kRejected, 3, -0.5},
      {"007", Specials::kRejected, 3, 7},
      {"1,5", Specials::kRejected, 1, 1},  // a comma never makes a fraction
      {"0x10", Specials::kRejected, 1, 0},  // no hexadecimal forms
      {std::string("1\0" "5", 3), Specials::kRejected, 1, 1},
      {".", Specials::kRejected, 0, 0},
      {"+-1", Specials::kRejected, 0, 0},
      {"--1", Specials::kAccepted, 0, 0},
      {"-+inf", Specials::kAccepted, 0, 0},
      {"", Specials::kRejected, 0, 0},
      {"   ", Specials::kRejected, 0, 0},
      {"-", Specials::kRejected, 0, 0},
      {"e5", Specials::kAccepted, 0, 0},
      {"inf", Specials::kRejected, 0, 0},
      {"nan", Specials::kRejected, 0, 0},
      {"inf", Specials::kAccepted, 3, kInf},
      {" -Infinity!", Specials::kAccepted, 10, -kInf},
      {"nan", Specials::kAccepted, 3, kNaN},
      {"1e400", Specials::kRejected, 5, kInf},
      {"-1e400", Specials::kRejected, 6, -kInf},
      {"1e-400", Specials::kRejected, 6, 0},
      {"-1e-400", Specials::kRejected, 7, -0.0},
      {std::string(400, '9'), Specials::kRejected, 400, kInf},
      {"0." + std::string(400, '0') + "1", Specials::kRejected, 403, 0},
      {"1e99999999999999999999", Specials::kRejected, 22, kInf},
  };
  return cases;
}

void ExpectSame(double actual, double expected, const std::string& text) {
  // NaN compares unequal even to itself, so it needs its own test.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    return;
  }
  EXPECT_EQ(actual, expected) << '"' << text << '"';
  // -0.0 equals 0.0, so only the sign bit shows that "-1e-400" kept its minus when it underflowed.
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << '"';
}

void CheckRealCases() {
  for (const RealCase& c : RealCases()) {
    double value = 123;
    EXPECT_EQ(ScanDouble(c.text, value, {.specials = c.specials}), c.length) << '"' << c.text << '"';
    ExpectSame(value, c.length ? c.value : 123, c.text);
  }
}

TEST(ScanDouble, ReadsTheNumberAtTheStartAsTheCLocaleDoes) { CheckRealCases(); }

TEST(ScanDouble, ReadsTheSameUnderADecimalCommaLocale) {
  fixtures::DecimalCommaLocale comma;
  // Stops the test if the locale is not in force, since the cases would then only repeat the plain
  // run and prove nothing about commas.
  ASSERT_TRUE(comma.active()) << "es_CL.UTF-8 is missing: scripts/setup.sh installs it";
  CheckRealCases();
}

// Covers numbers that fit a double but not a float: 3.5e38 lies above the largest float, about
// 3.403e38, and becomes infinity. The last case expects the start value 7 back, as nothing is
// read.
TEST(ScanFloat, RoundsToFloatAndSaturatesAtItsRange) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* text;
    std::size_t length;
    float value;
  } cases[] = {
      {"0.1", 3, 0.1f},                   // rounded once, to the nearest float
      {"3.4e38", 6, 3.4e38f},
      {"3.5e38", 6, inf},                 // beyond float, within double
      {"-1e39", 5, -inf},
      {"1e-50", 5, 0.0f},                 // below the smallest float, within double
      {"1.5e-45", 7, 1.4e-45f},           // the smallest subnormal
      {"2.5 x", 3, 2.5f},
      {"x", 0, 7.0f},
  };
  for (const Case& c : cases) {
    float value = 7.0f;
    EXPECT_EQ(ScanFloat(c.text, value), c.length) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Reading stops at the first character that cannot belong to an integer, so "1.5" gives 1 with
// length 1. Values beyond 32 bits stick at the nearest limit, yet their digits all count:
// 2147483648 is one too many, gives the maximum and still has length 10.
TEST(ScanInt, ReadsAsPercentDAndSaturates) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* text;
    std::size_t length;
    int32_t value;
  } cases[] = {
      {"42", 2, 42},
      {" -7x", 3, -7},
      {"+0", 2, 0},
      {"1.5", 1, 1},
      {"2147483647", 10, kMax},
      {"2147483648", 10, kMax},
      {"-2147483648", 11, kMin},
      {"-99999999999999999999999", 24, kMin},
      {"x", 0, 99},
      {"-", 0, 99},
      {"+-1", 0, 99},
      {"", 0, 99},
  };
  for (const Case& c : cases) {
    // Must equal the value in the cases of length 0, which expect the variable untouched.
    int32_t value = 99;
    EXPECT_EQ(ScanInt(c.text, value), c.length) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Whole texts under the rules of each reader that parses one number: the
// value, or nullopt where the text is refused.
struct WholeCase {
  std::string text;
  std::optional<double> argument;  // kArgumentNumber: atacor-cli and atacor-import arguments
  std::optional<double> batch;     // kBatchCoordinate: an x or y of a batch line
  std::optional<double> noData;    // kGdalNoData: a raster's no-data text
};

const std::vector<WholeCase>& WholeCases() {
  const auto no = std::nullopt;
  static const std::vector<WholeCase> cases = {
      // Plain numbers and exponents.
      {"346816.5", 346816.5, 346816.5, 346816.5},
      {"-9999", -9999, -9999, -9999},
      {".5", 0.5, 0.5, 0.5},
      {"5.", 5, 5, 5},
      {"2.5e1", 25, 25, 25},
      {"-1E3", -1000, -1000, -1000},
      {"1e", no, no, no},
      {"1e+", no, no, no},
      {"e5", no, no, no},
      {".", no, no, no},
      // Signs.
      {"+4", 4, 4, 4},
      {"+.5", 0.5, 0.5, 0.5},
      {"-", no, no, no},
      {"+-1", no, no, -1},  // a no-data text may put a plus before its own minus
      {"-+1", no, no, no},
      {"--1", no, no, no},
      {"++1", no, no, no},
      // White space: which, and on which side.
      {" 7", 7, 7, 7},
      {"\t7", 7, 7, 7},
      {"7 ", no, 7, 7},
      {" 7\t", no, 7, 7},
      {"\n7\r\n", no, no, 7},  // an argument takes line ends before it, never after
      {"\v7", 7, no, no},
      {"7\v", no, no, no},
      {"7 8", no, no, no},
      {"- 7", no, no, no},
      // Empty texts.
      {"", no, no, no},
      {"   ", no, no, no},
      // No hexadecimal forms, no decimal comma, nothing after the number.
      {"0x10", no, no, no},
      {"0X1p4", no, no, no},
      {"1,5", no, no, no},
      {"12abc", no, no, no},
      {std::string("1\0" "5", 3), no, no, no},
      // Infinities and NaN: only no-data texts hold them.
      {"inf", no, no, kInf},
      {"-Infinity", no, no, -kInf},
      {"+nan", no, no, kNaN},
      {"nan", no, no, kNaN},
      // Beyond a double.
      {"1e400", no, no, no},
      {"-1e400", no, no, no},
      {"1e-400", 0.0, no, no},
      {"-1e-400", -0.0, no, no},
      {"4e-324", 4e-324, 4e-324, 4e-324},  // the smallest subnormal is a number
      {std::string(400, '9'), no, no, no},
  };
  return cases;
}

void CheckWhole(const std::string& text, const NumberRules& rules, std::optional<double> expected, const char* rule) {
  double value = 123;
  const bool parsed = ParseDouble(text, value, rules);
  EXPECT_EQ(parsed, expected.has_value()) << rule << " \"" << text << '"';
  ExpectSame(value, expected.value_or(123), rule + (" \"" + text + '"'));
}

void CheckWholeCases() {
  for (const WholeCase& c : WholeCases()) {
    CheckWhole(c.text, kArgumentNumber, c.argument, "argument");
    CheckWhole(c.text, kBatchCoordinate, c.batch, "batch");
    CheckWhole(c.text, kGdalNoData, c.noData, "no-data");
  }
}

TEST(ParseDouble, EachReaderKeepsItsRules) { CheckWholeCases(); }

TEST(ParseDouble, KeepsItsRulesUnderADecimalCommaLocale) {
  fixtures::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active()) << "es_CL.UTF-8 is missing: scripts/setup.sh installs it";
  CheckWholeCases();
}

TEST(ParseDouble, GivesTheNumbersOwnTextWithoutItsBlanks) {
  std::string_view number;
  double value = 0;
  ASSERT_TRUE(ParseDouble(" \t+346816.50 ", value, kBatchCoordinate, &number));
  EXPECT_EQ(number, "+346816.50");
  ASSERT_TRUE(ParseDouble("-7", value, kBatchCoordinate, &number));
  EXPECT_EQ(number, "-7");
  number = "untouched";
  EXPECT_FALSE(ParseDouble("7x", value, kBatchCoordinate, &number));
  EXPECT_EQ(number, "untouched");
}

TEST(ParseInt, AnArgumentIsAWholeDecimalWithinThirtyTwoBits) {
  struct Case {
    std::string text;
    std::optional<int32_t> value;
  } cases[] = {
      {"42", 42},
      {"+42", 42},
      {"-0", 0},
      {" \t\v-7", -7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"7 ", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"+-1", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
  };
  fixtures::DecimalCommaLocale comma;  // no locale changes what an argument means
  ASSERT_TRUE(comma.active()) << "es_CL.UTF-8 is missing: scripts/setup.sh installs it";
  for (const Case& c : cases) {
    int32_t value = 99;
    EXPECT_EQ(ParseInt(c.text, value, kArgumentNumber), c.value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value.value_or(99)) << '"' << c.text << '"';
  }
}

TEST(ParseInt, RulesOtherThanAnArgumentsApplyToIntegersToo) {
  const NumberRules plusThenMinus{.before = Blanks::kNone, .after = Blanks::kLineSpace, .signs = Signs::kPlusThenMinus,
                                  .outOfRange = OutOfRange::kSaturated};
  struct Case {
    std::string text;
    std::optional<int32_t> value;
  } cases[] = {
      {"+-5\r\n", -5},
      {"-+5", std::nullopt},
      {" 5", std::nullopt},   // no blanks before
      {"5\t", 5},
      {"5\v", std::nullopt},  // not a line's white space
      {"99999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999", std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    int32_t value = 99;
    EXPECT_EQ(ParseInt(c.text, value, plusThenMinus), c.value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value.value_or(99)) << '"' << c.text << '"';
  }
}

TEST(ParseDoublePair, TwoWholeNumbersAroundTheSeparator) {
  struct Case {
    std::string text;
    bool accepted;
    double first, second;
    std::string firstNumber, secondNumber;
  } cases[] = {
      {"346000;6298000", true, 346000, 6298000, "346000", "6298000"},
      {" +346000.50 ;\t-6.25e2 ", true, 346000.5, -625, "+346000.50", "-6.25e2"},
      {"1,2", false, 0, 0, "", ""},  // the separator is the one asked for
      {"1;;2", false, 0, 0, "", ""},
      {"1;2;", false, 0, 0, "", ""},
      {"1 2;3", false, 0, 0, "", ""},
      {";2", false, 0, 0, "", ""},
      {"1;", false, 0, 0, "", ""},
      {"1e999;2", false, 0, 0, "", ""},
      {"1;nan", false, 0, 0, "", ""},
      {"", false, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    double first = 0, second = 0;
    std::string_view firstNumber, secondNumber;
    ASSERT_EQ(ParseDoublePair(c.text, ';', first, second, kBatchCoordinate, &firstNumber, &secondNumber), c.accepted)
        << '"' << c.text << '"';
    if (!c.accepted) continue;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
    EXPECT_EQ(firstNumber, c.firstNumber) << c.text;
    EXPECT_EQ(secondNumber, c.secondNumber) << c.text;
  }
}

TEST(ScanPlainDecimal, ReadsDigitsWithAPointOrCommaFraction) {
  struct Case {
    const char* text;
    std::size_t length;
    double value;
  } cases[] = {
      {"33", 2, 33},
      {"33,5S", 4, 33.5},
      {"0.25'", 4, 0.25},
      {"12.", 2, 12},      // a mark without a digit after it stays unread
      {"12,,5", 2, 12},
      {"1.5.5", 3, 1.5},
      {"007", 3, 7},
      {"1e5", 1, 1},       // no exponent
      {"-1", 0, -3},       // no sign
      {" 1", 0, -3},       // no white space
      {",5", 0, -3},
      {"", 0, -3},
  };
  fixtures::DecimalCommaLocale comma;  // the comma is read as the text's, not the locale's
  ASSERT_TRUE(comma.active()) << "es_CL.UTF-8 is missing: scripts/setup.sh installs it";
  for (const Case& c : cases) {
    double value = -3;
    EXPECT_EQ(ScanPlainDecimal(c.text, value), c.length) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  double value = 0;
  EXPECT_EQ(ScanPlainDecimal(std::string(400, '9'), value), 400u);
  EXPECT_EQ(value, kInf);
}

TEST(TextScanner, TakesConversionsInTurnAndStaysPutOnAFailure) {
  // Each call goes on where the last success ended, so the order of the calls below matters.
  // ASSERT is used where a failed read would put every later one out of step.
  TextScanner scan("  3 .15e2RED\tlonger words");
  int32_t i = 0;
  float f = 0;
  std::string word;
  ASSERT_TRUE(scan.Int(i));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(scan.Int(i));  // ".15e2" is a number, but no integer
  // The failed Int consumed nothing, so Float still sees the whole ".15e2", which is 0.15 times
  // 100.
  ASSERT_TRUE(scan.Float(f));
  EXPECT_EQ(f, 15.0f);        // %f stops before "RED", with no white space between
  EXPECT_FALSE(scan.Float(f));
  ASSERT_TRUE(scan.Token(word, 2));
  EXPECT_EQ(word, "RE");      // the rest of a long word is dropped
  // Getting "longer" and not "D" shows that the cut-off end of "RED" was skipped along with the
  // tab.
  ASSERT_TRUE(scan.Token(word, 79));
  EXPECT_EQ(word, "longer");
  ASSERT_TRUE(scan.Token(word, 79));
  EXPECT_EQ(word, "words");
  // At the end of the text every kind of read fails.
  EXPECT_FALSE(scan.Token(word, 79));
  EXPECT_FALSE(scan.Int(i));

  // Float takes infinity and NaN with no option given, whereas ScanDouble does so only with
  // Specials::kAccepted.
  TextScanner special("-inf nan");
  ASSERT_TRUE(special.Float(f));
  EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(special.Float(f));
  EXPECT_TRUE(std::isnan(f));
}

}  // namespace
}  // namespace atacor
