/*
 * Checks the Latin-1 and UTF-8 converters as a round trip, then what Utf8ToLatin1 does with input
 * it cannot map: a character outside Latin-1 becomes one question mark, and bytes that are not
 * valid UTF-8 pass unchanged.
 */
#include <gtest/gtest.h>

#include "common/encoding.h"

using namespace atacor;

TEST(EncodingTest, Latin1RoundTripsThroughUtf8) {
  // The literals are split because a hex escape would swallow a following letter such as "a" as
  // another digit.
  std::string latin1 = "Hidrograf\xED" "a Rep\xFA" "blica m3/h\xE1 EVAPOTRANSPIRACI\xD6N";
  std::string utf8 = Latin1ToUtf8(latin1);
  EXPECT_EQ(utf8, "Hidrografía República m3/há EVAPOTRANSPIRACIÖN");
  EXPECT_EQ(Utf8ToLatin1(utf8), latin1);
}

TEST(EncodingTest, OutsideLatin1AndBrokenUtf8) {
  EXPECT_EQ(Utf8ToLatin1("a\xE2\x82\xAC" "b"), "a?b");        // euro sign
  EXPECT_EQ(Utf8ToLatin1("\xE9t\xE9"), "\xE9t\xE9");           // already Latin-1
  EXPECT_EQ(Utf8ToLatin1("\xC3"), "\xC3");                     // truncated sequence
}
