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

// Latin-1 text saved as UTF-8 by mistake holds a lead byte with its
// continuation bytes; real Latin-1 text, even with two accents in a row, does not.
TEST(EncodingTest, Utf8SequencesInWhatShouldBeLatin1) {
  struct Case {
    const char* bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"ma\xC3\xADz", true},              // "maíz" in UTF-8
      {"\xE2\x82\xAC", true},             // the euro sign, three bytes
      {"\xF0\x9F\x8C\xBD", true},         // four bytes
      {"ma\xEDz", false},                 // "maíz" in Latin-1
      {"\xC1\xE9\xED\xF3\xFA\xF1", false},  // accents in a row: no continuation bytes
      {"plain", false},
      {"", false},
      {"\xC3", false},                    // a lead byte at the end
      {"\xC0\xAF", false},                // 0xC0 and 0xC1 never lead
      {"\xE2\x82", false},                // a three-byte lead with one continuation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(HoldsUtf8Sequence(c.bytes), c.utf8);
  }
}
