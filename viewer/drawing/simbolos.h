// Point symbols: the reader of symbol files (.SYM, a small text format of
// coloured polylines and filled polygons around an origin) and the drawing of
// one symbol fitted into a square preview. Nothing on the map uses them; the
// symbol selection dialog is their only user.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace atacor {

constexpr int32_t kSymbolVersion = 20001;

// One record of a symbol file: two numbers whose meaning depends on where the
// record stands inside its element (colour, point count and shape, layer and
// pen width, or a point).
struct SymbolRecord {
  double a = 0;
  double b = 0;
};

struct PvSymbol {
  int32_t version = 0;
  bool flag = false;  // second number of the first line; the drawing ignores it
  int32_t elementCount = 0;
  int32_t recordCount = 0;
  // recordCount records followed by one zeroed record.
  std::vector<SymbolRecord> records;
};

enum class SymbolError { None, NotFound, Reading, BadVersion, NoMemory };

// "Symbol file not found.", "Error reading file.", "Bad symbol version!",
// "Not enough RAMspace to load symbol.", or an empty text for None.
const char* SymbolErrorText(SymbolError error);

// Symbol messages (caption "SYMBOL ERROR MESSAGE", text "Symbol NAME :\nERROR")
// go to the current Ui only while switched on; the viewer never switches them on.
void SetSymbolMessages(bool on);
bool SymbolMessages();

// Reads a symbol file through OpenFile. On failure the symbol holds no records
// and error (when given) tells why.
bool LoadSymbol(const std::string& fileName, PvSymbol& symbol, SymbolError* error = nullptr);
// The same from an open text stream; name is used in the message only.
bool LoadSymbolFromStream(std::FILE* file, const std::string& name, PvSymbol& symbol,
                          SymbolError* error = nullptr);

// Background and foreground colour of a colour index (truncated, then held
// to 1..5).
Colour SymbolBackgroundColour(double colourIndex);
Colour SymbolForegroundColour(double colourIndex);

// Where the symbol's origin and axes fall in a preview of (w + 1) x (h + 1)
// pixels, and the scale from symbol units to pixels. finite is false when the
// bounding box (extended to the origin) has neither width nor height.
struct SymbolFit {
  bool finite = false;
  double scale = 0;
  int margin = 0;
  int originX = 0;
  int originY = 0;
};
SymbolFit FitSymbol(const PvSymbol& symbol, int w, int h);

// Draws a loaded symbol fitted into the canvas: white background, background
// elements, foreground elements, then the red axes through the origin. The
// symbol's points and pen widths are scaled in place. A symbol without a
// finite scale shows the white background and the axes through the centre.
void DrawFittedSymbol(PvSymbol& symbol, Canvas& canvas);

// Clears the canvas to silver, loads the symbol and draws it fitted; false
// (and a silver preview) when the file cannot be loaded.
bool DrawSymbolPreview(const std::string& fileName, Canvas& image);

}  // namespace atacor
