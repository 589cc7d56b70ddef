// Damaged palette files: every prefix and bit-flipped copies of small valid
// files, random bytes and a long file without line ends are read to the end
// without harm, and whatever is reported is one of the palette's own messages.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/viewer/drawing/paleta_test_support.h"
#include "viewer/drawing/paleta.h"

using namespace atacor;

namespace {

const std::vector<std::string> kValidFiles = {
    "PALETTE_TITLE = Zonas\nPALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\nDEFAULT_WIDTH = 1\n"
    "DEFAULT_DEFINITION = Sin zona\n1 RGB200230255 1 0 Zona 1\n2 RED 3 5 Zona 2 // coast\n",
    "PALETTE_TYPE = RANGES\nAPPLICATION = SUBTYPE\nDEFAULT_COLOR = AQUA\nDEFAULT_DEFINITION = x\n"
    "0 100.5 RED 2 0 Bajo // nota\n100.5 2e2 RGB000128255 3 1 Alto\n",
    "PALETTE_TYPE = MULTIPLES\r\nAPPLICATION = VALUE\r\nDEFAULT_DEFINITION = x\r\n"
    "SELECTION_COLOR = BLUE\r\nSELECTION_WIDTH = 2\r\nMULTIPLES_OF = 100\r\n",
};

class MalformedPaletteTest : public palette_test::PaletteDirTest {
 protected:
  // Loads bytes as a palette file and checks what must hold for any input.
  void Check(const std::string& bytes, const std::string& what) {
    ui_.messages.clear();
    Write("T.CLR", bytes);
    PvPaleta p(PathOf("T"), true);
    ASSERT_GE(p.kind, PvPaleta::kDefault) << what;
    ASSERT_LE(p.kind, PvPaleta::kMultiples) << what;
    ASSERT_GE(p.entryCount, 0) << what;
    ASSERT_LE(p.entryCount, PvPaleta::kMaxEntries) << what;
    EXPECT_LE(p.title.size(), 40u) << what;
    EXPECT_LE(p.defaultDefinition.size(), 29u) << what;
    EXPECT_LE(p.selectionDefinition.size(), 30u) << what;
    for (int i = 0; i < p.entryCount; ++i) EXPECT_LE(p.entryLabels[i].size(), 29u) << what;
    // Type, application and entries can each fail once.
    EXPECT_LE(ui_.messages.size(), 3u) << what;
    for (const RecordedMessage& m : ui_.messages) {
      EXPECT_EQ(m.caption, "COLOR PALETTE ERROR MESSAGE") << what;
      EXPECT_TRUE(m.text.starts_with("Error ")) << what;
      EXPECT_TRUE(m.text.ends_with(" T\nPalette set to DEFAULT")) << what << ": " << m.text;
    }
    if (!ui_.messages.empty()) {
      EXPECT_EQ(p.kind, PvPaleta::kDefault) << what;
    }
    // Lookups answer from what was read: the pale DEFAULT colours with width
    // 1, or a default, selection or entry colour of the table.
    for (float value : {-1e9f, -1.0f, 0.0f, 0.5f, 2.0f, 100.0f, 1e9f}) {
      Colour c = p.ColourFor(2, 3, value);
      int32_t width = p.WidthFor(2, 3, value);
      if (p.kind == PvPaleta::kDefault || p.kind == PvPaleta::kNotLoaded) {
        EXPECT_EQ(width, 1) << what;
        for (int shift : {0, 8, 16}) {
          EXPECT_GE((c >> shift) & 0xFF, 0xBF) << what;
          EXPECT_LE((c >> shift) & 0xFF, 0xFE) << what;
        }
        continue;
      }
      bool known = c == p.defaultColour || (p.kind == PvPaleta::kMultiples && c == p.selectionColour);
      for (int i = 0; i < p.entryCount && !known; ++i) known = c == p.entryColours[i];
      EXPECT_TRUE(known) << what << ": colour " << c << " for " << value;
    }
  }
};

TEST_F(MalformedPaletteTest, EveryPrefixOfAValidFile) {
  for (const std::string& file : kValidFiles) {
    for (size_t length = 0; length <= file.size(); ++length) Check(file.substr(0, length), "prefix " + std::to_string(length));
  }
  // The whole file is valid, so it reads without a message.
  for (const std::string& file : kValidFiles) {
    Check(file, "whole");
    EXPECT_TRUE(ui_.messages.empty());
  }
}

TEST_F(MalformedPaletteTest, BitFlippedCopies) {
  for (const std::string& file : kValidFiles) {
    for (size_t i = 0; i < file.size(); ++i) {
      for (int bit : {0, 5, 7}) {
        std::string copy = file;
        copy[i] = static_cast<char>(copy[i] ^ (1 << bit));
        Check(copy, "byte " + std::to_string(i) + " bit " + std::to_string(bit));
      }
    }
  }
}

TEST_F(MalformedPaletteTest, RandomBytesAndLinesWithoutEnds) {
  std::mt19937 random(1234);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(1 + random() % 2000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    Check(bytes, "random round " + std::to_string(round));
  }
  // Valid key lines followed by a megabyte of entries with no line end at all:
  // each piece of 199 characters is one line and yields one entry.
  std::string endless = "PALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\nDEFAULT_DEFINITION = x\n";
  while (endless.size() < 1000000) endless += "7 RED 2 0 ";
  Check(endless, "no line ends");
  PvPaleta classes(PathOf("T"), true);
  EXPECT_EQ(classes.entryCount, PvPaleta::kMaxEntries);
  EXPECT_EQ(classes.ColourFor(0, 0, 7), 0x0000FF);

  std::string noEntries = "PALETTE_TYPE = RANGES\nAPPLICATION = VALUE\nDEFAULT_DEFINITION = x\n";
  noEntries += std::string(1000000, 'x');
  Check(noEntries, "no entries, no line ends");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Error reading ranges in T\nPalette set to DEFAULT");
}

}  // namespace
