#include "viewer/wms/xmltext.h"

#include <cmath>

#include "common/numbers.h"
#include "common/printfnumbers.h"

namespace atacor::wms {

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out.push_back(c);
    }
  }
  return out;
}

std::string JsonString(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 15]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

namespace {

bool ReadsBackAs(const std::string& text, double value) {
  double back = 0;
  return ScanDouble(text, back) == text.size() && back == value;
}

}  // namespace

std::string ShortestNumber(double value) {
  char text[kPrintfFixedRoom];
  std::string general;
  for (int precision = 1; precision <= 17; ++precision) {
    general.assign(text, WritePrintfGeneral(text, value, precision));
    if (ReadsBackAs(general, value)) break;
  }
  // Large coordinates (metres of UTM or Mercator) without an exponent, where
  // a few decimals say the same.
  if (general.find('e') != std::string::npos && std::fabs(value) >= 1 && std::fabs(value) < 1e16) {
    for (int decimals = 0; decimals <= 9; ++decimals) {
      const std::string fixed(text, WritePrintfFixed(text, value, decimals));
      if (ReadsBackAs(fixed, value)) return fixed;
    }
  }
  return general;
}

}  // namespace atacor::wms
