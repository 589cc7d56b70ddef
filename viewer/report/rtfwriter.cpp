// RTF output of the report text.
#include "viewer/report/rtfwriter.h"

#include "common/syserror.h"
#include "platform/savefile.h"

namespace atacor {

namespace {

void AppendEscaped(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  for (unsigned char c : text) {
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c < 0x20 || c >= 0x80) {
      out += "\\'";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

std::string RtfFromText(const std::string& text, const RtfWriterOptions& options) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
  out += "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
  AppendEscaped(out, options.fontName);
  if (!options.fallbackFontName.empty()) {
    out += "{\\*\\falt ";
    AppendEscaped(out, options.fallbackFontName);
    out += "}";
  }
  out += ";}}\n{\\colortbl;\\red0\\green0\\blue0;}\n";
  out += "\\pard\\tx" + std::to_string(options.firstTabStopTwips) + "\\plain\\f0\\cf1\\fs" +
         std::to_string(options.fontHalfPoints) + " ";
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    AppendEscaped(out, line);
    if (end == std::string::npos) break;
    out += "\\par\n";
    start = end + 1;
  }
  out += "}\n";
  return out;
}

bool SaveTextAsRtf(const std::string& path, const std::string& text, const RtfWriterOptions& options,
                   std::string* error) {
  std::string why;
  int code = 0;
  if (SaveFileBytes(path, RtfFromText(text, options), why, {}, &code)) return true;
  if (error) *error = code ? SystemErrorText(code) : why;
  return false;
}

}  // namespace atacor
