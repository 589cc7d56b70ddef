// RTF output of the report text.
#include "viewer/query/rtfwriter.h"

#include <cstdio>

#include "platform/files.h"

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
  out += "{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
  AppendEscaped(out, options.fontName);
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

bool SaveTextAsRtf(const std::string& path, const std::string& text, const RtfWriterOptions& options) {
  std::string rtf = RtfFromText(text, options);
  FilePtr file = OpenFile(path, "wb");
  if (!file) return false;
  bool ok = std::fwrite(rtf.data(), 1, rtf.size(), file.get()) == rtf.size();
  // Closing flushes: a full disk shows here.
  if (std::fclose(file.release()) != 0) ok = false;
  return ok;
}

}  // namespace atacor
