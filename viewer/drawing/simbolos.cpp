// Symbol files and their preview drawing. A symbol file is text: a version
// line, a counts line and then one record of two numbers per line. Counts read
// from the file decide nothing about memory before the records are actually
// there, and every element is checked against the records it claims before it
// is measured or drawn, so a damaged file fails or draws less, never more.
#include "viewer/drawing/simbolos.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "common/numbers.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace atacor {

namespace {

constexpr int kLineLimit = 99;  // characters of a line taken in one read
constexpr long kMaxSymbolFileBytes = 4L << 20;  // a file is read no further
constexpr double kBoxStart = 3.4028234663852886e38;
constexpr Colour kSilver = 0xC0C0C0;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;

constexpr Colour kBackgroundColours[5] = {0xC0C0C0, 0xFFFF00, 0x008000, 0x00FFFF, 0x00FF00};
constexpr Colour kForegroundColours[5] = {0x000000, 0x800000, 0xFF0000, 0x000080, 0x808000};

bool symbolMessages = false;

bool ReadLine(std::FILE* file, std::string& line) {
  char buffer[kLineLimit + 1];
  if (std::ftell(file) >= kMaxSymbolFileBytes) return false;
  if (!std::fgets(buffer, sizeof buffer, file)) return false;
  line.assign(buffer);  // a NUL byte ends the text, as it would in C
  return true;
}

bool ReadTwoInts(std::FILE* file, int32_t& first, int32_t& second) {
  std::string line;
  if (!ReadLine(file, line)) return false;
  TextScanner scan(line);
  return scan.Int(first) && scan.Int(second);
}

bool Fail(SymbolError what, const std::string& name, PvSymbol& symbol, SymbolError* error) {
  symbol.records.clear();
  if (error) *error = what;
  if (symbolMessages) {
    CurrentUi().ShowMessage("SYMBOL ERROR MESSAGE", "Symbol " + name + " :\n" + SymbolErrorText(what));
  }
  return false;
}

// Truncation toward zero into a range the canvas takes safely; NaN gives 0.
// Fitted points lie inside the preview, so the limit only meets damaged values.
int TruncateClamped(double v) {
  constexpr double kLimit = 16777216.0;  // 2^24 pixels
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

int ColourSlot(double colourIndex) {
  if (!(colourIndex >= 2.0)) return 0;  // below 2, and NaN, use entry 1
  if (colourIndex >= 5.0) return 4;
  return static_cast<int>(colourIndex) - 1;
}

// One element as it stands in the records: first is the index of its first
// point record.
struct ElementView {
  int header = 0;
  int first = 0;
  int count = 0;
};

// The elements that fit inside the records, in file order. Walking stops at
// the first element whose header or points would run past the records, as the
// place of every later element depends on it.
std::vector<ElementView> Elements(const PvSymbol& symbol) {
  std::vector<ElementView> elements;
  const int64_t records = std::min<int64_t>(symbol.recordCount, static_cast<int64_t>(symbol.records.size()));
  int64_t at = 0;
  for (int32_t k = 0; k < symbol.elementCount; ++k) {
    if (at + 3 > records) break;
    double n = std::trunc(symbol.records[at + 1].a);
    if (!(n >= 0) || n > static_cast<double>(records - (at + 3))) break;
    ElementView e;
    e.header = static_cast<int>(at);
    e.first = static_cast<int>(at + 3);
    e.count = static_cast<int>(n);
    elements.push_back(e);
    at += 3 + e.count;
  }
  return elements;
}

bool IsPolyline(const PvSymbol& s, const ElementView& e) { return std::trunc(s.records[e.header + 1].b) == 1; }
bool IsForeground(const PvSymbol& s, const ElementView& e) { return std::trunc(s.records[e.header + 2].a) == 1; }

void DrawElement(const PvSymbol& symbol, const ElementView& e, const SymbolFit& fit, int widthLimit,
                 Canvas& canvas, std::vector<Point>& points) {
  double colourIndex = symbol.records[e.header].a;
  Colour colour = IsForeground(symbol, e) ? SymbolForegroundColour(colourIndex)
                                          : SymbolBackgroundColour(colourIndex);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenColour(colour);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(colour);
  double width = symbol.records[e.header + 2].b;
  // A pen wider than this already covers the whole preview from any line.
  canvas.SetPenWidth(width >= 1 ? std::min(TruncateClamped(width), widthLimit) : 1);

  points.clear();
  for (int p = e.first; p < e.first + e.count; ++p) {
    points.push_back({TruncateClamped(fit.originX + static_cast<double>(TruncateClamped(symbol.records[p].a))),
                      TruncateClamped(fit.originY - static_cast<double>(TruncateClamped(symbol.records[p].b)))});
  }
  if (points.empty()) return;
  if (IsPolyline(symbol, e)) {
    canvas.MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) canvas.LineTo(points[i].x, points[i].y);
  } else {
    canvas.Polygon(points.data(), static_cast<int>(points.size()));
  }
}

}  // namespace

const char* SymbolErrorText(SymbolError error) {
  switch (error) {
    case SymbolError::NotFound: return "Symbol file not found.";
    case SymbolError::Reading: return "Error reading file.";
    case SymbolError::BadVersion: return "Bad symbol version!";
    case SymbolError::NoMemory: return "Not enough RAMspace to load symbol.";
    case SymbolError::None: break;
  }
  return "";
}

void SetSymbolMessages(bool on) { symbolMessages = on; }
bool SymbolMessages() { return symbolMessages; }

