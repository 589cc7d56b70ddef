// Colour palettes: colour and pen width of a map element from its type, subtype
// and value, read from a keyword text file (.CLR) or the built-in DEFAULT.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/canvas.h"

namespace atacor {

class PvPaleta {
 public:
  enum Kind { kNotLoaded = 0, kDefault = 1, kClasses = 2, kRanges = 3, kMultiples = 4 };
  enum Application { kValue = 0, kType = 1, kSubtype = 2 };
  static constexpr int kMaxEntries = 64;

  PvPaleta(const std::string& name, bool reportErrors);

  // (Re)reads the palette from the named file, or makes it DEFAULT when the
  // file name part is DEFAULT. Errors leave the kind DEFAULT (not loaded when
  // the file cannot be opened) and, with reportErrors, show a message box.
  void Load(const std::string& name);
  // As Load, but reads the palette text from an open, seekable stream instead
  // of opening the named file (the name still gives the palette name and the
  // DEFAULT test). The stream is rewound as needed and stays open.
  void LoadFromStream(std::FILE* file, const std::string& name);
  Colour ColourFor(int32_t type, int32_t subtype, float value) const;
  int32_t WidthFor(int32_t type, int32_t subtype, float value) const;

  bool reportErrors = false;
  float multiple = 2.0f;
  float lowerBounds[kMaxEntries] = {};
  float upperBounds[kMaxEntries] = {};
  int32_t classValues[kMaxEntries] = {};
  Colour defaultColour = 0xC0C0C0;
  Colour selectionColour = 0;
  Colour entryColours[kMaxEntries] = {};
  int32_t defaultWidth = 1;
  int32_t selectionWidth = 1;
  int32_t entryWidths[kMaxEntries] = {};
  int32_t defaultPen = 1;
  int32_t entryPens[kMaxEntries] = {};
  int32_t selectionPen = 1;
  std::string entryLabels[kMaxEntries];
  std::string defaultDefinition = "NOT DEFINED";
  std::string selectionDefinition;
  std::string paletteName;
  int32_t entryCount = 0;
  int32_t application = kValue;
  std::string title;
  int32_t kind = kNotLoaded;

 private:
  bool Prepare(const std::string& name, std::string& path);
  void Read(std::FILE* file);
  bool ReadClasses(std::FILE* file);
  bool ReadRanges(std::FILE* file);
  bool ReadMultiples(std::FILE* file);
  void Fail(const char* error);
  void Lookup(int32_t type, int32_t subtype, float value, Colour& colour, int32_t& width) const;
};

}  // namespace atacor
