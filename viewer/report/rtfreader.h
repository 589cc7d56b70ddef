// A small reader for the rich-text help topics: paragraphs of text runs with
// tabs, bold and italic, Latin-1 escapes (\'xx) and \u characters. Groups of
// destinations it does not show (font and colour tables, pictures, {\* ...})
// are skipped. Any input gives a document; broken files give what could be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace atacor {

struct RtfRun {
  std::string text;  // Latin-1; tabs kept as '\t'
  bool bold = false;
  bool italic = false;
  bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
  std::vector<RtfRun> runs;
  std::string Text() const;  // the runs' texts joined
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;
  // Paragraph texts joined by '\n'.
  std::string Text() const;
};

// True when data starts (after blanks) with "{\rtf".
bool LooksLikeRtf(std::string_view data);

RtfDocument ReadRtf(std::string_view data);

// A plain text as a document: one paragraph per line (LF, CR LF or CR).
RtfDocument PlainTextDocument(std::string_view data);

}  // namespace atacor
