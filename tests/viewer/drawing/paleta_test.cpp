// Colour palettes: file names, the three kinds of table, key and entry lines,
// colour tokens, the DEFAULT colours, errors and their message boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/fixtures/decimal_comma_locale.h"
#include "tests/viewer/drawing/paleta_test_support.h"
#include "viewer/drawing/paleta.h"

using namespace atacor;
using namespace std::string_literals;

namespace {

// The colour a palette falls back to when no key or entry supplies a valid one. Colour values hold
// blue in the high byte and red in the low one, so RED is 0x0000FF and BLUE is 0xFF0000 in the
// expectations below.
constexpr Colour kSilver = 0xC0C0C0;
const char* const kCaption = "COLOR PALETTE ERROR MESSAGE";

// Builds the whole expected box text, because the tests compare it exactly. The name they pass is
// the palette's upper-cased name without folder or extension: T for T.CLR.
std::string Message(const std::string& error, const std::string& name) {
  return error + " " + name + "\nPalette set to DEFAULT";
}

// An entry line of a CLASSES file gives class, colour, width, pen and label in that order. The
// second entry has a width and a pen that differ from the presets and a trailing comment, so the
// tests can tell a value that was read from one left alone.
const std::string kZonas =
    "PALETTE_TITLE = Zonas de ETp\n"
    "PALETTE_TYPE = CLASSES\n"
    "APPLICATION = VALUE\n"
    "DEFAULT_WIDTH = 1\n"
    "DEFAULT_DEFINITION = Sin zona\n"
    "1 RGB200230255 1 0 Zona 1\n"
    "2 RED 3 5 Zona 2 // coast\n";

// Key lines of a palette of the given kind with entries read (DEFAULT_DEFINITION present).
std::string Header(const std::string& type, const std::string& application = "VALUE") {
  // DEFAULT_DEFINITION has to be here: without that key a file's entry lines are not read at all,
  // and callers append theirs straight after this text. An empty application leaves the key with
  // nothing behind its equals sign, which is one of the error cases.
  return "PALETTE_TYPE = " + type + "\nAPPLICATION = " + application + "\nDEFAULT_DEFINITION = none\n";
}

// Each test writes palette text to a file, builds a PvPaleta from it and checks the fields, the
// lookups and the messages gathered in ui_. Messages pile up over several loads, so tests that
// load more than once clear them before counting again.
class PaletteTest : public palette_test::PaletteDirTest {
 protected:
  // A palette read from a file T.CLR holding text, with errors reported.
  PvPaleta Loaded(const std::string& text) {
    // Every call overwrites the same T.CLR. That is harmless to palettes loaded earlier, since the
    // constructor has finished reading when this returns, so a test may hold two of them at once.
    Write("T.CLR", text);
    return PvPaleta(PathOf("T"), true);
  }
};

TEST_F(PaletteTest, ReadsAClassesFile) {
  PvPaleta p = Loaded(kZonas);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(p.kind, PvPaleta::kClasses);
  EXPECT_EQ(p.application, PvPaleta::kValue);
  EXPECT_EQ(p.paletteName, "T");
  EXPECT_EQ(p.title, "Zonas de ETp");
  EXPECT_EQ(p.defaultDefinition, "Sin zona");
  ASSERT_EQ(p.entryCount, 2);
  EXPECT_EQ(p.classValues[0], 1);
  // 200, 230 and 255 are 0xC8, 0xE6 and 0xFF, and red goes in the low byte, which gives 0xFFE6C8.
  EXPECT_EQ(p.entryColours[0], 0xFFE6C8);
  EXPECT_EQ(p.entryPens[0], 0);
  EXPECT_EQ(p.entryLabels[0], "Zona 1");
  EXPECT_EQ(p.classValues[1], 2);
  EXPECT_EQ(p.entryWidths[1], 3);
  EXPECT_EQ(p.entryPens[1], 5);
  EXPECT_EQ(p.entryLabels[1], "Zona 2 ");  // the comment is gone, its blank stays

  // The first two arguments are type and subtype. They play no part here because the file says
  // APPLICATION = VALUE, so only the third selects an entry.
  EXPECT_EQ(p.ColourFor(0, 0, 1), 0xFFE6C8);
  EXPECT_EQ(p.WidthFor(0, 0, 1), 1);
  EXPECT_EQ(p.ColourFor(0, 0, 2), 0x0000FF);
  EXPECT_EQ(p.WidthFor(0, 0, 2), 3);
  // No entry has class 5, so the default colour and DEFAULT_WIDTH answer.
  EXPECT_EQ(p.ColourFor(0, 0, 5), kSilver);
  EXPECT_EQ(p.WidthFor(0, 0, 5), 1);
}

// The name is recognised whatever its case, with or without an extension, and after a slash, a
// backslash or a drive colon. The palette then gets its kind without any lookup on disk, and its
// name stays empty.
TEST_F(PaletteTest, DefaultNamesOpenNoFile) {
  // A real palette file of that name is there, and must not be read.
  Write("DEFAULT.CLR", kZonas);
  Write("Default.txt", kZonas);
  for (const std::string& name : {"default"s, "DEFAULT.CLR"s, "Default.txt"s, "DeFaUlT"s}) {
    PvPaleta p(PathOf(name), true);
    EXPECT_EQ(p.kind, PvPaleta::kDefault) << name;
    EXPECT_EQ(p.entryCount, 0) << name;
    EXPECT_EQ(p.paletteName, "") << name;
  }
  // Neither of these paths is created by the test. An attempt to open one would end in kNotLoaded
  // and a message instead of kDefault.
  PvPaleta backslashed("REGIONES\\1ERA\\Default", true);
  EXPECT_EQ(backslashed.kind, PvPaleta::kDefault);
  PvPaleta drive("C:default.clr", true);
  EXPECT_EQ(drive.kind, PvPaleta::kDefault);
  EXPECT_TRUE(ui_.messages.empty());

  // Loading DEFAULT over a file palette changes the kind only.
  Write("ZONAS.CLR", kZonas);
  PvPaleta p(PathOf("zonas"), true);
  ASSERT_EQ(p.kind, PvPaleta::kClasses);
  p.Load("DEFAULT");
  EXPECT_EQ(p.kind, PvPaleta::kDefault);
  EXPECT_EQ(p.title, "Zonas de ETp");
  // The entry for class 1 is still in the table, but the kind decides the lookup, so the answer is
  // the pale DEFAULT colour for 1 and not the file's 0xFFE6C8.
  EXPECT_EQ(p.ColourFor(0, 0, 1), 0xD9D9D9);
}

// Folder and file names are both matched without regard to case, and a backslash works as the
// separator. The two folders hold differently cased copies, so a lookup that merely changed the
// whole path to one case would miss at least one of them where the file system is case-sensitive.
TEST_F(PaletteTest, FileNamesAreMatchedWithoutRegardToCase) {
  std::filesystem::create_directories(dir_ / "Mixed");
  std::filesystem::create_directories(dir_ / "upper");
  Write("Mixed/Zonas.clr", kZonas);
  Write("upper/ZONAS.CLR", kZonas);
  for (std::string sub : {"Mixed", "MIXED", "upper"}) {
    for (std::string name : {"Zonas", "Zonas.clr", "zonas.CLR", "ZONAS"}) {
      PvPaleta p(PathOf(sub + "\\" + name), true);
      EXPECT_EQ(p.kind, PvPaleta::kClasses) << sub << " " << name;
      // The stored name is upper-cased and has lost folder and extension, so all spellings of a
      // file give the same name.
      EXPECT_EQ(p.paletteName, "ZONAS") << sub << " " << name;
    }
  }
  EXPECT_TRUE(ui_.messages.empty());

  // An extension of its own is kept; .CLR is added only to a name without one.
  Write("Rios.txt", kZonas);
  EXPECT_EQ(PvPaleta(PathOf("rios.TXT"), true).kind, PvPaleta::kClasses);
  // Without an extension the search is for Rios.CLR, and Rios.txt does not satisfy it.
  EXPECT_EQ(PvPaleta(PathOf("Rios"), true).kind, PvPaleta::kNotLoaded);
}

// The second constructor argument decides only whether the failure is reported. Either way the
// kind is kNotLoaded, not kDefault, so a caller can tell a missing file from a malformed one,
// although lookups then give the same pale colours as DEFAULT.
TEST_F(PaletteTest, AMissingFileLeavesThePaletteNotLoaded) {
  PvPaleta quiet(PathOf("nofile"), false);
  EXPECT_EQ(quiet.kind, PvPaleta::kNotLoaded);
  EXPECT_TRUE(ui_.messages.empty());

  PvPaleta loud(PathOf("nofile"), true);
  EXPECT_EQ(loud.kind, PvPaleta::kNotLoaded);
  // With no PALETTE_TITLE to read, the title is the upper-cased file name.
  EXPECT_EQ(loud.title, "NOFILE");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0], (RecordedMessage{kCaption, Message("Error reading color palette", "NOFILE")}));
  EXPECT_EQ(loud.ColourFor(0, 0, 7), 0xF5F5BF);
  EXPECT_EQ(loud.WidthFor(0, 0, 7), 1);
}

