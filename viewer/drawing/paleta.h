// Colour palettes: colour and pen width of a map element from its type, subtype
// and value, read from a keyword text file (.CLR) or the built-in DEFAULT.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"

namespace atacor {

class PvPaleta {
 public:
  enum Kind { kNotLoaded = 0, kDefault = 1, kClasses = 2, kRanges = 3, kMultiples = 4 };
  enum Application { kValue = 0, kType = 1, kSubtype = 2 };
  static constexpr int kMaxEntries = 64;

  PvPaleta(const std::string& name, bool reportErrors);

  void Load(const std::string& name);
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
};

}  // namespace atacor
