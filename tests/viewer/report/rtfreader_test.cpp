// RTF reader of the help topics: runs, skipped destinations, deep nesting and
// broken input.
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
struct ReaderCase {
  const char* name;
  std::string rtf;
  std::string text;
};

TEST(RtfReader, TextOfDocuments) {
  const ReaderCase cases[] = {
      {"plain", "{\\rtf1 Hola}", "Hola"},
      {"paragraphs", "{\\rtf1 a\\par b\\line c}", "a\nb\nc"},
      {"tab", "{\\rtf1 a\\tab b}", "a\tb"},
      {"hex escape", "{\\rtf1 Espa\\'f1a}", "Espa\xF1" "a"},
      {"upper hex", "{\\rtf1 \\'C1rbol}", "\xC1rbol"},
      {"unicode with fallback", "{\\rtf1 \\u233?t\\u8364?}", "\xE9t?"},
      {"unicode skip 2", "{\\rtf1\\uc2 \\u241 xxy}", "\xF1y"},
      {"negative unicode", "{\\rtf1 \\u-3913?}", "?"},
      {"font table skipped", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}x}", "x"},
      {"starred group skipped", "{\\rtf1{\\*\\generator Foo;}{\\*\\unknown {nested}}y}", "y"},
      {"info skipped", "{\\rtf1{\\info{\\title T}}z}", "z"},
      {"literal symbols", "{\\rtf1 \\\\ \\{ \\}}", "\\ { }"},
      {"source line ends", "{\\rtf1 a\r\nb\n}", "ab"},
      {"escaped line end", "{\\rtf1 a\\\nb}", "a\nb"},
      {"unknown words ignored", "{\\rtf1\\fs24\\qc\\cf2 t}", "t"},
      {"delimiter space eaten", "{\\rtf1\\b  x}", " x"},
      {"binary data skipped", "{\\rtf1 a\\bin3 {}\\b}", "ab"},
      {"truncated hex", "{\\rtf1 a\\'4", "a"},
      {"backslash at end", "{\\rtf1 a\\", "a"},
      {"unbalanced close", "}}{\\rtf1 a}}}b", "ab"},
      {"unclosed groups", "{\\rtf1 {{{a", "a"},
      {"huge parameter", "{\\rtf1\\fs99999999999999999999 q}", "q"},
      {"long word", "{\\rtf1\\" + std::string(100, 'a') + " w}", "w"},
  };
  for (const ReaderCase& c : cases) EXPECT_EQ(ReadRtf(c.rtf).Text(), c.text) << c.name;
}

TEST(RtfReader, BoldAndItalicRunsFollowGroups) {
  RtfDocument document = ReadRtf("{\\rtf1 n{\\b b{\\i bi}b}\\i i\\i0 n\\b\\i x\\plain p\\par\\b1 q\\b0}");
  ASSERT_EQ(document.paragraphs.size(), 2u);
  std::vector<RtfRun> expected = {{"n", false, false}, {"b", true, false}, {"bi", true, true},
                                  {"b", true, false},  {"i", false, true}, {"n", false, false},
                                  {"x", true, true},   {"p", false, false}};
  EXPECT_EQ(document.paragraphs[0].runs, expected);
  std::vector<RtfRun> second = {{"q", true, false}};
  EXPECT_EQ(document.paragraphs[1].runs, second);
}

TEST(RtfReader, SurvivesDeepNestingAndRandomBytes) {
  std::string deep = "{\\rtf1 " + std::string(200000, '{') + "\\b x" + std::string(200000, '}') + " y}";
  RtfDocument document = ReadRtf(deep);
  EXPECT_EQ(document.Text(), "x y");
  EXPECT_FALSE(document.paragraphs[0].runs.back().bold) << "state restored after the deep groups";

  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1103515245u + 12345u;
    noise += static_cast<char>(state >> 16);
  }
  ReadRtf("{\\rtf1 " + noise);  // must end; any result is acceptable
}

TEST(RtfReader, PlainTextAndDetection) {
  EXPECT_TRUE(LooksLikeRtf("{\\rtf1 x}"));
  EXPECT_TRUE(LooksLikeRtf("\r\n {\\rtf"));
  EXPECT_FALSE(LooksLikeRtf("{\\rt"));
  EXPECT_FALSE(LooksLikeRtf("Texto {\\rtf1}"));
  EXPECT_EQ(PlainTextDocument("a\r\nb\rc\nd").Text(), "a\nb\nc\nd");
  EXPECT_EQ(PlainTextDocument("a\r\nb\rc\nd").paragraphs.size(), 4u);
}

}  // namespace
}  // namespace atacor
