// RTF output of the report text.
#include "viewer/report/rtfwriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/syserror.h"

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
  namespace fs = std::filesystem;
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const fs::path target(path);
  if (path.empty() || !target.has_filename()) return fail("no file name");
  const std::string rtf = RtfFromText(text, options);

  // A name of our own beside the target, created exclusively ("x").
  static std::atomic<unsigned> counter{0};
  fs::path temporary;
  std::FILE* file = nullptr;
  int openError = 0;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    temporary = target;
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(counter++);
    temporary.replace_filename(name);
    file = std::fopen(temporary.c_str(), "wbx");
    openError = errno;
    if (!file && openError != EEXIST) break;
  }
  if (!file) return fail(SystemErrorText(openError));

  bool ok = std::fwrite(rtf.data(), 1, rtf.size(), file) == rtf.size();
  int writeError = ok ? 0 : errno;
  if (std::fflush(file) != 0 && ok) {
    ok = false;
    writeError = errno;
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    writeError = errno;
  }
  std::error_code ec;
  if (!ok) {
    fs::remove(temporary, ec);
    return fail(SystemErrorText(writeError ? writeError : EIO));
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return fail(SystemErrorText(ec.value()));
  }
  return true;
}

}  // namespace atacor
