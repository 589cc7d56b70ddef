// The symbol file reader: version and counts lines, records read until the
// declared number, skipped lines, the line length limit and the error kinds,
// and the message box that only appears while symbol messages are on.
#include <gtest/gtest.h>

#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/drawing/simbolos_temp_dir.h"
#include "viewer/drawing/simbolos.h"

namespace atacor {
namespace {

using fixtures::SymbolFileText;
using fixtures::SymbolRecordLine;

const std::vector<std::string> kSixRecords = {"2 0", "3 1", "1 1.5", "-1 -2", "4.25 1e1", "0 .5"};

struct ReaderCase {
  const char* name;
  std::string text;
  SymbolError error;
  int elements;  // expected on success
  int records;
};

class SymbolReader : public testing::SymbolFiles {};

TEST_F(SymbolReader, AcceptsOrRejectsByVersionCountsAndRecords) {
  const std::string longGap(98, ' ');
  const ReaderCase cases[] = {
      {"one element of six records", SymbolFileText(20001, 0, 1, 6, kSixRecords), SymbolError::None, 1, 6},
      {"old version", SymbolFileText(20000, 0, 1, 6, kSixRecords), SymbolError::BadVersion, 0, 0},
      {"newer version", SymbolFileText(20002, 0, 1, 6, kSixRecords), SymbolError::BadVersion, 0, 0},
      {"five of six records", SymbolFileText(20001, 0, 1, 6, {"2 0", "3 1", "1 1", "1 2", "4 1"}),
       SymbolError::Reading, 0, 0},
      {"text lines do not count",
       SymbolFileText(20001, 0, 1, 6, {"2 0", "color", "3 1", "", "1 1.5", "-1 -2", "x 1", "4.25 1e1", "0 .5"}),
       SymbolError::None, 1, 6},
      {"a line with one number does not count", SymbolFileText(20001, 0, 1, 3, {"1 0", "7", "0 1", "1 1"}),
       SymbolError::None, 1, 3},
      {"records beyond the declared count are left", SymbolFileText(20001, 0, 1, 3, {"1 0", "0 1", "1 1", "9 9"}),
       SymbolError::None, 1, 3},
      {"no records", SymbolFileText(20001, 0, 0, 0, {}), SymbolError::None, 0, 0},
      {"Windows line ends", SymbolFileText(20001, 0, 1, 6, kSixRecords, "\r\n"), SymbolError::None, 1, 6},
      {"empty file", "", SymbolError::Reading, 0, 0},
      {"version line with one number", "20001\n1 6\n", SymbolError::Reading, 0, 0},
      {"version line of words", "version 20001\n", SymbolError::Reading, 0, 0},
      {"no counts line", "20001 0\n", SymbolError::Reading, 0, 0},
      {"counts line with one number", "20001 0\n6\n2 0\n", SymbolError::Reading, 0, 0},
      {"negative record count", SymbolFileText(20001, 0, 1, -4, kSixRecords), SymbolError::NoMemory, 0, 0},
      {"a claim of two billion records", SymbolFileText(20001, 0, 1, 2147483647, kSixRecords),
       SymbolError::Reading, 0, 0},
      // A line is taken 99 characters at a time: a record pushed past that
      // column is split into two pieces of one number each and lost.
      {"record past column 99", SymbolFileText(20001, 0, 1, 1, {longGap + "5 6"}), SymbolError::Reading, 0, 0},
      {"record just inside column 99", SymbolFileText(20001, 0, 1, 1, {std::string(96, ' ') + "5 6"}),
       SymbolError::None, 1, 1},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write("S.SYM", c.text);
    PvSymbol symbol;
    SymbolError error = SymbolError::Reading;
    bool ok = LoadSymbol(path, symbol, &error);
    EXPECT_EQ(ok, c.error == SymbolError::None);
    EXPECT_EQ(error, c.error);
    if (ok) {
      EXPECT_EQ(symbol.version, 20001);
      EXPECT_EQ(symbol.elementCount, c.elements);
      EXPECT_EQ(symbol.recordCount, c.records);
      ASSERT_EQ(symbol.records.size(), static_cast<size_t>(c.records) + 1);
      EXPECT_EQ(symbol.records.back().a, 0);
      EXPECT_EQ(symbol.records.back().b, 0);
    } else {
      EXPECT_TRUE(symbol.records.empty());
    }
  }
}

TEST_F(SymbolReader, KeepsRecordsInOrderWithSinglePrecisionValues) {
  std::string path = Write("S.SYM", SymbolFileText(20001, 7, 1, 6, {"2 0", "color", "3 1", "1 1.5", "-1 -2",
                                                                     "  4.25\t1e1 trailing", "0.1 .5"}));
  PvSymbol symbol;
  ASSERT_TRUE(LoadSymbol(path, symbol));
  EXPECT_TRUE(symbol.flag);
  const SymbolRecord expected[] = {{2, 0}, {3, 1}, {1, 1.5}, {-1, -2}, {4.25, 10}, {0.1f, 0.5}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(symbol.records[i].a, expected[i].a) << i;
    EXPECT_EQ(symbol.records[i].b, expected[i].b) << i;
  }
  // Numbers are read as "%f" reads them: 0.1 keeps the float's value.
  EXPECT_NE(symbol.records[5].a, 0.1);
}

TEST_F(SymbolReader, FlagIsTheSecondNumberTestedForZero) {
  for (int flag : {0, 1, -3}) {
    PvSymbol symbol;
    ASSERT_TRUE(LoadSymbol(Write("F.SYM", SymbolFileText(20001, flag, 0, 0, {})), symbol));
    EXPECT_EQ(symbol.flag, flag != 0) << flag;
  }
}

TEST_F(SymbolReader, FindsTheFileWithoutRegardToLetterCase) {
  Write("ARROW.SYM", SymbolFileText(20001, 0, 1, 6, kSixRecords));
  PvSymbol symbol;
  EXPECT_TRUE(LoadSymbol((dir_ / "arrow.sym").string(), symbol));
  SymbolError error = SymbolError::None;
  EXPECT_FALSE(LoadSymbol((dir_ / "missing.sym").string(), symbol, &error));
  EXPECT_EQ(error, SymbolError::NotFound);
}

TEST_F(SymbolReader, ShowsMessagesOnlyWhileSwitchedOn) {
  std::string bad = Write("OLD.SYM", SymbolFileText(20000, 0, 1, 6, kSixRecords));
  std::string missing = (dir_ / "NONE.SYM").string();
  std::string shortFile = Write("SHORT.SYM", SymbolFileText(20001, 0, 1, 6, {"1 1"}));
  RecordingUi ui;
  PvSymbol symbol;
  ASSERT_FALSE(SymbolMessages());
  EXPECT_FALSE(LoadSymbol(bad, symbol));
  EXPECT_TRUE(ui.messages.empty());

  SetSymbolMessages(true);
  EXPECT_FALSE(LoadSymbol(bad, symbol));
  EXPECT_FALSE(LoadSymbol(missing, symbol));
  EXPECT_FALSE(LoadSymbol(shortFile, symbol));
  SetSymbolMessages(false);
  const std::vector<RecordedMessage> expected = {
      {"SYMBOL ERROR MESSAGE", "Symbol " + bad + " :\nBad symbol version!"},
      {"SYMBOL ERROR MESSAGE", "Symbol " + missing + " :\nSymbol file not found."},
      {"SYMBOL ERROR MESSAGE", "Symbol " + shortFile + " :\nError reading file."},
  };
  EXPECT_EQ(ui.messages, expected);
}

TEST(SymbolErrorTexts, AreTheSystemsTexts) {
  EXPECT_STREQ(SymbolErrorText(SymbolError::NotFound), "Symbol file not found.");
  EXPECT_STREQ(SymbolErrorText(SymbolError::Reading), "Error reading file.");
  EXPECT_STREQ(SymbolErrorText(SymbolError::BadVersion), "Bad symbol version!");
  EXPECT_STREQ(SymbolErrorText(SymbolError::NoMemory), "Not enough RAMspace to load symbol.");
}

}  // namespace
}  // namespace atacor
