// The report window's writer operations as an interface: the point query
// writes a report through it, the report window (TReport) shows what it
// receives, and TextReport collects the same text for atacor-cli and tests.
// Texts are Latin-1 bytes; the report text is lines joined by '\n'.
#pragma once

#include <string>

namespace atacor {

// The numbers a report was written from, for what the report window makes of
// them beside the text (chart, CSV, PDF). UTM zone 19 metres.
struct ReportPoint {
  double X = 0;
  double Y = 0;
  float annual = 0;
  std::string comuna;  // Latin-1
  double millimetres[12] = {};
  double cubicMetresPerHectare[12] = {};
};

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;

  virtual void ReportSetCaption(const std::string& caption) = 0;
  // Empties the text (and, in the window, sets the paragraph's tab stops).
  virtual void ReportClear() = 0;
  // The whole text becomes the previous text, a line break, then the line.
  virtual void ReportAddLine(const std::string& line) = 0;
  // The whole text becomes the previous text followed by a line break.
  virtual void ReportAddBlank() = 0;
  // Shows the report (modally in the window) and returns when it is closed.
  virtual void ReportShow() = 0;

  // Formats into a buffer of 1024 bytes (longer results are cut) and appends
  // the result with ReportAddLine.
  void ReportAddFormatted(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // A title line: two tab characters, then the text.
  void ReportAddTitle(const std::string& text);

  // The numbers of the report being written, given after ReportClear; a
  // writer that only keeps text ignores them.
  virtual void ReportSetPoint(const ReportPoint& point) { (void)point; }
};

// Collects the report text without a window.
class TextReport : public ReportWriter {
 public:
  void ReportSetCaption(const std::string& text) override { caption = text; }
  void ReportClear() override {
    text.clear();
    hasPoint = false;
  }
  void ReportAddLine(const std::string& line) override { text += '\n' + line; }
  void ReportAddBlank() override { text += '\n'; }
  void ReportShow() override { ++showCount; }
  void ReportSetPoint(const ReportPoint& numbers) override {
    point = numbers;
    hasPoint = true;
  }

  std::string caption;
  std::string text;
  int showCount = 0;
  ReportPoint point;  // the numbers of the report written, when hasPoint
  bool hasPoint = false;
};

}  // namespace atacor