TEST_F(PaletteTest, DefaultColoursArePaleAndComeFromTheValueOnly) {
  PvPaleta p("DEFAULT", false);
  p.application = PvPaleta::kType;  // ignored by the DEFAULT colours
  // The pairs show that the fraction and the sign are dropped before the colour is worked out:
  // 10.99 and -10 both give the colour of 10, and -0.5 gives that of 0.
  const std::vector<std::pair<float, Colour>> cases = {
      {0, 0xBFBFBF},   {1, 0xD9D9D9},      {3, 0xCDCDCD},   {7, 0xF5F5BF}, {10, 0xC3D9CD},
      {-10, 0xC3D9CD}, {10.99f, 0xC3D9CD}, {-0.5f, 0xBFBFBF}, {693, 0xBFBFBF},  // 693 = 7 * 9 * 11
  };
  for (const auto& [value, colour] : cases) {
    // Type 99 and subtype 98 are there to be ignored. If the application set above were honoured,
    // all values would get one and the same colour.
    EXPECT_EQ(p.ColourFor(99, 98, value), colour) << value;
    EXPECT_EQ(p.WidthFor(99, 98, value), 1) << value;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // These are not numbers, not finite, or beyond a signed 32-bit integer (2147483648 is one past
  // its largest value). Converting them straight to an int would be undefined behaviour, so the
  // lookup must handle them first and still give a colour in the pale band.
  std::vector<float> values = {nan, inf, -inf, 3e38f, 4294967296.0f, 2147483648.0f};
  for (int v = 0; v < 2000; ++v) values.push_back(static_cast<float>(v));
  for (float value : values) {
    Colour c = p.ColourFor(0, 0, value);
    for (int shift : {0, 8, 16}) {
      int component = (c >> shift) & 0xFF;
      EXPECT_GE(component, 0xBF) << value;
      EXPECT_LE(component, 0xFE) << value;
    }
    // The top byte must be clear, because a set one would make the value something other than a
    // plain three-component colour; Transparent, for instance, is -1.
    EXPECT_EQ(c >> 24, 0) << value;
  }
}

TEST_F(PaletteTest, ClassesRoundHalfAwayFromZeroByTruncation) {
  PvPaleta p = Loaded(Header("CLASSES") +
                      "-3 RGB001000000 1 0\n-2 RGB002000000 1 0\n2 RGB003000000 1 0\n3 RGB004000000 1 0\n");
  ASSERT_EQ(p.entryCount, 4);
  const std::vector<std::pair<float, Colour>> cases = {
      {2.5f, 4}, {-2.5f, 2}, {2.4999f, 3}, {3.4999f, 4}, {-2.6f, 2}, {-3.5f, 1}, {1.49f, kSilver}, {0, kSilver},
  };
  for (const auto& [value, colour] : cases) EXPECT_EQ(p.ColourFor(0, 0, value), colour) << value;
  // Values whose class is beyond the 32-bit range, or no number, take the default.
  EXPECT_EQ(p.ColourFor(0, 0, 3e38f), kSilver);
  EXPECT_EQ(p.ColourFor(0, 0, -3e38f), kSilver);
  EXPECT_EQ(p.ColourFor(0, 0, std::numeric_limits<float>::quiet_NaN()), kSilver);
}

TEST_F(PaletteTest, DefaultColourCountsForRangesButNotForClasses) {
  // Both palettes below get these same keys and the same invalid token PINK, so any difference in
  // the results comes from the kind alone. DEFAULT_WIDTH serves unmatched values in both kinds.
  const std::string keys = "DEFAULT_COLOR = RED // border\nDEFAULT_WIDTH = 4\nDEFAULT_PEN = 6\n";
  PvPaleta classes = Loaded(Header("CLASSES") + keys + "1 PINK 2 0 Rosa\n");
  ASSERT_EQ(classes.kind, PvPaleta::kClasses);
  EXPECT_EQ(classes.defaultColour, kSilver);
  EXPECT_EQ(classes.ColourFor(0, 0, 9), kSilver);
  EXPECT_EQ(classes.WidthFor(0, 0, 9), 4);
  EXPECT_EQ(classes.ColourFor(0, 0, 1), kSilver);  // PINK is no colour: the preset stays
  EXPECT_EQ(classes.WidthFor(0, 0, 1), 2);
  EXPECT_EQ(classes.entryPens[0], 0);
  EXPECT_EQ(classes.entryLabels[0], "Rosa");
  EXPECT_EQ(classes.entryPens[1], 1);  // presets of the unread entries

  PvPaleta ranges = Loaded(Header("RANGES") + keys + "0 10 PINK 2 0 Rosa\n");
  ASSERT_EQ(ranges.kind, PvPaleta::kRanges);
  EXPECT_EQ(ranges.ColourFor(0, 0, 20), 0x0000FF);
  EXPECT_EQ(ranges.WidthFor(0, 0, 20), 4);
  EXPECT_EQ(ranges.ColourFor(0, 0, 5), 0x0000FF);  // preset from DEFAULT_COLOR
  // Entry 1 was not in the file. It shows that for RANGES the default width and pen are copied
  // into the whole table before entries are read, whereas the CLASSES table above keeps pen 1
  // despite DEFAULT_PEN = 6.
  EXPECT_EQ(ranges.entryWidths[1], 4);
  EXPECT_EQ(ranges.entryPens[1], 6);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(PaletteTest, WithoutDefaultDefinitionNoEntriesAreRead) {
  // Written out in full because Header would add the very key that is left out here. The file is
  // still valid: no message, kind CLASSES, and the other keys take effect.
  const std::string text = "PALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\nDEFAULT_WIDTH = 3\n1 RED 2 0 Uno\n";
  PvPaleta p = Loaded(text);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(p.kind, PvPaleta::kClasses);
  EXPECT_EQ(p.entryCount, 0);
  EXPECT_EQ(p.defaultDefinition, "NOT DEFINED");
  EXPECT_EQ(p.ColourFor(0, 0, 1), kSilver);
  EXPECT_EQ(p.WidthFor(0, 0, 1), 3);

  // The same holds for a palette that had entries from an earlier file.
  Write("FULL.CLR", kZonas);
  PvPaleta reused(PathOf("full"), true);
  ASSERT_EQ(reused.ColourFor(0, 0, 2), 0x0000FF);
  // Reloading into the same object must drop the old entries. Class 2 was RED a moment ago, and a
  // stale entry would show up as that colour or as width 3 from the wrong source, which is why the
  // colour is checked as well.
  reused.Load(PathOf("T"));
  EXPECT_EQ(reused.entryCount, 0);
  EXPECT_EQ(reused.ColourFor(0, 0, 2), kSilver);
  EXPECT_EQ(reused.WidthFor(0, 0, 2), 3);
}

// The lower bound belongs to a range and the upper one does not, so 100 is BLUE and 300 falls to
// the default. Where ranges overlap the earlier line wins: 199.9 lies in both 100-200 and 150-300
// and gets BLUE, while 200 has left the first and gets GREEN. Lines need not be sorted, as the
// negative range at the end shows.
TEST_F(PaletteTest, RangesAreHalfOpenAndTakenInFileOrder) {
  PvPaleta p = Loaded(Header("RANGES") +
                      "0 100 RED 2 0 Bajo\n"
                      "100 200 BLUE 3 0 Alto\n"
                      "150 300 GREEN 4 0 Tapado\n"
                      "-1.5e1 -0.25 AQUA 5 0\n");
  ASSERT_EQ(p.entryCount, 4);
  struct Case {
    float value;
    Colour colour;
    int width;
  };
  const std::vector<Case> cases = {
      {0, 0x0000FF, 2},     {99.99f, 0x0000FF, 2},  {100, 0xFF0000, 3}, {199.9f, 0xFF0000, 3},
      {200, 0x008000, 4},   {299.99f, 0x008000, 4}, {300, kSilver, 1},  {-0.25f, kSilver, 1},
      {-0.26f, 0xFFFF00, 5}, {-15, 0xFFFF00, 5},    {-15.01f, kSilver, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.ColourFor(0, 0, c.value), c.colour) << c.value;
    EXPECT_EQ(p.WidthFor(0, 0, c.value), c.width) << c.value;
  }
  EXPECT_EQ(p.entryLabels[1], "Alto");
  EXPECT_EQ(p.entryLabels[3], "");
}

TEST_F(PaletteTest, CommentsOfEntryLinesDependOnTheKind) {
  // RANGES lines keep their comment: it joins the label, and a key's text in
  // it makes the line a key line. CLASSES lines lose it first.
  const std::string lines = "1 2 RED 1 0 Low // note\n20 30 BLUE 1 0 x // DEFAULT_PEN\n";
  PvPaleta ranges = Loaded(Header("RANGES") + lines);
  ASSERT_EQ(ranges.entryCount, 1);
  EXPECT_EQ(ranges.entryLabels[0], "Low // note");
  // 25 lies inside the skipped line's 20 to 30, so the default colour proves that the line gave no
  // entry.
  EXPECT_EQ(ranges.ColourFor(0, 0, 25), kSilver);

  // Here the comment goes before the line is searched for keys, so DEFAULT_PEN is no longer there
  // to be found and the second line counts as an entry.
  PvPaleta classes = Loaded(Header("CLASSES") + "1 RED 1 0 Low // note\n20 BLUE 1 0 x // DEFAULT_PEN\n");
  ASSERT_EQ(classes.entryCount, 2);
  EXPECT_EQ(classes.entryLabels[0], "Low ");
  EXPECT_EQ(classes.ColourFor(0, 0, 20), 0xFF0000);
}

TEST_F(PaletteTest, MultiplesHighlightWholeMultiplesOfTheStep) {
  // The file sets DEFAULT_COLOR, DEFAULT_WIDTH and DEFAULT_PEN to values unlike the presets. For
  // this kind they have no effect: unselected values get silver, width 1 and pen 1, and only the
  // SELECTION_ keys change what is drawn.
  PvPaleta p = Loaded(
      "PALETTE_TYPE = MULTIPLES\nAPPLICATION = VALUE\n"
      "DEFAULT_COLOR = RED\nDEFAULT_WIDTH = 5\nDEFAULT_PEN = 7\nDEFAULT_DEFINITION = Resto\n"
      "SELECTION_COLOR = BLUE\nSELECTION_WIDTH = 3\nSELECTION_PEN = 2\n"
      "SELECTION_DEFINITION = Cada cien metros de altura\nMULTIPLES_OF = 100\n");
  ASSERT_EQ(p.kind, PvPaleta::kMultiples);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(p.multiple, 100.0f);
  EXPECT_EQ(p.selectionPen, 2);
  EXPECT_EQ(p.defaultPen, 1);
  EXPECT_EQ(p.selectionDefinition, "Cada cien metros de altura");
  struct Case {
    float value;
    bool selected;
  };
  // The tolerance is one-sided, away from zero: with step 100, 500.05 is just past a multiple and
  // is selected, 499.95 is just short and is not, and the negative values mirror this. 1e30 checks
  // that a quotient far beyond any integer type still works.
  const std::vector<Case> cases = {
      {500, true},  {500.05f, true},  {499.95f, false}, {0, true},     {-500, true},
      {-499.95f, false}, {-500.05f, true}, {550, false}, {100, true}, {1e30f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.ColourFor(0, 0, c.value), c.selected ? 0xFF0000 : kSilver) << c.value;
    EXPECT_EQ(p.WidthFor(0, 0, c.value), c.selected ? 3 : 1) << c.value;
  }
  EXPECT_EQ(p.ColourFor(0, 0, std::numeric_limits<float>::infinity()), kSilver);
}

// A step that is missing, unreadable, negative, not a number or below 0.001 is an error that turns
// the palette into DEFAULT. 1e-60 is also too small for a float. The smallest accepted step,
// 0.001, is tested exactly at the limit.
TEST_F(PaletteTest, MultiplesNeedAStepOfAtLeastOneThousandth) {
  const std::string head = "PALETTE_TYPE = MULTIPLES\nAPPLICATION = VALUE\nDEFAULT_DEFINITION = x\n";
  struct Case {
    std::string step;  // the MULTIPLES_OF line, empty for none
    bool ok;
  };
  const std::vector<Case> cases = {
      {"", false},
      {"MULTIPLES_OF = 0.0005", false},
      {"MULTIPLES_OF = abc", false},
      {"MULTIPLES_OF = -5", false},
      {"MULTIPLES_OF = 1e-60", false},
      {"MULTIPLES_OF = nan", false},
      {"MULTIPLES_OF = 0.001", true},
      {"MULTIPLES_OF 2.5e1", true},
      {"MULTIPLES_OF = +7,5", true},  // reads 7; the comma ends the number
  };
  for (const Case& c : cases) {
    ui_.messages.clear();
    PvPaleta p = Loaded(head + c.step + "\n");
    EXPECT_EQ(p.kind, c.ok ? PvPaleta::kMultiples : PvPaleta::kDefault) << c.step;
    if (c.ok) {
      EXPECT_TRUE(ui_.messages.empty()) << c.step;
    } else {
      ASSERT_EQ(ui_.messages.size(), 1u) << c.step;
      EXPECT_EQ(ui_.messages[0].text, Message("Error reading value in", "T")) << c.step;
      // A rejected step is not stored; the field keeps its preset.
      EXPECT_EQ(p.multiple, 2.0f) << c.step;
    }
  }
  EXPECT_EQ(Loaded(head + "MULTIPLES_OF 2.5e1\n").multiple, 25.0f);
  EXPECT_EQ(Loaded(head + "MULTIPLES_OF = +7,5\n").multiple, 7.0f);
}

// The lookup below passes 2, 3 and 1 as type, subtype and value, and each matches a different
// entry, so the colour tells which number was used. SUBTYPE contains the text TYPE, so it has to
// be recognised first, or it would give BLUE instead of GREEN.
TEST_F(PaletteTest, ApplicationChoosesTheNumberLookedUp) {
  const std::string entries = "1 RED 1 0\n2 BLUE 1 0\n3 GREEN 1 0\n";
  struct Case {
    std::string application;
    Colour colour;  // for type 2, subtype 3, value 1
  };
  const std::vector<Case> cases = {
      {"VALUE", 0x0000FF},        {"value of zone", 0x0000FF}, {"TYPE", 0xFF0000},
      {"SUBTYPE", 0x008000},      {"subtype", 0x008000},       {"Valor", 0xD9D9D9},
      {"", 0xD9D9D9},
  };
  for (const Case& c : cases) {
    ui_.messages.clear();
    PvPaleta p = Loaded(Header("CLASSES", c.application) + entries);
    EXPECT_EQ(p.ColourFor(2, 3, 1), c.colour) << c.application;
    // 0xD9D9D9 is the DEFAULT palette's colour for value 1 and matches no entry, so it also marks
    // the rows that must report an error.
    bool error = c.colour == 0xD9D9D9;
    EXPECT_EQ(p.kind, error ? PvPaleta::kDefault : PvPaleta::kClasses) << c.application;
    ASSERT_EQ(ui_.messages.size(), error ? 1u : 0u) << c.application;
    if (error) {
      EXPECT_EQ(ui_.messages[0].text, Message("Error in APPLICATION definitions on", "T"));
    }
  }
}

TEST_F(PaletteTest, PaletteTypeIsFoundInTheUpperCasedValue) {
  // One entry line for each of CLASSES and RANGES; neither reads the other's.
  const std::string rest =
      "APPLICATION = VALUE\nDEFAULT_DEFINITION = x\n1 RED 1 0\n0 5 RED 1 0\nMULTIPLES_OF = 5\n";
  // The kind is searched for anywhere in the value, so extra words do no harm, and CLASSES is
  // preferred when RANGES stands there too. The key itself must be in capitals, so the last line
  // counts as a file without a type.
  const std::vector<std::pair<std::string, int>> cases = {
      {"PALETTE_TYPE = classes\n", PvPaleta::kClasses},
      {"PALETTE_TYPE = Ranges of values\n", PvPaleta::kRanges},
      {"PALETTE_TYPE = RANGES CLASSES\n", PvPaleta::kClasses},
      {"PALETTE_TYPE = multiples\n", PvPaleta::kMultiples},
      {"PALETTE_TYPE = LINES\n", PvPaleta::kDefault},
      {"PALETTE_TYPE =\n", PvPaleta::kDefault},
      {"palette_type = CLASSES\n", PvPaleta::kDefault},  // keys are case-sensitive
  };
  for (const auto& [line, kind] : cases) {
    ui_.messages.clear();
    PvPaleta p = Loaded(line + rest);
    EXPECT_EQ(p.kind, kind) << line;
    if (kind == PvPaleta::kDefault) {
      ASSERT_EQ(ui_.messages.size(), 1u) << line;
      EXPECT_EQ(ui_.messages[0], (RecordedMessage{kCaption, Message("Error in PALETE_TYPE definitions on", "T")}));
    }
  }
}

// Errors are reported one by one and reading goes on after the first. An unknown type leaves no
// kind of entry to read, so the first file gives two messages and not a third about entries.
TEST_F(PaletteTest, OneFileCanGiveSeveralErrors) {
  PvPaleta p = Loaded("PALETTE_TYPE = LINES\nAPPLICATION = Valor\nDEFAULT_DEFINITION = x\n1 RED 1 0\n");
  EXPECT_EQ(p.kind, PvPaleta::kDefault);
  EXPECT_EQ(p.entryCount, 0);
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].text, Message("Error in PALETE_TYPE definitions on", "T"));
  EXPECT_EQ(ui_.messages[1].text, Message("Error in APPLICATION definitions on", "T"));

  ui_.messages.clear();
  // "1 RED" lacks width and pen. An entry needs both, only the label may be missing, and a file
  // whose lines yield no entry at all is an error.
  PvPaleta noEntries = Loaded(Header("CLASSES") + "no entry here\n1 RED\n");
  EXPECT_EQ(noEntries.kind, PvPaleta::kDefault);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Message("Error reading classes in", "T"));

  ui_.messages.clear();
  // Again the pen is missing: the 1 after RED is the width.
  PvPaleta noRanges = Loaded(Header("RANGES") + "1 2 RED 1\n");
  EXPECT_EQ(noRanges.kind, PvPaleta::kDefault);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Message("Error reading ranges in", "T"));
}

