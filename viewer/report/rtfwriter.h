// Writes a plain report text as a rich-text (RTF) document: one paragraph per
// line, in the report's fixed-pitch font, with the report's first tab stop.
// Latin-1 letters are written as \'xx escapes so the file is 7-bit clean.
#pragma once

#include <string>

namespace atacor {

struct RtfWriterOptions {
  // The font table names it as a fixed-pitch font of the modern family. Word
  // processors take the name, not the family or pitch (LibreOffice ignores a
  // fallback and sets a font it lacks in a proportional face), so the name is
  // one that every one of them maps to a fixed-pitch face: Courier New, whose
  // metric twin Liberation Mono stands in for it on Linux. The window shows
  // the report in its own fixed-pitch font.
  std::string fontName = "Courier New";
  std::string fallbackFontName;  // written as \falt when not empty
  int fontHalfPoints = 22;      // 11 pt, the window's 15-pixel font at 96 dpi
  int firstTabStopTwips = 140;  // 7 points
};

// text: Latin-1 bytes, lines separated by '\n' (a '\r' before a '\n' is dropped).
std::string RtfFromText(const std::string& text, const RtfWriterOptions& options = {});

// Writes RtfFromText(text) to path, replacing any file of that name. The path
// is the user's, used exactly as given (no letter-case lookup, a backslash is
// part of a name on POSIX). The text goes to a new temporary file in the same
// directory, which is then renamed over path: a save that fails (full disk,
// no permission, missing directory) leaves an earlier file as it was and no
// temporary file behind. False then, with why in *error when given (Spanish,
// Latin-1).
bool SaveTextAsRtf(const std::string& path, const std::string& text, const RtfWriterOptions& options = {},
                   std::string* error = nullptr);

}  // namespace atacor
