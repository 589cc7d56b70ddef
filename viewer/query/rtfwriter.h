// Writes a plain report text as a rich-text (RTF) document: one paragraph per
// line, in the report's fixed-pitch font, with the report's first tab stop.
// Latin-1 letters are written as \'xx escapes so the file is 7-bit clean.
#pragma once

#include <string>

namespace atacor {

struct RtfWriterOptions {
  std::string fontName = "Lucida Console";
  int fontHalfPoints = 22;      // 11 pt, the window's 15-pixel font at 96 dpi
  int firstTabStopTwips = 140;  // 7 points
};

// text: Latin-1 bytes, lines separated by '\n' (a '\r' before a '\n' is dropped).
std::string RtfFromText(const std::string& text, const RtfWriterOptions& options = {});

// Writes RtfFromText(text) to path, replacing any file of that name; false when
// the file cannot be written completely.
bool SaveTextAsRtf(const std::string& path, const std::string& text, const RtfWriterOptions& options = {});

}  // namespace atacor