TEST_F(PaletteTest, ColourTokens) {
  const std::vector<std::pair<std::string, Colour>> cases = {
      {"RGB255128000", 0x0080FF},
      {"rgb000000255", 0xFF0000},
      {"Rgb001002003", 0x030201},
      {"RGB999999999", 999 + 256 * 999 + 65536 * 999},  // no range check
      {"RGB255128000EXTRA", 0x0080FF},
      {"RGB25512800", kSilver},  // a group short: invalid
      {"RGB", kSilver},
      {"black", 0x000000},
      {"Navy_Blue", 0x800000},
      {"MAROON", 0x000080},
      {"olive", 0x008080},
      {"PURPLE", 0x800080},
      {"TEAL", 0x808000},
      {"GRAY", 0x808080},
      {"LIME_GREEN", 0x00FF00},
      {"FUCHSIA", 0xFF00FF},
      {"aqua", 0xFFFF00},
      {"WHITE", 0xFFFFFF},
      {"Transparent", -1},
      {"GREY", kSilver},
      {"BLUEX", kSilver},
      {"LIME", kSilver},
  };
  std::string text = Header("CLASSES");
  // Each token gets a class of its own, from 10 up, so one file covers them all. An invalid token
  // must not cost the entry, as the count below checks, and the number of tokens must stay within
  // the 64 entries a palette holds.
  for (size_t i = 0; i < cases.size(); ++i) text += std::to_string(i + 10) + " " + cases[i].first + " 1 0\n";
  PvPaleta p = Loaded(text);
  ASSERT_EQ(p.entryCount, static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(p.ColourFor(0, 0, static_cast<float>(i + 10)), cases[i].second) << cases[i].first;

  // Key colours take valid tokens only; an invalid one leaves the colour.
  EXPECT_EQ(Loaded(Header("RANGES") + "DEFAULT_COLOR = rgb000255000\n0 1 RED 1 0\n").defaultColour, 0x00FF00);
  EXPECT_EQ(Loaded(Header("RANGES") + "DEFAULT_COLOR = PINK\n0 1 RED 1 0\n").defaultColour, kSilver);
}

TEST_F(PaletteTest, AtMostSixtyFourEntriesAreRead) {
  std::string text = Header("CLASSES");
  // Class i gets red component 100 + i, so entry 64 reads as 164, while the 65th line is dropped
  // without an error and its class falls to the default colour.
  for (int i = 1; i <= 65; ++i) text += std::to_string(i) + " RGB" + std::to_string(100 + i) + "000000 1 0\n";
  PvPaleta p = Loaded(text);
  EXPECT_EQ(p.entryCount, 64);
  EXPECT_EQ(p.ColourFor(0, 0, 64), 164);
  EXPECT_EQ(p.ColourFor(0, 0, 65), kSilver);
}

TEST_F(PaletteTest, KeyLinesFollowTheirOwnRules) {
  // The first line holding a key's text wins, even inside another key's value.
  PvPaleta p = Loaded(
      "PALETTE_TITLE = APPLICATION TYPE demo\n"
      "PALETTE_TYPE = RANGES\n"
      "APPLICATION = VALUE\n"
      "// DEFAULT_COLOR = RED\n"
      "DEFAULT_WIDTH 7\n"
      "DEFAULT_WIDTH = 9\n"
      "DEFAULT_PEN = many\n"
      "DEFAULT_DEFINITION =     " + std::string(40, 'D') + "\n"
      "0 1 RED 1 0\n"
      "5 6 RED 2 0 DEFAULT_PEN\n");
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(p.title, "APPLICATION TYPE demo");
  // The title line contains the text APPLICATION and comes first, so what follows the key there,
  // "TYPE demo", is used instead of the real APPLICATION line.
  EXPECT_EQ(p.application, PvPaleta::kType);
  EXPECT_EQ(p.defaultColour, kSilver);  // the key only in a comment
  EXPECT_EQ(p.defaultWidth, 7);         // no "=": the text right after the key
  EXPECT_EQ(p.defaultPen, 1);           // not a number: unchanged
  // 29 characters taken from just after "=", blanks included, then trimmed.
  EXPECT_EQ(p.defaultDefinition, std::string(24, 'D'));
  EXPECT_EQ(p.entryCount, 1);  // the line with a key's text is no entry

  PvPaleta longTitle = Loaded("PALETTE_TITLE = " + std::string(50, 'X') + "\n" + Header("CLASSES") + "1 RED 1 0\n");
  // 40 characters are taken after the equals sign: one blank and 39 letters. Trimming the blank
  // leaves 39.
  EXPECT_EQ(longTitle.title, std::string(39, 'X'));
}

// Lines are read in pieces: 398 characters for keys, 199 for CLASSES entries
// and 399 for RANGES entries; the rest of a line is a line of its own.
TEST_F(PaletteTest, LongLinesAreReadInPieces) {
  // The key is found only if it lies whole within one piece. With 390 or 397 characters before it,
  // the cut at 398 falls inside DEFAULT_WIDTH and the width stays 1; with 398 the key opens the
  // second piece, and with 399 it follows a single x there.
  const std::vector<std::pair<int, int>> keyCases = {{0, 7}, {390, 1}, {397, 1}, {398, 7}, {399, 7}};
  for (const auto& [padding, width] : keyCases) {
    PvPaleta p = Loaded(Header("RANGES") + std::string(padding, 'x') + "DEFAULT_WIDTH = 7\n0 1 RED 1 0\n");
    EXPECT_EQ(p.defaultWidth, width) << padding;
  }

  // "5 RED 2 0 " is 10 characters: a label of 189 fills the piece exactly.
  for (const auto& [padding, count] : std::vector<std::pair<int, int>>{{189, 2}, {190, 1}}) {
    PvPaleta p = Loaded(Header("CLASSES") + "5 RED 2 0 " + std::string(padding, 'L') + "6 BLUE 3 0\n");
    ASSERT_EQ(p.entryCount, count) << padding;
    EXPECT_EQ(p.entryLabels[0], std::string(29, 'L'));
    if (count == 2) {
      EXPECT_EQ(p.ColourFor(0, 0, 6), 0xFF0000);
    }
  }

  // "0 10 RED 2 0 " is 13 characters: a label of 386 fills the piece exactly.
  for (const auto& [padding, count] : std::vector<std::pair<int, int>>{{386, 2}, {387, 1}}) {
    PvPaleta p = Loaded(Header("RANGES") + "0 10 RED 2 0 " + std::string(padding, 'L') + "10 20 BLUE 3 0\n");
    ASSERT_EQ(p.entryCount, count) << padding;
    if (count == 2) {
      EXPECT_EQ(p.lowerBounds[1], 10.0f);
      EXPECT_EQ(p.ColourFor(0, 0, 15), 0xFF0000);
    }
  }
}

TEST_F(PaletteTest, OverlongWordsAndNamesAreCut) {
  // The first line is longer than a 399-character piece: 310 characters precede the label, so 89
  // W's stay with the entry and the other 211 form a piece that yields none. Hence two entries and
  // not three.
  PvPaleta p = Loaded(Header("RANGES") + "0 10 " + std::string(300, 'R') + " 2 0 " + std::string(300, 'W') +
                      "\n10 20 RGB" + std::string(200, '1') + " 3 0\n");
  ASSERT_EQ(p.entryCount, 2);
  EXPECT_EQ(p.entryColours[0], kSilver);
  // The width is still read properly, so the surplus of the 300-letter colour word must not spill
  // over into the next field.
  EXPECT_EQ(p.entryWidths[0], 2);
  EXPECT_EQ(p.entryLabels[0], std::string(29, 'W'));
  // Only the nine digits after RGB count, three groups of 111; the rest of the word is ignored.
  EXPECT_EQ(p.entryColours[1], 111 + 256 * 111 + 65536 * 111);

  std::string longName(300, 'n');
  PvPaleta named(PathOf(longName), true);
  EXPECT_EQ(named.kind, PvPaleta::kNotLoaded);
  EXPECT_EQ(named.paletteName, std::string(255, 'N'));
  EXPECT_EQ(named.title, std::string(40, 'N'));
  ASSERT_EQ(ui_.messages.size(), 1u);
  const std::string& text = ui_.messages[0].text;
  // The message has a length limit, and the name is what gets cut to meet it: the closing
  // sentence, 23 characters with its line break, must survive whole.
  EXPECT_LE(text.size(), 199u);
  EXPECT_EQ(text.rfind("Error reading color palette NNNN", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 23), "\nPalette set to DEFAULT");
}

TEST_F(PaletteTest, ANulByteEndsTheTextOfItsPiece) {
  // The s suffix at the end of the literal keeps the NUL bytes; converted from a plain literal,
  // the string would stop at the first. The NUL inside DEFAULT_WIDTH cuts the key short, so the
  // width stays at its preset, and the lines after it are still read.
  PvPaleta p = Loaded("PALETTE_TYPE = RANGES\nAPPLICATION = VALUE\0 junk\nDEFAULT_\0WIDTH = 3\n"
                      "DEFAULT_DEFINITION = x\n0 1 RED 4 0 ab\0cd\n"s);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(p.kind, PvPaleta::kRanges);
  EXPECT_EQ(p.defaultWidth, 1);
  ASSERT_EQ(p.entryCount, 1);
  EXPECT_EQ(p.entryLabels[0], "ab");
}

// Numbers in palette files are read in the "C" conventions, whatever the locale.
TEST_F(PaletteTest, ReadsTheSameUnderADecimalCommaLocale) {
  const std::string ranges = Header("RANGES") + "0.5 1.5 GREEN 4 0\n1.5 2.5e0 RED 2 0\n";
  const std::string multiples =
      "PALETTE_TYPE = MULTIPLES\nAPPLICATION = VALUE\nDEFAULT_DEFINITION = x\nMULTIPLES_OF = 0.25\n";
  // The object must stay in scope while the palettes load, since the check is about parsing under
  // this locale.
  fixtures::DecimalCommaLocale comma;  // in force to the end of the test
  // Without this check a machine lacking the locale would pass the test without having tested
  // anything.
  ASSERT_TRUE(comma.active()) << "es_CL.UTF-8 is missing: scripts/setup.sh installs it";
  // The locale really is in force: the C library now stops at the point.
  EXPECT_EQ(std::strtod("0.5", nullptr), 0.0);
  PvPaleta r = Loaded(ranges);
  PvPaleta m = Loaded(multiples);

  EXPECT_TRUE(ui_.messages.empty());
  ASSERT_EQ(r.entryCount, 2);
  EXPECT_EQ(r.lowerBounds[0], 0.5f);
  // 2.5e0 would stop at the point and read as 2 if the locale's decimal comma were followed, and
  // 0.5 above would read as 0.
  EXPECT_EQ(r.upperBounds[1], 2.5f);
  EXPECT_EQ(r.ColourFor(0, 0, 1.0f), 0x008000);
  EXPECT_EQ(r.ColourFor(0, 0, 2.0f), 0x0000FF);
  EXPECT_EQ(m.kind, PvPaleta::kMultiples);
  EXPECT_EQ(m.multiple, 0.25f);
  // 0.75 is three steps of 0.25, so it is selected; the file has no SELECTION_COLOR, and the
  // preset for that is black.
  EXPECT_EQ(m.ColourFor(0, 0, 0.75f), 0x000000);
}

}  // namespace