bool LoadSymbolFromStream(std::FILE* file, const std::string& name, PvSymbol& symbol, SymbolError* error) {
  symbol = PvSymbol{};
  if (error) *error = SymbolError::None;
  int32_t version = 0, flag = 0;
  if (!ReadTwoInts(file, version, flag)) return Fail(SymbolError::Reading, name, symbol, error);
  symbol.version = version;
  symbol.flag = flag != 0;
  if (version != kSymbolVersion) return Fail(SymbolError::BadVersion, name, symbol, error);
  if (!ReadTwoInts(file, symbol.elementCount, symbol.recordCount)) {
    return Fail(SymbolError::Reading, name, symbol, error);
  }
  // A negative count is a request no allocation can meet.
  if (symbol.recordCount < 0) return Fail(SymbolError::NoMemory, name, symbol, error);

  // The records grow as lines arrive instead of trusting the declared count
  // up front: a file that claims millions of records and holds ten fails on
  // reading without reserving memory for the claim.
  try {
    std::string line;
    while (static_cast<int64_t>(symbol.records.size()) < symbol.recordCount && ReadLine(file, line)) {
      TextScanner scan(line);
      // Read as sscanf's %f reads a float, then widened.
      float a = 0;
      float b = 0;
      if (scan.Float(a) && scan.Float(b)) symbol.records.push_back(SymbolRecord{a, b});
    }
    if (static_cast<int64_t>(symbol.records.size()) < symbol.recordCount) {
      return Fail(SymbolError::Reading, name, symbol, error);
    }
    symbol.records.push_back(SymbolRecord{});
  } catch (const std::bad_alloc&) {
    return Fail(SymbolError::NoMemory, name, symbol, error);
  }
  return true;
}

bool LoadSymbol(const std::string& fileName, PvSymbol& symbol, SymbolError* error) {
  FilePtr file = OpenFile(fileName, "r");
  if (!file) {
    symbol = PvSymbol{};
    return Fail(SymbolError::NotFound, fileName, symbol, error);
  }
  return LoadSymbolFromStream(file.get(), fileName, symbol, error);
}

Colour SymbolBackgroundColour(double colourIndex) { return kBackgroundColours[ColourSlot(colourIndex)]; }
Colour SymbolForegroundColour(double colourIndex) { return kForegroundColours[ColourSlot(colourIndex)]; }

SymbolFit FitSymbol(const PvSymbol& symbol, int w, int h) {
  SymbolFit fit;
  fit.margin = std::min(w, h) / 10;
  double xMin = kBoxStart, xMax = -kBoxStart, yMin = kBoxStart, yMax = -kBoxStart;
  for (const ElementView& e : Elements(symbol)) {
    for (int p = e.first; p < e.first + e.count; ++p) {
      const SymbolRecord& r = symbol.records[p];
      if (r.a < xMin) xMin = r.a;
      if (r.a > xMax) xMax = r.a;
      if (r.b < yMin) yMin = r.b;
      if (r.b > yMax) yMax = r.b;
    }
  }
  xMin = std::min(xMin, 0.0);
  xMax = std::max(xMax, 0.0);
  yMin = std::min(yMin, 0.0);
  yMax = std::max(yMax, 0.0);

  // An extent of zero sets no limit on the scale; with both zero there is none.
  double scale = std::numeric_limits<double>::infinity();
  if (xMax - xMin != 0) scale = std::min(scale, (w - 2.0 * fit.margin) / (xMax - xMin));
  if (yMax - yMin != 0) scale = std::min(scale, (h - 2.0 * fit.margin) / (yMax - yMin));
  fit.finite = std::isfinite(scale);
  fit.scale = fit.finite ? scale : 0.0;

  int64_t sumX = TruncateClamped(fit.scale * (xMin + xMax));
  int64_t sumY = TruncateClamped(fit.scale * (yMin + yMax));
  fit.originX = TruncateClamped(static_cast<double>((w - sumX) / 2));
  fit.originY = TruncateClamped(static_cast<double>((sumY + h) / 2));
  return fit;
}

void DrawFittedSymbol(PvSymbol& symbol, Canvas& canvas) {
  const int w = canvas.Width() - 1;
  const int h = canvas.Height() - 1;
  SymbolFit fit = FitSymbol(symbol, w, h);
  std::vector<ElementView> elements = Elements(symbol);
  if (fit.finite) {
    for (const ElementView& e : elements) {
      symbol.records[e.header + 2].b *= fit.scale;
      for (int p = e.first; p < e.first + e.count; ++p) {
        symbol.records[p].a *= fit.scale;
        symbol.records[p].b *= fit.scale;
      }
    }
  }

  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(kWhite);
  canvas.FillRect({0, 0, w, h});

  if (fit.finite) {
    const int widthLimit = 4 * (std::max(w, 0) + std::max(h, 0)) + 4;
    std::vector<Point> points;
    for (bool foregroundPass : {false, true}) {
      for (const ElementView& e : elements) {
        if (IsForeground(symbol, e) == foregroundPass) DrawElement(symbol, e, fit, widthLimit, canvas, points);
      }
    }
  }

  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenColour(kRed);
  canvas.SetPenWidth(1);
  canvas.MoveTo(fit.margin, fit.originY);
  canvas.LineTo(w - fit.margin, fit.originY);
  canvas.MoveTo(fit.originX, fit.margin);
  canvas.LineTo(fit.originX, h - fit.margin);
}

bool DrawSymbolPreview(const std::string& fileName, Canvas& image) {
  image.SetBrushStyle(BrushStyle::Solid);
  image.SetBrushColour(kSilver);
  image.FillRect({0, 0, image.Width() - 1, image.Height() - 1});
  PvSymbol symbol;
  if (!LoadSymbol(fileName, symbol)) return false;
  DrawFittedSymbol(symbol, image);
  return true;
}

}  // namespace atacor
