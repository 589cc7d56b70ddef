// Colour palettes: the keyword text format (.CLR) with its three kinds of
// table (CLASSES, RANGES, MULTIPLES), the built-in DEFAULT colours, and the
// colour and width lookups the layers draw with.
//
// The file is read as fgets would read it into fixed buffers: every line is
// taken in pieces of a bounded size, and a NUL byte ends the text of its piece.
// Numbers are parsed here in the "C" conventions whatever the process locale
// is, because the viewer runs under the user's locale (often a decimal comma).
#include "viewer/drawing/paleta.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/numbers.h"
#include "common/texttools.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace atacor {

namespace {

constexpr Colour kSilver = 0xC0C0C0;
constexpr Colour kBlack = 0x000000;

// Longest piece of a line read at once, by what the line is read as.
constexpr int kKeyPiece = 398;
constexpr int kClassesPiece = 199;
constexpr int kRangesPiece = 399;

// Longest colour token or label word taken from an entry line; the rest of a
// longer word is dropped.
constexpr size_t kTokenLimit = 79;
constexpr long kMaxPaletteBytes = 1L << 20;
constexpr int kLabelLimit = 29;
constexpr size_t kPaletteNameLimit = 255;
constexpr size_t kTitleLimit = 40;
// The message box text is kept within this many characters.
constexpr size_t kMessageLimit = 199;

const char* const kKeys[] = {"PALETTE_TITLE",   "PALETTE_TYPE",       "APPLICATION",   "DEFAULT_COLOR",
                             "DEFAULT_WIDTH",   "DEFAULT_PEN",        "DEFAULT_DEFINITION",
                             "SELECTION_COLOR", "SELECTION_WIDTH",    "SELECTION_PEN",
                             "SELECTION_DEFINITION", "MULTIPLES_OF"};

struct NamedColour {
  const char* name;
  Colour colour;
};
const NamedColour kNamedColours[] = {
    {"BLACK", 0x000000},  {"BLUE", 0xFF0000},       {"NAVY_BLUE", 0x800000}, {"GREEN", 0x008000},
    {"MAROON", 0x000080}, {"OLIVE", 0x008080},      {"PURPLE", 0x800080},    {"TEAL", 0x808000},
    {"GRAY", 0x808080},   {"SILVER", 0xC0C0C0},     {"RED", 0x0000FF},       {"LIME_GREEN", 0x00FF00},
    {"FUCHSIA", 0xFF00FF}, {"AQUA", 0xFFFF00},      {"WHITE", 0xFFFFFF},     {"TRANSPARENT", -1},
};

// Reads the next piece of a line: at most `limit` characters, ending after a
// line feed. False at the end of the file.
bool ReadPiece(std::FILE* file, int limit, std::string& piece) {
  char buffer[kRangesPiece + 1];
  // A palette is a few kilobytes; whatever lies beyond this is not read.
  if (std::ftell(file) >= kMaxPaletteBytes) return false;
  if (!std::fgets(buffer, limit + 1, file)) return false;
  piece.assign(buffer);  // stops at the first NUL, as the C text would
  return true;
}

// Saturating conversion of a double to a 32-bit float: values beyond the
// float range become infinities instead of an undefined conversion.
float ToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

bool IsKeyLine(const std::string& line) {
  for (const char* key : kKeys) {
    if (line.find(key) != std::string::npos) return true;
  }
  return false;
}

// Finds the first line piece (comment removed) holding the key and takes its
// value: the text after the first "=" behind the key, or else right after the
// key, at most `limit` characters, trimmed.
bool FindKey(std::FILE* file, const char* key, int limit, std::string& value) {
  std::rewind(file);
  std::string piece;
  while (ReadPiece(file, kKeyPiece, piece)) {
    StripComment(piece);
    size_t at = piece.find(key);
    if (at == std::string::npos) continue;
    size_t start = at + std::strlen(key);
    size_t equals = piece.find('=', start);
    if (equals != std::string::npos) start = equals + 1;
    value.clear();
    CopyField(value, piece, static_cast<int>(start), limit);
    Trim(value);
    return true;
  }
  return false;
}

bool FindIntKey(std::FILE* file, const char* key, int32_t& out) {
  std::string value;
  if (!FindKey(file, key, 20, value)) return false;
  return TextScanner(value).Int(out);
}

// A named colour or RGBrrrgggbbb (three decimal groups of three characters).
bool ParseColourToken(const std::string& token, Colour& colour) {
  if (token.size() >= 3 && EqualsIgnoringCase(token.substr(0, 3), "RGB")) {
    int red = 0, green = 0, blue = 0;
    if (IntField(red, token, 3, 3) && IntField(green, token, 6, 3) && IntField(blue, token, 9, 3)) {
      colour = red + 256 * green + 65536 * blue;
      return true;
    }
  }
  for (const NamedColour& named : kNamedColours) {
    if (EqualsIgnoringCase(token, named.name)) {
      colour = named.colour;
      return true;
    }
  }
  return false;
}

bool FindColourKey(std::FILE* file, const char* key, Colour& colour) {
  std::string value;
  return FindKey(file, key, 79, value) && ParseColourToken(value, colour);
}

// The legend text of an entry line: from the first place where the label's
// first word occurs in the line, at most 29 characters, up to the line end.
std::string LabelFrom(const std::string& line, const std::string& firstWord) {
  std::string label;
  size_t at = line.find(firstWord);
  if (at != std::string::npos) CopyField(label, line, static_cast<int>(at), kLabelLimit);
  return label;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

PvPaleta::PvPaleta(const std::string& name, bool reportErrors) : reportErrors(reportErrors) { Load(name); }

bool PvPaleta::Prepare(const std::string& name, std::string& path) {
  defaultColour = kSilver;
  defaultWidth = 1;
  defaultPen = 1;
  defaultDefinition = "NOT DEFINED";

  // Split into drive and directory (kept as written: the file layer matches
  // them without regard to case), file name and extension (upper-cased).
  size_t nameStart = name.find_last_of("\\/");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  if (nameStart == 0 && name.size() >= 2 && name[1] == ':') nameStart = 2;
  std::string directory = name.substr(0, nameStart);
  std::string fileName = ToUpperAscii(name.substr(nameStart));
  size_t dot = fileName.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
  std::string baseName = fileName.substr(0, dot);

  if (baseName == "DEFAULT") {
    kind = kDefault;
    return false;
  }
  if (extension.empty()) extension = ".CLR";
  paletteName = baseName.substr(0, kPaletteNameLimit);
  title = paletteName.substr(0, kTitleLimit);
  // Entries of an earlier file must not answer for this one.
  entryCount = 0;
  path = directory + baseName + extension;
  return true;
}

void PvPaleta::Load(const std::string& name) {
  std::string path;
  if (!Prepare(name, path)) return;
  FilePtr file = OpenFile(path, "r");
  if (!file) {
    Fail("Error reading color palette");
    kind = kNotLoaded;
    return;
  }
  Read(file.get());
}

void PvPaleta::LoadFromStream(std::FILE* file, const std::string& name) {
  std::string path;
  if (!Prepare(name, path)) return;
  Read(file);
}

void PvPaleta::Read(std::FILE* file) {
  std::string value;
  if (FindKey(file, "PALETTE_TITLE", 40, value)) title = value;

  bool typeRead = false;
  if (FindKey(file, "PALETTE_TYPE", 99, value)) {
    value = ToUpperAscii(value);
    typeRead = true;
    if (Contains(value, "CLASSES")) {
      kind = kClasses;
    } else if (Contains(value, "RANGES")) {
      kind = kRanges;
    } else if (Contains(value, "MULTIPLES")) {
      kind = kMultiples;
    } else {
      typeRead = false;
    }
  }
  if (!typeRead) Fail("Error in PALETE_TYPE definitions on");

  bool applicationRead = false;
  if (FindKey(file, "APPLICATION", 99, value)) {
    value = ToUpperAscii(value);
    applicationRead = true;
    if (Contains(value, "VALUE")) {
      application = kValue;
    } else if (Contains(value, "SUBTYPE")) {
      application = kSubtype;
    } else if (Contains(value, "TYPE")) {
      application = kType;
    } else {
      applicationRead = false;
    }
  }
  if (!applicationRead) Fail("Error in APPLICATION definitions on");

  FindColourKey(file, "DEFAULT_COLOR", defaultColour);
  FindIntKey(file, "DEFAULT_WIDTH", defaultWidth);
  FindIntKey(file, "DEFAULT_PEN", defaultPen);

  if (!FindKey(file, "DEFAULT_DEFINITION", 29, value)) return;
  defaultDefinition = value;
  switch (kind) {
    case kClasses:
      if (!ReadClasses(file)) Fail("Error reading classes in");
      break;
    case kRanges:
      if (!ReadRanges(file)) Fail("Error reading ranges in");
      break;
    case kMultiples:
      if (!ReadMultiples(file)) Fail("Error reading value in");
      break;
    default:
      kind = kDefault;
      break;
  }
}

bool PvPaleta::ReadClasses(std::FILE* file) {
  defaultColour = kSilver;
  for (int i = 0; i < kMaxEntries; ++i) {
    entryColours[i] = defaultColour;
    entryWidths[i] = 1;
    entryPens[i] = 1;
    entryLabels[i].clear();
  }
  entryCount = 0;
  std::rewind(file);
  std::string line;
  while (entryCount < kMaxEntries && ReadPiece(file, kClassesPiece, line)) {
    StripComment(line);
    if (IsKeyLine(line)) continue;
    TextScanner scanner(line);
    int32_t classValue = 0, width = 0, pen = 0;
    std::string colourToken, labelWord;
    if (!scanner.Int(classValue) || !scanner.Token(colourToken, kTokenLimit) || !scanner.Int(width) ||
        !scanner.Int(pen))
      continue;
    if (classValue == std::numeric_limits<int32_t>::max()) continue;
    int i = entryCount++;
    classValues[i] = classValue;
    ParseColourToken(colourToken, entryColours[i]);
    entryWidths[i] = width;
    entryPens[i] = pen;
    if (scanner.Token(labelWord, kTokenLimit)) entryLabels[i] = LabelFrom(line, labelWord);
  }
  return entryCount >= 1;
}

bool PvPaleta::ReadRanges(std::FILE* file) {
  for (int i = 0; i < kMaxEntries; ++i) {
    entryColours[i] = defaultColour;
    lowerBounds[i] = 0;
    upperBounds[i] = 0;
    entryWidths[i] = defaultWidth;
    entryPens[i] = defaultPen;
    entryLabels[i].clear();
  }
  entryCount = 0;
  std::rewind(file);
  std::string line;
  while (entryCount < kMaxEntries && ReadPiece(file, kRangesPiece, line)) {
    // The comment stays: a "//" after the pen is part of the label.
    if (IsKeyLine(line)) continue;
    TextScanner scanner(line);
    float lower = 0, upper = 0;
    int32_t width = 0, pen = 0;
    std::string colourToken, labelWord;
    if (!scanner.Float(lower) || !scanner.Float(upper) || !scanner.Token(colourToken, kTokenLimit) ||
        !scanner.Int(width) || !scanner.Int(pen))
      continue;
    int i = entryCount++;
    lowerBounds[i] = lower;
    upperBounds[i] = upper;
    ParseColourToken(colourToken, entryColours[i]);
    entryWidths[i] = width;
    entryPens[i] = pen;
    if (scanner.Token(labelWord, kTokenLimit)) entryLabels[i] = LabelFrom(line, labelWord);
  }
  return entryCount >= 1;
}

bool PvPaleta::ReadMultiples(std::FILE* file) {
  defaultColour = kSilver;
  defaultWidth = 1;
  defaultPen = 1;
  multiple = 2.0f;
  selectionColour = kBlack;
  selectionWidth = 1;
  selectionPen = 1;
  selectionDefinition = "MULTIPLES";
  FindColourKey(file, "SELECTION_COLOR", selectionColour);
  FindIntKey(file, "SELECTION_WIDTH", selectionWidth);
  FindIntKey(file, "SELECTION_PEN", selectionPen);
  std::string value;
  if (FindKey(file, "SELECTION_DEFINITION", 30, value)) selectionDefinition = value;
  float step = 0;
  if (!FindKey(file, "MULTIPLES_OF", 20, value) || !TextScanner(value).Float(step)) return false;
  if (!(step >= 0.001f)) return false;
  multiple = step;
  return true;
}

void PvPaleta::Fail(const char* error) {
  kind = kDefault;
  if (!reportErrors) return;
  // "<error> <palette name>\nPalette set to DEFAULT", the name cut so that
  // the whole text stays within the message limit.
  const std::string tail = "\nPalette set to DEFAULT";
  std::string head = std::string(error) + " ";
  size_t room = kMessageLimit - head.size() - tail.size();
  CurrentUi().ShowMessage("COLOR PALETTE ERROR MESSAGE", head + paletteName.substr(0, room) + tail);
}

void PvPaleta::Lookup(int32_t type, int32_t subtype, float value, Colour& colour, int32_t& width) const {
  colour = defaultColour;
  width = defaultWidth;
  float d = application == kSubtype ? static_cast<float>(subtype)
            : application == kType  ? static_cast<float>(type)
                                    : value;
  int count = std::clamp(entryCount, 0, static_cast<int32_t>(kMaxEntries));
  if (kind == kClasses) {
    double rounded = std::trunc(static_cast<double>(d) + 0.5);
    // A number beyond the 32-bit range (or not a number) matches no class.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
      return;
    int32_t k = static_cast<int32_t>(rounded);
    for (int i = 0; i < count; ++i) {
      if (classValues[i] == k) {
        colour = entryColours[i];
        width = entryWidths[i];
        return;
      }
    }
  } else if (kind == kRanges) {
    for (int i = 0; i < count; ++i) {
      if (lowerBounds[i] <= d && d < upperBounds[i]) {
        colour = entryColours[i];
        width = entryWidths[i];
        return;
      }
    }
  } else if (kind == kMultiples) {
    double q = static_cast<double>(d) / static_cast<double>(multiple);
    float fraction = ToFloat(q - std::trunc(q));
    if (fraction > -0.001f && fraction < 0.001f) {
      colour = selectionColour;
      width = selectionWidth;
    }
  }
}

Colour PvPaleta::ColourFor(int32_t type, int32_t subtype, float value) const {
  if (kind != kClasses && kind != kRanges && kind != kMultiples) {
    // Pale colours from the value alone: every component between 0xBF and 0xFE.
    double n = std::isfinite(value) ? std::trunc(std::fabs(static_cast<double>(value))) : 0.0;
    int red = (static_cast<int>(std::fmod(n, 7.0)) * 26) % 64;
    int green = (static_cast<int>(std::fmod(n, 9.0)) * 26) % 64;
    int blue = (static_cast<int>(std::fmod(n, 11.0)) * 26) % 64;
    return 0xBFBFBF + red + 256 * green + 65536 * blue;
  }
  Colour colour;
  int32_t width;
  Lookup(type, subtype, value, colour, width);
  return colour;
}

int32_t PvPaleta::WidthFor(int32_t type, int32_t subtype, float value) const {
  if (kind != kClasses && kind != kRanges && kind != kMultiples) return 1;
  Colour colour;
  int32_t width;
  Lookup(type, subtype, value, colour, width);
  return width;
}

}  // namespace atacor
