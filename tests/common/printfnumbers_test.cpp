// The printf-exact number writers against printf itself: a table of the
// cases where "%g" changes layout or rounding is close, then many random
// values of the magnitudes a batch and atacor-fields write (coordinates,
// annual totals, monthly tenths, hectares, cubic metres).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "common/printfnumbers.h"

namespace atacor {
namespace {

std::string Printf(const char* format, double value, int precision = 0) {
  char buffer[512];
  if (precision > 0) {
    std::snprintf(buffer, sizeof buffer, format, precision, value);
  } else {
    std::snprintf(buffer, sizeof buffer, format, value);
  }
  return buffer;
}

std::string General(double value, int precision) {
  char buffer[kPrintfGeneralRoom];
  return std::string(buffer, WritePrintfGeneral(buffer, value, precision));
}

std::string Tenths(double value) {
  char buffer[kPrintfFixedRoom];
  return std::string(buffer, WritePrintfTenths(buffer, value));
}

std::string Fixed(double value, int decimals) {
  char buffer[kPrintfFixedRoom];
  return std::string(buffer, WritePrintfFixed(buffer, value, decimals));
}

std::string PrintfFixed(double value, int decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

const double kEdgeValues[] = {0.0, -0.0, 1, -1, 0.5, 0.1, 1e-4, 9.99999e-5, 1e-5, 0.00012345, 123456,
                              999999, 1e6, 1234567, 999999.5, 346816.2, 6296840, 6296840.05, 1e15,
                              999999999999999, 1e16, 123456789012345678.0, 0.1 + 0.2, 1.0 / 3, 2.0 / 3,
                              -346816.125, 1e300, -1e-300, 5e-324, std::numeric_limits<double>::max(),
                              0.05, 0.15, 0.25, 0.35, 1.45, 2.5, 109.35, 109.395, -0.04, -0.05, 1e9, 1e12, 4.35,
                              0.001, 0.0001, 0.00015, 0.0123, 1000, 999.5, 99999.999, 123456789012345.0,
                              12345678901234.5, 1234567890123.45, 999999999999999.9, 0.999, -0.5, -346816.2};

TEST(PrintfNumbers, GeneralIsPrintfs) {
  for (double value : kEdgeValues) {
    for (int precision : {1, 6, 15, 17}) {
      EXPECT_EQ(General(value, precision), Printf("%.*g", value, precision)) << value << " " << precision;
    }
  }
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> east(-100000, 1000000), north(4000000, 9000000), annual(0, 3000);
  for (int i = 0; i < 20000; ++i) {
    double x = east(rng), y = north(rng);
    // Coordinates as they are typed (a few decimals) and as they are computed.
    double typed = std::round(x * 10) / 10;
    EXPECT_EQ(General(typed, 15), Printf("%.*g", typed, 15));
    EXPECT_EQ(General(y, 15), Printf("%.*g", y, 15));
    // A few decimals at any magnitude.
    double few = std::round(x * 1000) / std::pow(10.0, static_cast<double>(rng() % 12));
    for (int precision : {6, 15}) EXPECT_EQ(General(few, precision), Printf("%.*g", few, precision));
    double value = static_cast<double>(static_cast<float>(annual(rng)));
    EXPECT_EQ(General(value, 6), Printf("%.*g", value, 6));
    EXPECT_EQ(General(std::round(value), 6), Printf("%.*g", std::round(value), 6));
  }
}

TEST(PrintfNumbers, TenthsArePrintfs) {
  for (double value : kEdgeValues) EXPECT_EQ(Tenths(value), Printf("%.1f", value)) << value;
  std::mt19937_64 rng(13);
  std::uniform_int_distribution<int> total(0, 4000), share(0, 2000);
  std::uniform_real_distribution<double> any(-1e10, 1e10);
  for (int i = 0; i < 20000; ++i) {
    // The monthly millimetres: annual total x share (percent, two decimals) x 0.01.
    double mm = static_cast<double>(total(rng)) * (share(rng) / 100.0) * 0.01;
    EXPECT_EQ(Tenths(mm), Printf("%.1f", mm)) << mm;
    double wide = any(rng);
    EXPECT_EQ(Tenths(wide), Printf("%.1f", wide)) << wide;
  }
}

TEST(PrintfNumbers, FixedIsPrintfs) {
  const double extremes[] = {-std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (int decimals = 0; decimals <= 9; ++decimals) {
    for (double value : kEdgeValues) EXPECT_EQ(Fixed(value, decimals), PrintfFixed(value, decimals)) << value;
    for (double value : extremes) EXPECT_EQ(Fixed(value, decimals), PrintfFixed(value, decimals)) << value;
  }
  std::mt19937_64 rng(19);
  std::uniform_real_distribution<double> hectares(0, 5000), annual(0, 3000);
  for (int i = 0; i < 20000; ++i) {
    // A field's hectares, and its water: annual mm x hectares x 10, rounded to whole cubic metres.
    const double area = hectares(rng);
    EXPECT_EQ(Fixed(area, 2), PrintfFixed(area, 2)) << area;
    const double demand = std::round(static_cast<double>(static_cast<float>(annual(rng))) * area * 10);
    EXPECT_EQ(Fixed(demand, 0), PrintfFixed(demand, 0)) << demand;
    const double half = std::round(area * 100) / 100 + 0.005;  // a half hundredth: the rounding is close
    EXPECT_EQ(Fixed(half, 2), PrintfFixed(half, 2)) << half;
  }
}

// A text is taken as printf's own only when it is: every accepted text reads
// back through "%.15g" unchanged, and the texts people type are accepted.
TEST(PrintfNumbers, TypedTextsThatArePrintfs) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"346816.3", true},  {"6296840", true},  {"-12.5", true},      {"0", true},
      {"-0", true},        {"0.5", true},      {"0.0001", true},     {"123456789012345", true},
      {"1234567890.12345", true},              {"0.00001", false},   {"1234567890123456", false},
      {"346816.30", false}, {"346816.", false}, {".5", false},       {"+1", false},
      {"007", false},      {"1e3", false},     {"0.0", false},       {"-", false},
      {"", false},         {"1,5", false},     {"12 ", false},       {"0x10", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPrintfGeneral15(c.text), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(Printf("%.*g", std::strtod(c.text, nullptr), 15), c.text);
    }
  }
  // Random decimals: digits, a point, leading and trailing zeros, signs.
  std::mt19937_64 rng(17);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 18), coin(0, 3);
  int accepted = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string text = coin(rng) == 0 ? "-" : "";
    for (int n = length(rng); n > 0; --n) text += static_cast<char>('0' + digit(rng));
    if (coin(rng) != 0) {
      text += '.';
      for (int n = length(rng) / 3 + 1; n > 0; --n) text += static_cast<char>('0' + digit(rng));
    }
    if (!IsPrintfGeneral15(text)) continue;
    ++accepted;
    ASSERT_EQ(Printf("%.*g", std::strtod(text.c_str(), nullptr), 15), text);
  }
  EXPECT_GT(accepted, 5000);
}

}  // namespace
}  // namespace atacor
