// Damaged symbol files: every prefix and bit-flipped copies of a small valid
// file are read and, when they load, drawn. None may crash or hang, a load
// that fails leaves no records, and whatever is drawn stays inside the preview.
#include <gtest/gtest.h>

#include "tests/fixtures/recording_canvas.h"
#include "tests/viewer/drawing/simbolos_temp_dir.h"
#include "viewer/drawing/simbolos.h"

namespace atacor {
namespace {

using testing::Stroke;
using testing::FontScaledText;
using testing::RecordingCanvas;

class SymbolMalformed : public testing::SymbolFiles {
 protected:
  const std::string valid_ = fixtures::SymbolFileText({
      {.colourIndex = 2, .shape = 1, .layer = 1, .width = 0.5, .points = {{-3, 1}, {2.5, 4}, {6, -2}}},
      {.colourIndex = 4, .shape = 2, .layer = 0, .width = 0.1, .points = {{0, 0}, {1, 3}, {2, 0}, {0, 0}}},
  });

  // Loads and draws; returns whether the bytes loaded.
  bool LoadAndDraw(const std::string& bytes) {
    std::string path = Write("M.SYM", bytes);
    PvSymbol symbol;
    SymbolError error = SymbolError::None;
    bool ok = LoadSymbol(path, symbol, &error);
    EXPECT_EQ(ok, error == SymbolError::None);
    if (!ok) {
      EXPECT_TRUE(symbol.records.empty());
      return false;
    }
    EXPECT_EQ(symbol.records.size(), static_cast<size_t>(symbol.recordCount) + 1);
    RecordingCanvas canvas(241, 241, FontScaledText());
    DrawFittedSymbol(symbol, canvas);
    for (const Stroke& s : canvas.strokes) {
      for (const Point& p : s.points) {
        EXPECT_TRUE(p.x >= -1 && p.x <= 241 && p.y >= -1 && p.y <= 241) << p.x << "," << p.y;
      }
      EXPECT_GE(s.penWidth, 1);
    }
    return true;
  }
};

TEST_F(SymbolMalformed, EveryPrefixFailsUntilTheLastRecordHasBegun) {
  ASSERT_TRUE(LoadAndDraw(valid_));
  // The last record line begins after the last-but-one line feed.
  size_t lastRecord = valid_.rfind('\n', valid_.size() - 2) + 1;
  for (size_t length = 0; length < valid_.size(); ++length) {
    SCOPED_TRACE(length);
    bool loaded = LoadAndDraw(valid_.substr(0, length));
    if (length <= lastRecord) {
      EXPECT_FALSE(loaded);
    }
  }
}

TEST_F(SymbolMalformed, BitFlippedCopiesLoadOrFailCleanly) {
  int loaded = 0;
  for (size_t at = 0; at < valid_.size(); ++at) {
    for (int bit : {0, 1, 3, 5, 7}) {
      std::string copy = valid_;
      copy[at] = static_cast<char>(copy[at] ^ (1 << bit));
      SCOPED_TRACE(std::to_string(at) + " bit " + std::to_string(bit));
      if (LoadAndDraw(copy)) ++loaded;
    }
  }
  // Flips in the points' digits keep the file valid: both kinds were seen.
  EXPECT_GT(loaded, 0);
}

TEST_F(SymbolMalformed, ExtremeNumbersDrawInsideThePreview) {
  const char* records[] = {"3e38 -3e38", "1e39 1", "-1e39 -1", "nan 4", "inf -inf", "1e-40 2"};
  for (const char* point : records) {
    SCOPED_TRACE(point);
    std::vector<std::string> lines = {"1 0", "3 2", "1 1e38", "0 0", point, "1 1"};
    EXPECT_TRUE(LoadAndDraw(fixtures::SymbolFileText(20001, 0, 1, 6, lines)));
  }
}

}  // namespace
}  // namespace atacor
